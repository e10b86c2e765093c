#include "platform/qt_surface.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPen>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/image/colour_reduction.h"

namespace tickwise::platform {

QColor ToQColor(Colour c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

Colour FromQRgb(QRgb rgb) {
  return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QFont QtFontFor(const FontSpec& spec) {
  QString family;
  if (spec.Face == "Arial")
    family = QStringLiteral("Liberation Sans");
  else if (spec.Face == "Small Fonts" || spec.Face == "Wingdings")
    family = QStringLiteral("DejaVu Sans");
  else
    family = QString::fromStdString(spec.Face);
  QFont font(family);
  font.setPixelSize(std::max(1, spec.PixelHeight));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  // Glyphs without smoothing, as on the original screen; this also keeps chart images within
  // 256 colours for GIF files.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QString QtTextFor(const FontSpec& spec, std::string_view text) {
  if (spec.Face != "Wingdings")
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QString out;
  for (char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    if (code == 0xEA)
      out += QChar(0x2193);  // downward arrow
    else if (code == 0xE9)
      out += QChar(0x2191);  // upward arrow
    else
      out += QChar(code);
  }
  return out;
}

QtSurface::QtSurface(QPaintDevice* device) : device_(device) {}

QtSurface::~QtSurface() {
  Finish();
}

void QtSurface::Finish() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
  pen_applied_ = false;
}

void QtSurface::DoPendingFill() {
  if (!white_fill_pending_) return;
  white_fill_pending_ = false;
  if (QImage* image = RasterImage()) image->fill(Qt::white);
}

QPainter& QtSurface::Painter() {
  if (!painter_) {
    DoPendingFill();
    painter_ = std::make_unique<QPainter>(device_);
    pen_applied_ = false;
    painter_font_set_ = false;
    PreparePainter(*painter_);
    ApplyClipAndHints();
  }
  return *painter_;
}

void QtSurface::ApplyClipAndHints() {
  if (!painter_) return;  // a painter started later takes them when it begins
  painter_->setRenderHint(QPainter::Antialiasing, Antialiasing());
  painter_->setRenderHint(QPainter::TextAntialiasing, Antialiasing());
  if (const auto clip = ClipRect())
    painter_->setClipRect(QRect(clip->Left, clip->Top, std::max(0, clip->Right - clip->Left),
                                std::max(0, clip->Bottom - clip->Top)));
  else
    painter_->setClipping(false);
}

void QtSurface::SetClipRect(std::optional<PixelRect> clip) {
  SurfaceStateBase::SetClipRect(clip);
  ApplyClipAndHints();
}

void QtSurface::SetAntialiasing(bool on) {
  SurfaceStateBase::SetAntialiasing(on);
  ApplyClipAndHints();
}

int QtSurface::Width() const {
  return device_->width();
}
int QtSurface::Height() const {
  return device_->height();
}
int QtSurface::LogicalDpi() const {
  return device_->logicalDpiY();
}

void QtSurface::ApplyPen() {
  QPainter& p = Painter();
  // A chart draws thousands of lines with a few pens: an unchanged pen is not set again.
  if (pen_applied_ && applied_colour_ == PenColour() && applied_width_ == PenWidth() &&
      applied_mode_ == PenModeOf())
    return;
  pen_applied_ = true;
  applied_colour_ = PenColour();
  applied_width_ = PenWidth();
  applied_mode_ = PenModeOf();
  Colour colour = PenColour();
  PenMode mode = PenModeOf();
  if (!HasRasterModes()) {
    colour = CopyModeColour(colour, mode);
    mode = PenMode::Copy;
  }
  QPen pen(ToQColor(colour));
  pen.setWidth(PenWidth());
  pen.setCapStyle(PenWidth() > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  switch (mode) {
    case PenMode::Copy:
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      break;
    case PenMode::Xor:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case PenMode::NotXor:
      p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      break;
    case PenMode::Invert:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      break;
  }
}

void QtSurface::Line(int x1, int y1, int x2, int y2) {
  if (!Antialiasing() && PenWidth() <= 1 && (x1 == x2 || y1 == y2)) {
    // The bars, ticks and grid of a chart are upright or level lines and points of a one-pixel
    // pen: they cover the rectangle between their ends (both included).
    int left = std::min(x1, x2), right = std::max(x1, x2);
    int top = std::min(y1, y2), bottom = std::max(y1, y2);
    QImage* image = RasterImage();
    if (image && DeviceRatio() == 1.0 && PenModeOf() == PenMode::Copy) {
      // In copy mode the pen's colour goes straight into the rows of the bitmap, inside the
      // clip: what the painter's fill of the rectangle would store, without its setup.
      Painter();  // keeps the order of drawing with painter operations already done
      left = std::max(left, 0);
      top = std::max(top, 0);
      right = std::min(right, image->width() - 1);
      bottom = std::min(bottom, image->height() - 1);
      if (const auto clip = ClipRect()) {
        left = std::max(left, clip->Left);
        top = std::max(top, clip->Top);
        right = std::min(right, clip->Right - 1);
        bottom = std::min(bottom, clip->Bottom - 1);
      }
      if (left > right || top > bottom) return;
      const Colour c = PenColour();
      const QRgb rgb = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
      const qsizetype stride = image->bytesPerLine();
      uchar* row = image->bits() + top * stride;
      for (int y = top; y <= bottom; ++y, row += stride)
        std::fill_n(reinterpret_cast<QRgb*>(row) + left, right - left + 1, rgb);
      return;
    }
    if (image || DeviceRatio() != 1.0) {
      // Other modes fill the rectangle row by row with the pen's raster operation, without the
      // line stroker's setup and spans. On a scaled bitmap a pen of one logical pixel is a wide
      // pen, which Qt strokes as a polygon; the rectangle covers the same logical pixels as at
      // ratio 1. Vector devices keep their lines.
      ApplyPen();
      QPainter& p = Painter();
      p.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), p.pen().color());
      return;
    }
  }
  ApplyPen();
  QPainter& p = Painter();
  if (p.brush().style() != Qt::NoBrush) p.setBrush(Qt::NoBrush);
  if (x1 == x2 && y1 == y2) {
    p.drawPoint(x1, y1);
    return;
  }
  if (Antialiasing()) {
    // Smoothed lines run through pixel centres, so that a straight line stays one pixel sharp.
    p.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
    return;
  }
  p.drawLine(x1, y1, x2, y2);
}

void QtSurface::Rectangle(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right - left < 1 || bottom - top < 1) {
    ApplyPen();
    return;
  }
  const bool filled_as_rectangles = !Antialiasing() && DeviceRatio() == 1.0 && PenWidth() <= 1 &&
                                    PenModeOf() == PenMode::Copy && right - left > 1 &&
                                    bottom - top > 1 && RasterImage();
  if (filled_as_rectangles && white_fill_pending_ && BrushStyleOf() == BrushStyle::Solid &&
      BrushColour() == PenColour() && left <= 0 && top <= 0 && right >= Width() &&
      bottom >= Height() &&
      (!ClipRect() || (ClipRect()->Left <= 0 && ClipRect()->Top <= 0 &&
                       ClipRect()->Right >= Width() && ClipRect()->Bottom >= Height())))
    white_fill_pending_ = false;  // every pixel takes the rectangle's colour
  ApplyPen();
  QPainter& p = Painter();
  if (filled_as_rectangles) {
    // On a bitmap in copy mode the painter fills the brush over the rectangle and strokes the
    // outline over the fill: the outline's pixels take the pen's colour, the inside the brush's.
    // Filled as rectangles (one when both colours are the same, as when a chart clears its
    // background) that is a plain fill of rows, without the path stroker.
    const QColor pen = p.pen().color();
    const QRect whole(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (BrushStyleOf() == BrushStyle::Solid) {
      const QColor brush = ToQColor(BrushColour());
      if (brush == pen) {
        p.fillRect(whole, pen);
        return;
      }
      if (right - left > 2 && bottom - top > 2) p.fillRect(whole.adjusted(1, 1, -1, -1), brush);
    }
    p.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top)), pen);
    p.fillRect(QRect(QPoint(left, bottom - 1), QPoint(right - 1, bottom - 1)), pen);
    if (bottom - top > 2) {
      p.fillRect(QRect(QPoint(left, top + 1), QPoint(left, bottom - 2)), pen);
      p.fillRect(QRect(QPoint(right - 1, top + 1), QPoint(right - 1, bottom - 2)), pen);
    }
    return;
  }
  if (BrushStyleOf() == BrushStyle::Solid)
    p.setBrush(
        ToQColor(HasRasterModes() ? BrushColour() : CopyModeColour(BrushColour(), PenModeOf())));
  else
    p.setBrush(Qt::NoBrush);
  // The outline covers left..right-1 and top..bottom-1, as the area of the rectangle does.
  if (Antialiasing())
    p.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
  else
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void QtSurface::SetPixel(int x, int y, Colour c) {
  if (QImage* image = RasterImage()) {
    if (x >= 0 && y >= 0 && x < image->width() && y < image->height() &&
        (!ClipRect() || ClipRect()->Contains(x, y))) {
      Painter();  // keeps the order of drawing with painter operations already done
      image->setPixel(x, y, ToQColor(c).rgb());
    }
    return;
  }
  QPainter& p = Painter();
  pen_applied_ = false;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(QPen(ToQColor(c), 1));
  p.drawPoint(x, y);
}

