// The drawing surface on Qt: QPainter over a QImage (RGB32) or over any other paint device (the
// printer). Pen modes become raster operations, and the program's font faces become installed
// fonts: "Arial" is Liberation Sans (same metrics), "Small Fonts" is DejaVu Sans, and the two
// "Wingdings" arrows 0xEA and 0xE9 are the arrows U+2193 and U+2191 of DejaVu Sans.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

#include "core/image/rgb_image.h"
#include "core/render/draw_surface.h"

namespace tickwise::platform {

QColor ToQColor(Colour c);
Colour FromQRgb(QRgb rgb);
// The installed font that stands for one of the program's faces, at a pixel height.
QFont QtFontFor(const FontSpec& spec);
// The text to draw for a face: the Wingdings arrow codes become Unicode arrows.
QString QtTextFor(const FontSpec& spec, std::string_view text);

class QtSurface : public SurfaceStateBase {
 public:
  // Paints on `device` (not owned), which must outlive the surface.
  explicit QtSurface(QPaintDevice* device);
  ~QtSurface() override;
  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  int Width() const override;
  int Height() const override;
  int LogicalDpi() const override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void SetPixel(int x, int y, Colour c) override;
  Colour GetPixel(int x, int y) const override;
  void TextOut(int x, int y, std::string_view text) override;
  TextExtent MeasureText(std::string_view text) const override;
  void SetClipRect(std::optional<PixelRect> clip) override;
  void SetAntialiasing(bool on) override;

  // Ends painting; later drawing calls start it again.
  void Finish();

 protected:
  virtual QImage* RasterImage() { return nullptr; }
  // Called once for every painter begun on the device, before anything is drawn.
  virtual void PreparePainter(QPainter& /*painter*/) {}
  // A device without raster operations (vector output) draws every pen mode as a copy: false
  // here makes the pen and the brush take the colour CopyModeColour gives for the mode.
  virtual bool HasRasterModes() const { return true; }
  // Device pixels per logical pixel of the device (above 1 on a high-density bitmap).
  virtual double DeviceRatio() const { return 1.0; }
  virtual Colour CopyModeColour(Colour colour, PenMode /*mode*/) const { return colour; }
  // Begins the painter now, so that pixels set straight into the image come after what was drawn.
  void StartPainting() { Painter(); }
  // Makes the next drawing set the pen again (after what CopyModeColour gives has changed).
  void ForgetPen() { pen_applied_ = false; }
  // A new bitmap is white. The fill waits until the image is first drawn on or read, and is left
  // out when the first drawing is an opaque rectangle over all of it (a chart clears its
  // background first): a full-screen image is megabytes written once, not twice.
  void DeferWhiteFill() { white_fill_pending_ = true; }
  void DoPendingFill();

 private:
  // A font made for a face, with its metrics on this device: made again only when the face,
  // its height or the smoothing changes (a chart draws its texts in a few fonts).
  struct MadeFont {
    FontSpec spec;
    QFont font;
    QFontMetrics metrics;
  };
  const MadeFont& FontOf(bool smooth) const;
  QPainter& Painter();
  void ApplyPen();
  // The device pixels per logical pixel when that is a whole number (each logical pixel a square
  // block of device pixels), else 0.
  int BlockRatio() const;
  // Stores colour `c` into the device pixels of logical pixels left..right, top..bottom (both
  // included) of `image`, inside the clip: what the painter's copy-mode fill of that rectangle
  // stores.
  void StoreBlocks(QImage& image, int block, int left, int top, int right, int bottom, Colour c);
  // Stores colour `c` into device columns left up to right and rows top up to bottom (the ends
  // not included) of `image`, inside the clip.
  void StoreDevicePixels(QImage& image, long long left, long long top, long long right,
                         long long bottom, Colour c);
  // The part of device columns left up to right, rows top up to bottom, inside the image and
  // the clip (empty when none is).
  QRect DeviceArea(const QImage& image, long long left, long long top, long long right,
                   long long bottom) const;
  // Puts the clip rectangle and the smoothing hints in force on the painter.
  void ApplyClipAndHints();
  QPaintDevice* device_;
  std::unique_ptr<QPainter> painter_;
  // The pen last set on the painter (while pen_applied_).
  bool pen_applied_ = false;
  Colour applied_colour_ = 0;
  int applied_width_ = 0;
  PenMode applied_mode_ = PenMode::Copy;
  bool white_fill_pending_ = false;
  // The fonts last made: [0] unsmoothed (every measure, and texts drawn sharp), [1] smoothed.
  mutable std::optional<MadeFont> fonts_[2];
  // The font set on the painter: fonts_[painter_font_] while painter_font_set_.
  mutable bool painter_font_set_ = false;
  int painter_font_ = 0;
};

namespace detail {
// Holds the image so that it exists before the painting base is constructed.
struct ImageHolder {
  QImage image_;
};
}  // namespace detail

// An off-screen bitmap of the given size at 96 dpi, filled white. At a device pixel ratio above
// 1 (a high-density screen) the image has width × ratio by height × ratio pixels and the painter
// is scaled by the ratio: the chart is laid out and measured in logical pixels and drawn at
// device pixels. Width() and Height() and the pixel calls stay logical. Ratio 1 is the plain
// bitmap, pixel for pixel.
class QtImageSurface final : private detail::ImageHolder, public QtSurface {
 public:
  QtImageSurface(int width, int height, double device_pixel_ratio = 1.0);
  ~QtImageSurface() override;
  int Width() const override { return logical_width_; }
  int Height() const override { return logical_height_; }
  void SetPixel(int x, int y, Colour c) override;
  Colour GetPixel(int x, int y) const override;
  double DevicePixelRatio() const { return ratio_; }
  // The image as drawn so far, in its real (device) pixels.
  const QImage& Image() {
    Finish();
    DoPendingFill();
    return image_;
  }

 protected:
  QImage* RasterImage() override { return &image_; }
  double DeviceRatio() const override { return ratio_; }

 private:
  int logical_width_;
  int logical_height_;
  double ratio_;
};

// The pixels of a QImage as a core image (0x00BBGGRR).
RgbImage ToRgbImage(const QImage& image);
// The pixels of a QImage reduced to 256 colours for a GIF file, read straight from its rows:
// the same result as ReduceTo256Colours(ToRgbImage(image)).
IndexedImage ToIndexedImage(const QImage& image);

}  // namespace tickwise::platform
