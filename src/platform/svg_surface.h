// A chart drawn as an SVG document: the same drawing pass as the bitmap, on a vector surface.
// Lines, rectangles and texts become SVG elements (no embedded bitmap). SVG has no raster
// operations: a pen in exclusive-or, not-exclusive-or or invert mode draws in the colour it would
// give over the chart's background (the colour of the last fill of the whole surface, white at
// first), and reading a pixel back gives that background.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QSvgGenerator>

#include "platform/qt_surface.h"

namespace tickwise::platform {

namespace detail {
// Holds the generator and its output so that they exist before the painting base is built.
struct SvgHolder {
  SvgHolder() : svg_buffer_(&svg_bytes_) {}
  QByteArray svg_bytes_;
  QBuffer svg_buffer_;
  QSvgGenerator generator_;
};
}  // namespace detail

class SvgSurface final : private detail::SvgHolder, public QtSurface {
 public:
  // A drawing of `width` x `height` pixels at 96 dpi; `title` names the document.
  SvgSurface(int width, int height, const QString& title = {});
  ~SvgSurface() override;

  void Rectangle(int x1, int y1, int x2, int y2) override;
  Colour GetPixel(int x, int y) const override;

  // Ends the drawing and gives the SVG document. Call it once, after the last drawing.
  const QByteArray& Document();

 protected:
  void PreparePainter(QPainter& painter) override;
  bool HasRasterModes() const override { return false; }
  Colour CopyModeColour(Colour colour, PenMode mode) const override;

 private:
  Colour background_ = kWhite;
  bool size_in_pixels_ = false;
};

// The colour a pen of `colour` in `mode` leaves on a pixel of colour `under`.
Colour RasterModeResult(Colour colour, PenMode mode, Colour under);

}  // namespace tickwise::platform
