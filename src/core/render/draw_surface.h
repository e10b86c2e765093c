// The drawing surface the chart renderer paints on: device pixels only. The renderer computes
// every coordinate itself (pane mappings included); a surface draws lines, rectangles, pixels and
// text with the pen, brush and font it holds, measures text, and reads pixels back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tickwise {

// 0x00BBGGRR: red in the low byte.
using Colour = std::uint32_t;

inline constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int RedOf(Colour c) {
  return static_cast<int>(c & 0xFF);
}
inline constexpr int GreenOf(Colour c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int BlueOf(Colour c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

// How the pen combines with what is already there.
enum class PenMode : std::uint8_t {
  Copy,
  Xor,     // source exclusive-or destination
  NotXor,  // not (source exclusive-or destination)
  Invert,  // not destination; the pen colour plays no part
};

enum class BrushStyle : std::uint8_t { Solid, Clear };

// A font by face name and character (em) height in device pixels. The faces are the program's
// own names ("Arial", "Small Fonts", "Wingdings"); each surface maps them to installed fonts.
struct FontSpec {
  std::string Face = "Arial";
  int PixelHeight = 11;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A rectangle of device pixels: left and top belong to it, right and bottom do not.
struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct TextExtent {
  int Width = 0;
  int Height = 0;
};

class IDrawSurface {
 public:
  virtual ~IDrawSurface() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Dots per inch of the surface: 96 on screen and for images, the printer's on paper.
  virtual int LogicalDpi() const = 0;

  // Pen, brush and font state. Getters let a drawing step keep and restore what it changes.
  virtual void SetPenColour(Colour c) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetPenMode(PenMode mode) = 0;
  virtual Colour PenColour() const = 0;
  virtual int PenWidth() const = 0;
  virtual PenMode PenModeOf() const = 0;
  virtual void SetBrushColour(Colour c) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
  virtual Colour BrushColour() const = 0;
  virtual BrushStyle BrushStyleOf() const = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual const FontSpec& Font() const = 0;
  virtual void SetFontColour(Colour c) = 0;
  virtual Colour FontColour() const = 0;
  // Drawing outside the clip rectangle leaves the pixels as they are; none draws everywhere.
  virtual void SetClipRect(std::optional<PixelRect> clip) = 0;
  virtual std::optional<PixelRect> ClipRect() const = 0;
  // Smoothed (anti-aliased) lines and glyphs; off by default. Text is measured the same either
  // way, so a layout never depends on it.
  virtual void SetAntialiasing(bool on) = 0;
  virtual bool Antialiasing() const = 0;

  // A line from (x1, y1) to (x2, y2) with the pen; the end point itself is not drawn.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // A rectangle with corners (x1, y1) and (x2, y2) (either order), outlined with the pen and
  // filled with the brush unless the brush is clear; right and bottom edges are exclusive.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void SetPixel(int x, int y, Colour c) = 0;
  virtual Colour GetPixel(int x, int y) const = 0;
  // Text with its top-left corner at (x, y) in the font and font colour; with a solid brush the
  // text cell behind the glyphs is filled with the brush colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // Width and cell height of a text in the current font.
  virtual TextExtent MeasureText(std::string_view text) const = 0;
};

// Keeps the pen, brush and font state for a concrete surface; draws nothing by itself.
class SurfaceStateBase : public IDrawSurface {
 public:
  void SetPenColour(Colour c) override { pen_colour_ = c; }
  void SetPenWidth(int width) override { pen_width_ = width < 1 ? 1 : width; }
  void SetPenMode(PenMode mode) override { pen_mode_ = mode; }
  Colour PenColour() const override { return pen_colour_; }
  int PenWidth() const override { return pen_width_; }
  PenMode PenModeOf() const override { return pen_mode_; }
  void SetBrushColour(Colour c) override { brush_colour_ = c; }
  void SetBrushStyle(BrushStyle style) override { brush_style_ = style; }
  Colour BrushColour() const override { return brush_colour_; }
  BrushStyle BrushStyleOf() const override { return brush_style_; }
  void SetFont(const FontSpec& font) override { font_ = font; }
  const FontSpec& Font() const override { return font_; }
  void SetFontColour(Colour c) override { font_colour_ = c; }
  Colour FontColour() const override { return font_colour_; }
  void SetClipRect(std::optional<PixelRect> clip) override { clip_ = clip; }
  std::optional<PixelRect> ClipRect() const override { return clip_; }
  void SetAntialiasing(bool on) override { antialiasing_ = on; }
  bool Antialiasing() const override { return antialiasing_; }

 private:
  Colour pen_colour_ = kBlack;
  int pen_width_ = 1;
  PenMode pen_mode_ = PenMode::Copy;
  Colour brush_colour_ = kWhite;
  BrushStyle brush_style_ = BrushStyle::Solid;
  FontSpec font_;
  Colour font_colour_ = kBlack;
  std::optional<PixelRect> clip_;
  bool antialiasing_ = false;
};

}  // namespace tickwise