Colour QtSurface::GetPixel(int x, int y) const {
  auto* self = const_cast<QtSurface*>(this);
  self->DoPendingFill();
  if (QImage* image = self->RasterImage()) {
    if (x >= 0 && y >= 0 && x < image->width() && y < image->height())
      return FromQRgb(image->pixel(x, y));
  }
  return kBlack;
}

namespace {

// The advance of a text in a font made for `spec`, remembered per thread (the workers of a batch
// measure apart): a chart measures its labels and then fills behind them, and the next chart has
// mostly the same labels. Shaping a text costs thousands of instructions; the same font gives
// the same advance every time.
template <typename Shown>
int RememberedAdvance(const QFontMetrics& metrics, const FontSpec& spec, bool smooth, int dpi,
                      std::string_view text, Shown shown) {
  thread_local std::unordered_map<std::string, int> advances;
  std::string key = spec.Face;
  key += '\0';
  key += std::to_string(spec.PixelHeight);
  key += smooth ? "s" : "p";
  key += std::to_string(dpi);
  key += '\0';
  key += text;
  if (const auto found = advances.find(key); found != advances.end()) return found->second;
  if (advances.size() >= 4096) advances.clear();  // a bound on what a long batch keeps
  const int advance = metrics.horizontalAdvance(shown());
  advances.emplace(std::move(key), advance);
  return advance;
}

// The glyphs of a text in a font, shaped once and remembered per thread like the advances, with
// their positions from the start of the baseline.
const QList<QGlyphRun>& RememberedGlyphs(const QFont& font, QPaintDevice* device,
                                         const FontSpec& spec, bool smooth, std::string_view text,
                                         const QString& shown) {
  thread_local std::unordered_map<std::string, QList<QGlyphRun>> shaped;
  std::string key = spec.Face;
  key += '\0';
  key += std::to_string(spec.PixelHeight);
  key += smooth ? "s" : "p";
  key += std::to_string(device->logicalDpiY());
  key += '\0';
  key += text;
  if (const auto found = shaped.find(key); found != shaped.end()) return found->second;
  if (shaped.size() >= 4096) shaped.clear();
  QTextLayout layout(shown, font, device);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  QList<QGlyphRun> runs = layout.glyphRuns();
  const QPointF baseline(0, line.isValid() ? line.ascent() : 0);
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& at : positions) at -= baseline;
    run.setPositions(positions);
  }
  return shaped.emplace(std::move(key), std::move(runs)).first->second;
}

}  // namespace

