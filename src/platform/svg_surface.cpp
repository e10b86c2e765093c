#include "platform/svg_surface.h"

#include <QRect>
#include <QRegularExpression>
#include <algorithm>

namespace tickwise::platform {

Colour RasterModeResult(Colour colour, PenMode mode, Colour under) {
  switch (mode) {
    case PenMode::Copy:
      return colour;
    case PenMode::Xor:
      return (colour ^ under) & 0xFFFFFF;
    case PenMode::NotXor:
      return ~(colour ^ under) & 0xFFFFFF;
    case PenMode::Invert:
      return ~under & 0xFFFFFF;
  }
  return colour;
}

SvgSurface::SvgSurface(int width, int height, const QString& title) : QtSurface(&generator_) {
  const QSize size(std::max(1, width), std::max(1, height));
  generator_.setOutputDevice(&svg_buffer_);
  generator_.setSize(size);
  generator_.setViewBox(QRect(QPoint(0, 0), size));
  // Fonts are sized from the surface's resolution: the same 96 dpi as the chart bitmap.
  generator_.setResolution(96);
  generator_.setTitle(title);
}

SvgSurface::~SvgSurface() {
  Finish();
}

void SvgSurface::PreparePainter(QPainter& painter) {
  // A one-pixel line at an integer coordinate lies on the border between two pixels; half a
  // pixel down and right it covers exactly the pixels the bitmap's line covers, and stays sharp.
  painter.translate(0.5, 0.5);
}

Colour SvgSurface::CopyModeColour(Colour colour, PenMode mode) const {
  return RasterModeResult(colour, mode, background_);
}

void SvgSurface::Rectangle(int x1, int y1, int x2, int y2) {
  QtSurface::Rectangle(x1, y1, x2, y2);
  const bool covers_all = std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 &&
                          std::max(x1, x2) >= Width() && std::max(y1, y2) >= Height();
  if (covers_all && BrushStyleOf() == BrushStyle::Solid) {
    background_ = CopyModeColour(BrushColour(), PenModeOf());
    ForgetPen();  // a raster-mode pen set before now draws over the new background
  }
}

Colour SvgSurface::GetPixel(int /*x*/, int /*y*/) const {
  return background_;
}

const QByteArray& SvgSurface::Document() {
  Finish();
  if (!size_in_pixels_) {
    size_in_pixels_ = true;
    // The generator gives the size in millimetres of its resolution, which readers turn back
    // into pixels each at a resolution of its own (Qt SVG at 90 dpi, browsers at 96): the root
    // element says the size in pixels instead, so that every reader shows the chart's size.
    static const QRegularExpression kRootSize(
        QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")"));
    const QString svg = QString::fromUtf8(svg_bytes_);
    const QRegularExpressionMatch match = kRootSize.match(svg);
    if (match.hasMatch()) {
      QString fixed = svg;
      fixed.replace(match.capturedStart(), match.capturedLength(),
                    QStringLiteral(R"(<svg width="%1" height="%2")").arg(Width()).arg(Height()));
      svg_bytes_ = fixed.toUtf8();
    }
  }
  return svg_bytes_;
}

}  // namespace tickwise::platform
