/*
 * Tracks the chart window's drawing tools and computes their shapes. Button events from the window
 * drive a small state machine in DrawingTools. A trend or channel drag and a pending channel
 * parallel are shown as feedback lines, which the window draws over the bitmap. Pitchfork and
 * Fibonacci clicks are collected until there are enough. Finished figures are drawn straight into
 * the bitmap by DrawFigureLine or DrawFibonacci. The geometry functions keep no state and are only
 * used from here.
 */
#include "core/chartwin/drawing_tools.h"

#include <algorithm>
#include <cmath>

#include "core/render/bmp_chart_obj.h"
#include "core/render/chart_layout.h"
#include "core/render/number_picture.h"

namespace tickwise {
namespace {

constexpr int kLeftMargin = 12;  // x of the oldest visible bar's slot origin
constexpr int kPitchforkClicks = 3;
constexpr int kFibonacciClicks = 2;
constexpr const char* kFibonacciPicture = " ###0.#0 ";
constexpr int kLevelLabelGap = 2;  // level labels end this far left of the right click

int Trunc(long double v) {
  return static_cast<int>(TruncToward0(v));
}

// The slot whose bar a client x falls on, with the quotient rounded (half to even).
int SlotOf(int x, int bar_spacing, int visible_bars) {
  // Worked example: x 52, spacing 8 and 100 visible bars give 40 / 8 = 5. Adding 511 - 100 + 2
  // turns that into slot 418.
  const long double quotient = static_cast<long double>(x - kLeftMargin) / bar_spacing;
  return static_cast<int>(RoundHalfEven(quotient)) + (511 - visible_bars) + 2;
}

void DrawLabel(IDrawSurface& bitmap, int right, int top, long double price, char decimal) {
  const std::string text = FormatPicture(kFibonacciPicture, price, decimal);
  // Subtracting the measured width makes the text end at `right`.
  bitmap.TextOut(right - bitmap.MeasureText(text).Width, top, text);
}

}  // namespace

std::optional<ChannelBase> MakeChannelBase(ToolPoint start, ToolPoint end) {
  if (start.x == end.x) return std::nullopt;
  ChannelBase base;
  base.segment = {start.x, start.y, end.x, end.y};
  // The width may be negative when the drag ran right to left. The sign carries through to
  // ParallelThrough, which then gives x1 > x2 but the same extent.
  base.width = start.x - end.x;
  base.slope = static_cast<float>(start.y - end.y) / static_cast<float>(start.x - end.x);
  return base;
}

Segment ParallelThrough(const ChannelBase& base, ToolPoint through) {
  Segment out = base.segment;
  // With no horizontal extent there is no slope to use. Only x moves, and the base's y values are
  // kept.
  if (base.segment.x1 == base.segment.x2) {
    out.x1 = out.x2 = through.x;
    return out;
  }
  const float intercept =
      static_cast<float>(through.y - static_cast<long double>(through.x) * base.slope);
  // Worked example: base (100,50)-(60,30) has width 40 and slope 0.5. Through (200,100) the
  // intercept is 0, so the result is (180,90)-(220,110).
  const int half = base.width / 2;  // truncated toward zero
  out.x1 = through.x - half;
  out.x2 = through.x + half;
  out.y1 = Trunc(static_cast<long double>(out.x1) * base.slope + intercept);
  out.y2 = Trunc(static_cast<long double>(out.x2) * base.slope + intercept);
  return out;
}

std::array<Segment, 3> PitchforkLines(ToolPoint p1, ToolPoint p2, ToolPoint p3, int right) {
  // mx, my is the midpoint of P2 and P3. For P2 (50,40) and P3 (70,80) it is (60,60). With P1
  // (0,100) the slope is -40/60.
  const float mx = static_cast<float>(p3.x) - static_cast<float>(p3.x - p2.x) / 2.0f;
  const float my = static_cast<float>(p2.y) - static_cast<float>(p2.y - p3.y) / 2.0f;
  const float slope = (my - static_cast<float>(p1.y)) / (mx - static_cast<float>(p1.x));
  std::array<Segment, 3> lines;
  const ToolPoint points[] = {p1, p2, p3};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ToolPoint p = points[i];
    // All three lines share the median's slope. With `right` 160, P1's line ends at y = 100 -
    // 106.67, truncated to -6.
    const long double end_y = p.y + static_cast<long double>(slope) * (right - p.x);
    // A median of no width (P1 on the midpoint's x) has no slope: nothing sane to draw to.
    lines[i] = {p.x, p.y, right, std::isfinite(end_y) ? Trunc(end_y) : p.y};
  }
  return lines;
}

