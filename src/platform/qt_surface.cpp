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
    const int block = BlockRatio();
    if (image && block > 0 && PenModeOf() == PenMode::Copy) {
      // In copy mode the pen's colour goes straight into the rows of the bitmap, inside the
      // clip: what the painter's fill of the rectangle would store, without its setup.
      Painter();  // keeps the order of drawing with painter operations already done
      StoreBlocks(*image, block, left, top, right, bottom, PenColour());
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

namespace {
// Stores `rgb` into the pixels of `area`, which lies inside the image.
void FillRows(QImage& image, const QRect& area, QRgb rgb) {
  if (area.isEmpty()) return;
  const qsizetype stride = image.bytesPerLine();
  uchar* row = image.bits() + area.top() * stride;
  for (int y = area.top(); y <= area.bottom(); ++y, row += stride)
    std::fill_n(reinterpret_cast<QRgb*>(row) + area.left(), area.width(), rgb);
}
}  // namespace

int QtSurface::BlockRatio() const {
  const double ratio = DeviceRatio();
  return ratio >= 1.0 && ratio <= 16.0 && ratio == std::floor(ratio) ? static_cast<int>(ratio) : 0;
}

void QtSurface::StoreBlocks(QImage& image, int block, int left, int top, int right, int bottom,
                            Colour c) {
  // Logical pixels left..right are device columns block × left up to (not including)
  // block × (right + 1), and the same for rows; wide logical values stay in range.
  StoreDevicePixels(image, 1LL * left * block, 1LL * top * block, (right + 1LL) * block,
                    (bottom + 1LL) * block, c);
}

void QtSurface::StoreDevicePixels(QImage& image, long long left, long long top, long long right,
                                  long long bottom, Colour c) {
  FillRows(image, DeviceArea(image, left, top, right, bottom),
           qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
}

QRect QtSurface::DeviceArea(const QImage& image, long long left, long long top, long long right,
                            long long bottom) const {
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  right = std::min<long long>(right, image.width());
  bottom = std::min<long long>(bottom, image.height());
  if (const auto clip = ClipRect()) {
    const int block = BlockRatio();
    left = std::max(left, 1LL * clip->Left * block);
    top = std::max(top, 1LL * clip->Top * block);
    right = std::min(right, 1LL * std::max(clip->Left, clip->Right) * block);
    bottom = std::min(bottom, 1LL * std::max(clip->Top, clip->Bottom) * block);
  }
  if (left >= right || top >= bottom) return {};
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
               static_cast<int>(bottom - top));
}

void QtSurface::Rectangle(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right - left < 1 || bottom - top < 1) {
    ApplyPen();
    return;
  }
  QImage* image = RasterImage();
  const int block = image ? BlockRatio() : 0;
  const bool filled_as_rectangles = !Antialiasing() && (block == 1 || block == 2) &&
                                    PenWidth() <= 1 && PenModeOf() == PenMode::Copy &&
                                    right - left > 1 && bottom - top > 1;
  if (filled_as_rectangles) {
    // On a bitmap in copy mode the painter fills the brush over the rectangle and strokes the
    // outline over the fill: the outline's pixels take the pen's colour, the inside the brush's.
    // Stored as rectangles of rows (one when both colours are the same, as when a chart clears
    // its background), without the path stroker. The outline runs through logical columns
    // left and right - 1 (rows the same): at ratio 1 those pixels; at ratio 2 the pen of one
    // logical pixel is two device pixels wide, centred on the left edge of the column's block.
    const int thickness = block;
    const long long shift = block == 2 ? -1 : 0;
    const long long x0 = 1LL * left * block + shift, y0 = 1LL * top * block + shift;
    const long long x1 = (right - 1LL) * block + shift + thickness;
    const long long y1 = (bottom - 1LL) * block + shift + thickness;
    const Colour pen = PenColour();
    const bool one_colour = BrushStyleOf() == BrushStyle::Solid && BrushColour() == pen;
    if (white_fill_pending_ && one_colour) {
      // The first drawing of a new bitmap: only the pixels it leaves out take the white.
      white_fill_pending_ = false;
      const QRect area = DeviceArea(*image, x0, y0, x1, y1);
      if (area.isEmpty()) {
        image->fill(Qt::white);
      } else {
        const int w = image->width(), h = image->height();
        const QRgb white = qRgb(255, 255, 255);
        FillRows(*image, QRect(0, 0, w, area.top()), white);
        FillRows(*image, QRect(QPoint(0, area.bottom() + 1), QPoint(w - 1, h - 1)), white);
        FillRows(*image, QRect(QPoint(0, area.top()), QPoint(area.left() - 1, area.bottom())),
                 white);
        FillRows(*image, QRect(QPoint(area.right() + 1, area.top()), QPoint(w - 1, area.bottom())),
                 white);
      }
    }
    // The pen is set as for any drawing (a painter begun after the white, which keeps the order
    // of drawing with painter operations already done).
    ApplyPen();
    if (one_colour) {
      StoreDevicePixels(*image, x0, y0, x1, y1, pen);
      return;
    }
    if (BrushStyleOf() == BrushStyle::Solid)
      StoreDevicePixels(*image, x0 + thickness, y0 + thickness, x1 - thickness, y1 - thickness,
                        BrushColour());
    StoreDevicePixels(*image, x0, y0, x1, y0 + thickness, pen);
    StoreDevicePixels(*image, x0, y1 - thickness, x1, y1, pen);
    StoreDevicePixels(*image, x0, y0 + thickness, x0 + thickness, y1 - thickness, pen);
    StoreDevicePixels(*image, x1 - thickness, y0 + thickness, x1, y1 - thickness, pen);
    return;
  }
  ApplyPen();
  QPainter& p = Painter();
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
  if (!RasterImage() || BlockRatio() == 0 || BlockRatio() > 2) {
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
