// A surface that draws nothing and remembers every operation with the state it was drawn in, so
// that tests assert coordinates, colours and texts instead of pixels. Its text metrics are simple
// and fixed: a cell is PixelHeight + 2 high and every character PixelHeight / 2 + 1 wide.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/render/draw_surface.h"

namespace tickwise {

struct RecordedOp {
  enum class Type { Line, Rectangle, Pixel, Text };
  Type Kind = Type::Line;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // a pixel or a text uses X1, Y1 only
  Colour PenColour = 0;                // the pixel's colour for Pixel
  int PenWidth = 1;
  PenMode Mode = PenMode::Copy;
  Colour BrushColour = 0;
  BrushStyle Brush = BrushStyle::Solid;
  FontSpec Font;
  Colour FontColour = 0;
  std::string Text;
  std::optional<PixelRect> Clip;  // the clip rectangle in force
  bool Antialiased = false;
};

class RecordingSurface final : public SurfaceStateBase {
 public:
  RecordingSurface(int width, int height, int dpi = 96)
      : width_(width), height_(height), dpi_(dpi) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int LogicalDpi() const override { return dpi_; }
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void SetPixel(int x, int y, Colour c) override;
  Colour GetPixel(int x, int y) const override;
  void TextOut(int x, int y, std::string_view text) override;
  TextExtent MeasureText(std::string_view text) const override;

  const std::vector<RecordedOp>& Ops() const { return ops_; }
  std::vector<RecordedOp> OpsOf(RecordedOp::Type type) const;
  // Texts in drawing order.
  std::vector<std::string> Texts() const;
  // The first text op whose text equals `text`; nullptr when there is none.
  const RecordedOp* FindText(std::string_view text) const;
  void Clear() { ops_.clear(); }

 private:
  RecordedOp Capture(RecordedOp::Type type) const;
  int width_, height_, dpi_;
  std::vector<RecordedOp> ops_;
  std::map<std::pair<int, int>, Colour> pixels_;
};

}  // namespace tickwise