std::optional<int> FibonacciSlot(int x, int bar_spacing, int visible_bars) {
  if (bar_spacing <= 0) return std::nullopt;
  return SlotOf(x, bar_spacing, visible_bars);
}

std::optional<FibonacciFigure> PlanFibonacci(ToolPoint first, ToolPoint second,
                                             const PriceWindow& prices, int bar_spacing,
                                             int visible_bars, int price_right) {
  // Clicks are ordered by x, so the click order does not matter.
  const ToolPoint left = first.x > second.x ? second : first;
  const ToolPoint right = first.x > second.x ? first : second;
  const auto left_slot = FibonacciSlot(left.x, bar_spacing, visible_bars);
  const auto right_slot = FibonacciSlot(right.x, bar_spacing, visible_bars);
  auto loaded = [&](const std::optional<int>& slot) {
    // Slot 0 and slots past 511 are rejected before indexing, as are empty slots (Date 0).
    return slot && *slot >= 1 && *slot <= 511 && prices[static_cast<std::size_t>(*slot)].Date != 0;
  };
  if (!loaded(left_slot) || !loaded(right_slot)) return std::nullopt;
  const PriceRec& left_bar = prices[static_cast<std::size_t>(*left_slot)];
  const PriceRec& right_bar = prices[static_cast<std::size_t>(*right_slot)];
  // The price range comes from the bars under the clicks: the High of the click higher on screen
  // and the Low of the other.
  const bool left_is_high = left.y < right.y;  // higher on the screen
  const long double high = left_is_high ? left_bar.High : right_bar.High;
  const long double low = left_is_high ? right_bar.Low : left_bar.Low;
  const long double dy = right.y - left.y;

  FibonacciFigure figure;
  figure.right = price_right;
  figure.clicks[0] = {left.y, left.x, left_is_high ? high : low, left.x};
  figure.clicks[1] = {right.y, right.x, left_is_high ? low : high, right.x};
  for (std::size_t k = 0; k < kFibonacciLevels.size(); ++k) {
    const long double r = kFibonacciLevels[k];
    // Measured from the lower point on the screen toward the higher one.
    const long double y = left.y > right.y ? left.y + r * dy : right.y - r * dy;
    // Level labels end just left of the right click. Click labels end at their own click x, where
    // their line starts.
    figure.levels[k] = {Trunc(y), right.x, (high - low) * r + low, right.x - kLevelLabelGap};
  }
  return figure;
}

void DrawFigureLine(IDrawSurface& bitmap, const Segment& line) {
  bitmap.SetPenMode(PenMode::Copy);
  bitmap.SetPenWidth(1);
  bitmap.SetPenColour(kFigureColour);
  bitmap.Line(line.x1, line.y1, line.x2, line.y2);
}

void DrawFibonacci(IDrawSurface& bitmap, const FibonacciFigure& figure, char decimal) {
  // The surface's brush is saved because the click labels need a solid red one. Level labels must
  // get the caller's brush back.
  const Colour kept_brush = bitmap.BrushColour();
  const BrushStyle kept_style = bitmap.BrushStyleOf();
  bitmap.SetBrushColour(kFigureColour);
  bitmap.SetBrushStyle(BrushStyle::Solid);
  bitmap.SetPenMode(PenMode::Invert);
  bitmap.SetPenWidth(1);
  bitmap.SetFontColour(kWhite);
  // Half the text height centres every label vertically on its line.
  const int h = bitmap.MeasureText("2").Height / 2;
  for (const FibonacciLine& click : figure.clicks) {
    bitmap.Line(click.x_from, click.y, figure.right, click.y);
    DrawLabel(bitmap, click.label_right, click.y - h, click.price, decimal);
  }
  bitmap.SetFontColour(InverseColour(kept_brush));
  bitmap.SetBrushColour(kept_brush);
  bitmap.SetBrushStyle(kept_style);
  bitmap.SetPenMode(PenMode::Invert);
  for (const FibonacciLine& level : figure.levels) {
    bitmap.Line(level.x_from, level.y, figure.right, level.y);
    DrawLabel(bitmap, level.label_right, level.y - h, level.price, decimal);
  }
  // Copy is left set for later figure lines.
  bitmap.SetPenMode(PenMode::Copy);
}

ToolResponse DrawingTools::ButtonDown(ChartMode mode, ToolPoint at) {
  switch (mode) {
    case ChartMode::ChannelLine:
      // While a parallel is pending, a click only hides it until the next move. It does not start
      // a new drag.
      if (base_) {
        parallel_shown_ = false;
        return {.overlay_changed = true};
      }
      [[fallthrough]];
    case ChartMode::TrendLine:
      dragging_ = true;
      start_ = at;
      segment_ = {at.x, at.y, at.x, at.y};
      return {.overlay_changed = true};
    case ChartMode::Pitchfork:
    case ChartMode::Fibonacci:
      // Clicks are stored on button down and capped at three. Fibonacci finishes on the button up
      // of its second click, so it never reaches the cap.
      if (clicks_.size() < kPitchforkClicks) clicks_.push_back(at);
      return {};
    default:
      return {};
  }
}

