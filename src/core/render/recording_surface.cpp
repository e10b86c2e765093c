/*
 * Each drawing call appends a RecordedOp that snapshots the surface state in force: pen, brush,
 * font, clip and antialiasing. The queries then filter that op list in drawing order. SetPixel is
 * the only call that also keeps raster state: a per-coordinate map that GetPixel reads back.
 * Nothing is ever drawn.
 */
#include "core/render/recording_surface.h"

namespace tickwise {

// The state getters are read at the moment of the call, so a later pen or brush change does not
// alter ops already recorded.
RecordedOp RecordingSurface::Capture(RecordedOp::Type type) const {
  RecordedOp op;
  op.Kind = type;
  op.PenColour = PenColour();
  op.PenWidth = PenWidth();
  op.Mode = PenModeOf();
  op.BrushColour = BrushColour();
  op.Brush = BrushStyleOf();
  op.Font = Font();
  op.FontColour = FontColour();
  op.Clip = ClipRect();
  op.Antialiased = Antialiasing();
  return op;
}

void RecordingSurface::Line(int x1, int y1, int x2, int y2) {
  RecordedOp op = Capture(RecordedOp::Type::Line);
  op.X1 = x1, op.Y1 = y1, op.X2 = x2, op.Y2 = y2;
  ops_.push_back(std::move(op));
}

void RecordingSurface::Rectangle(int x1, int y1, int x2, int y2) {
  RecordedOp op = Capture(RecordedOp::Type::Rectangle);
  op.X1 = x1, op.Y1 = y1, op.X2 = x2, op.Y2 = y2;
  ops_.push_back(std::move(op));
}

void RecordingSurface::SetPixel(int x, int y, Colour c) {
  RecordedOp op = Capture(RecordedOp::Type::Pixel);
  // For a pixel the op's PenColour carries the pixel's colour; the surface's pen itself is left
  // unchanged.
  op.X1 = x, op.Y1 = y, op.PenColour = c;
  ops_.push_back(std::move(op));
  // The op is recorded even when the point lies outside the clip. The pixel map is written only
  // when no clip is set or the clip contains the point, so GetPixel reflects clipping.
  if (!ClipRect() || ClipRect()->Contains(x, y)) pixels_[{x, y}] = c;
}

Colour RecordingSurface::GetPixel(int x, int y) const {
  auto it = pixels_.find({x, y});
  // A pixel never set, or clipped away, reads as white.
  return it == pixels_.end() ? kWhite : it->second;
}

void RecordingSurface::TextOut(int x, int y, std::string_view text) {
  RecordedOp op = Capture(RecordedOp::Type::Text);
  op.X1 = x, op.Y1 = y;
  op.Text = std::string(text);
  ops_.push_back(std::move(op));
}

TextExtent RecordingSurface::MeasureText(std::string_view text) const {
  const int h = Font().PixelHeight;
  // Integer division: a 12-pixel font gives characters 7 wide, so "abc" measures 21 by 14; an
  // 11-pixel font gives 6 per character.
  return {static_cast<int>(text.size()) * (h / 2 + 1), h + 2};
}

std::vector<RecordedOp> RecordingSurface::OpsOf(RecordedOp::Type type) const {
  std::vector<RecordedOp> out;
  for (const auto& op : ops_)
    if (op.Kind == type) out.push_back(op);
  return out;
}

std::vector<std::string> RecordingSurface::Texts() const {
  std::vector<std::string> out;
  for (const auto& op : ops_)
    if (op.Kind == RecordedOp::Type::Text) out.push_back(op.Text);
  return out;
}

const RecordedOp* RecordingSurface::FindText(std::string_view text) const {
  for (const auto& op : ops_)
    if (op.Kind == RecordedOp::Type::Text && op.Text == text) return &op;
  return nullptr;
}

}  // namespace tickwise