const QtSurface::MadeFont& QtSurface::FontOf(bool smooth) const {
  // Slot 0 holds the unsmoothed font every measure and most texts use, slot 1 a smooth one.
  std::optional<MadeFont>& made = fonts_[smooth ? 1 : 0];
  if (!made || made->spec != Font()) {
    QFont font = QtFontFor(Font());
    if (smooth) font.setStyleStrategy(QFont::PreferAntialias);
    made.emplace(MadeFont{Font(), font, QFontMetrics(font, device_)});
    if (painter_font_ == (smooth ? 1 : 0)) painter_font_set_ = false;
  }
  return *made;
}

void QtSurface::TextOut(int x, int y, std::string_view text) {
  QPainter& p = Painter();
  pen_applied_ = false;  // the text sets pen and mode of its own
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const bool smooth = Antialiasing();
  const MadeFont& made = FontOf(smooth);
  // A bitmap's painter keeps its font until another is needed. Other devices get it with every
  // text, as a vector device writes what changed with each text it draws.
  if (!painter_font_set_ || painter_font_ != (smooth ? 1 : 0) || !RasterImage()) {
    p.setFont(made.font);
    painter_font_set_ = true;
    painter_font_ = smooth ? 1 : 0;
  }
  const QString s = QtTextFor(Font(), text);
  if (BrushStyleOf() == BrushStyle::Solid)
    p.fillRect(QRect(x, y,
                     RememberedAdvance(made.metrics, Font(), smooth, device_->logicalDpiY(), text,
                                       [&] { return s; }),
                     made.metrics.height()),
               ToQColor(BrushColour()));
  p.setPen(ToQColor(FontColour()));
  if (!RasterImage() || DeviceRatio() != 1.0) {
    p.drawText(x, y + made.metrics.ascent(), s);
    return;
  }
  const QPointF baseline(x, y + made.metrics.ascent());
  for (const QGlyphRun& run : RememberedGlyphs(made.font, device_, Font(), smooth, text, s))
    p.drawGlyphRun(baseline, run);
}