ToolResponse DrawingTools::Move(ChartMode mode, ToolPoint at) {
  if (mode != ChartMode::TrendLine && mode != ChartMode::ChannelLine) return {};
  if (dragging_) {
    segment_ = {start_.x, start_.y, at.x, at.y};
    return {.overlay_changed = true};
  }
  // Without a button drag, the pending parallel follows the pointer.
  if (base_) {
    parallel_shown_ = true;
    segment_ = ParallelThrough(*base_, at);
    return {.overlay_changed = true};
  }
  return {};
}

ToolResponse DrawingTools::ButtonUp(ChartMode mode, ToolPoint at, bool shift,
                                    const ToolLayout& layout, IDrawSurface* bitmap) {
  switch (mode) {
    case ChartMode::TrendLine:
    case ChartMode::ChannelLine:
      // start_ is the last drag's start, so Shift also levels a channel's parallel at that start's
      // y.
      if (shift) at.y = start_.y;  // a horizontal line
      if (dragging_) return FinishDrag(mode, at, bitmap);
      if (base_) return FinishParallel(at, bitmap);
      return {};
    case ChartMode::Pitchfork:
      return clicks_.size() == kPitchforkClicks ? FinishPitchfork(layout, bitmap) : ToolResponse{};
    case ChartMode::Fibonacci:
      return clicks_.size() == kFibonacciClicks ? FinishFibonacci(layout, bitmap) : ToolResponse{};
    default:
      return {};
  }
}

ToolResponse DrawingTools::FinishDrag(ChartMode mode, ToolPoint end, IDrawSurface* bitmap) {
  segment_ = {start_.x, start_.y, end.x, end.y};
  if (bitmap) DrawFigureLine(*bitmap, segment_);
  dragging_ = false;
  // A channel's first drag leaves a base behind, so the next moves show its parallel. A vertical
  // drag leaves none, and the channel ends there.
  if (mode == ChartMode::ChannelLine) base_ = MakeChannelBase(start_, end);
  parallel_shown_ = false;
  return {.overlay_changed = true, .bitmap_changed = bitmap != nullptr};
}

ToolResponse DrawingTools::FinishParallel(ToolPoint at, IDrawSurface* bitmap) {
  segment_ = ParallelThrough(*base_, at);
  if (bitmap) DrawFigureLine(*bitmap, segment_);
  parallel_shown_ = false;
  // Each base yields one parallel. After it, the next channel click starts a new base.
  base_.reset();
  return {.overlay_changed = true, .bitmap_changed = bitmap != nullptr};
}

ToolResponse DrawingTools::FinishPitchfork(const ToolLayout& layout, IDrawSurface* bitmap) {
  const auto lines = PitchforkLines(clicks_[0], clicks_[1], clicks_[2], layout.price_right);
  if (bitmap)
    for (const Segment& line : lines) DrawFigureLine(*bitmap, line);
  clicks_.clear();
  return {.bitmap_changed = bitmap != nullptr, .release_mode = true};
}

ToolResponse DrawingTools::FinishFibonacci(const ToolLayout& layout, IDrawSurface* bitmap) {
  std::optional<FibonacciFigure> figure;
  if (layout.prices)
    figure = PlanFibonacci(clicks_[0], clicks_[1], *layout.prices, layout.bar_spacing,
                           layout.visible_bars, layout.price_right);
  if (figure && bitmap) DrawFibonacci(*bitmap, *figure, layout.decimal);
  clicks_.clear();
  // Clicks go and the mode is released even when no figure could be planned.
  return {.bitmap_changed = figure && bitmap, .release_mode = true};
}

void DrawingTools::Activated() {
  // A pending channel base is kept across activation.
  dragging_ = false;
  clicks_.clear();
}

void DrawingTools::Rendered() {
  base_.reset();
  parallel_shown_ = false;
  clicks_.clear();
}

std::vector<FeedbackLine> DrawingTools::Feedback() const {
  // Xor lets the window erase the previous drag line by drawing it again. The parallel uses
  // NotXor, and only while it is shown.
  if (dragging_) return {{segment_, PenMode::Xor, kFeedbackColour}};
  if (base_ && parallel_shown_) return {{segment_, PenMode::NotXor, kFeedbackColour}};
  return {};
}

}  // namespace tickwise