TextExtent QtSurface::MeasureText(std::string_view text) const {
  const MadeFont& made = FontOf(false);
  return {RememberedAdvance(made.metrics, Font(), false, device_->logicalDpiY(), text,
                            [&] { return QtTextFor(Font(), text); }),
          made.metrics.height()};
}

namespace {
// A ratio below 1 or not a number draws at 1.
double UsableRatio(double ratio) {
  return ratio > 1.0 ? ratio : 1.0;
}
int DevicePixels(int logical, double ratio) {
  return std::max(1, static_cast<int>(std::lround(std::max(1, logical) * ratio)));
}
}  // namespace

QtImageSurface::QtImageSurface(int width, int height, double device_pixel_ratio)
    : detail::ImageHolder{QImage(DevicePixels(width, UsableRatio(device_pixel_ratio)),
                                 DevicePixels(height, UsableRatio(device_pixel_ratio)),
                                 QImage::Format_RGB32)},
      QtSurface(&image_),
      logical_width_(std::max(1, width)),
      logical_height_(std::max(1, height)),
      ratio_(UsableRatio(device_pixel_ratio)) {
  image_.setDotsPerMeterX(3780);  // 96 dpi
  image_.setDotsPerMeterY(3780);
  if (ratio_ != 1.0) image_.setDevicePixelRatio(ratio_);
  DeferWhiteFill();
}

void QtImageSurface::SetPixel(int x, int y, Colour c) {
  if (ratio_ == 1.0) {
    QtSurface::SetPixel(x, y, c);
    return;
  }
  // One logical pixel covers a block of device pixels.
  if (x < 0 || y < 0 || x >= logical_width_ || y >= logical_height_) return;
  if (ClipRect() && !ClipRect()->Contains(x, y)) return;
  const int left = static_cast<int>(std::lround(x * ratio_));
  const int top = static_cast<int>(std::lround(y * ratio_));
  const int right = std::min(image_.width(), static_cast<int>(std::lround((x + 1) * ratio_)));
  const int bottom = std::min(image_.height(), static_cast<int>(std::lround((y + 1) * ratio_)));
  StartPainting();
  const QRgb rgb = ToQColor(c).rgb();
  for (int py = top; py < bottom; ++py)
    for (int px = left; px < right; ++px) image_.setPixel(px, py, rgb);
}

Colour QtImageSurface::GetPixel(int x, int y) const {
  if (ratio_ == 1.0) return QtSurface::GetPixel(x, y);
  const_cast<QtImageSurface*>(this)->DoPendingFill();
  if (x < 0 || y < 0 || x >= logical_width_ || y >= logical_height_) return kBlack;
  return FromQRgb(image_.pixel(std::min(image_.width() - 1, static_cast<int>(x * ratio_)),
                               std::min(image_.height() - 1, static_cast<int>(y * ratio_))));
}

QtImageSurface::~QtImageSurface() {
  Finish();
}

RgbImage ToRgbImage(const QImage& source) {
  const QImage image = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  RgbImage out;
  out.Width = image.width();
  out.Height = image.height();
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height));
  // 0xAARRGGBB to 0x00BBGGRR: red and blue change places, alpha goes. Written as plain word
  // arithmetic so that the compiler does whole rows at a time.
  std::uint32_t* target = out.Pixels.data();
  for (int y = 0; y < out.Height; ++y, target += out.Width) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.Width; ++x) {
      const std::uint32_t argb = row[x];
      target[x] = ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
    }
  }
  return out;
}

IndexedImage ToIndexedImage(const QImage& source) {
  const QImage image = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return ReduceTo256Colours(RgbImage{});
  return ReduceArgbTo256Colours(image.width(), image.height(),
                                reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                static_cast<std::ptrdiff_t>(image.bytesPerLine() / 4));
}

}  // namespace tickwise::platform
