// The four drawing tools of a chart window: trend line, channel line (a base line and a line
// parallel to it), Andrews pitchfork and Fibonacci retracements. The geometry is pure; the tool
// state machine takes the window's left-button events and answers with feedback lines (drawn by
// the window as an overlay over the bitmap, never into it) and finished figures (drawn into the
// chart's bitmap, which the next render replaces).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/chartwin/chart_mode.h"
#include "core/data/price_rec.h"
#include "core/render/draw_surface.h"

namespace tickwise {

struct ToolPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ToolPoint&, const ToolPoint&) = default;
};

struct Segment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// A line the window draws over its bitmap: exclusive-or (drawing it twice erases it) or
// not-exclusive-or, in magenta.
struct FeedbackLine {
  Segment line;
  PenMode mode = PenMode::Xor;
  Colour colour = Rgb(255, 0, 255);
  friend bool operator==(const FeedbackLine&, const FeedbackLine&) = default;
};

inline constexpr Colour kFeedbackColour = Rgb(255, 0, 255);
inline constexpr Colour kFigureColour = Rgb(255, 0, 0);

// A finished channel base line: its segment, width (start x - end x) and slope.
struct ChannelBase {
  Segment segment;
  int width = 0;
  float slope = 0;
};

// The base line from `start` to `end`; none when both have the same x (no parallel follows).
std::optional<ChannelBase> MakeChannelBase(ToolPoint start, ToolPoint end);
// The parallel to `base` through `through`: the base line's horizontal extent, centred on the
// point's x. A vertical base line gives a vertical segment at the point's x with the base's y.
Segment ParallelThrough(const ChannelBase& base, ToolPoint through);

// The three lines of an Andrews pitchfork from P1 (the handle) and P2, P3 to x = `right`; the
// median's slope runs from P1 through the midpoint of P2 and P3, in single precision.
std::array<Segment, 3> PitchforkLines(ToolPoint p1, ToolPoint p2, ToolPoint p3, int right);

// The price-window slot of a client x for the Fibonacci tool (the quotient rounded); none when
// the chart drew no bars (BarSpacing 0).
std::optional<int> FibonacciSlot(int x, int bar_spacing, int visible_bars);

inline constexpr std::array<double, 3> kFibonacciLevels = {0.382, 0.5, 0.618};

// One horizontal line of a Fibonacci figure with its price label; the label's right edge is at
// `label_right`, its vertical centre on the line.
struct FibonacciLine {
  int y = 0;
  int x_from = 0;
  long double price = 0;
  int label_right = 0;
};

// A Fibonacci retracement: the two clicked lines (on red boxes) and the three levels.
struct FibonacciFigure {
  std::array<FibonacciLine, 2> clicks;
  std::array<FibonacciLine, 3> levels;
  int right = 0;  // every line ends here
};

// What a Fibonacci retracement between two clicks draws, or none when a click is outside the
// loaded bars or the chart drew no bars.
std::optional<FibonacciFigure> PlanFibonacci(ToolPoint first, ToolPoint second,
                                             const PriceWindow& prices, int bar_spacing,
                                             int visible_bars, int price_right);

// Drawing finished figures into the chart's bitmap: red pen in copy mode.
void DrawFigureLine(IDrawSurface& bitmap, const Segment& line);
// The clicked lines with their labels in white on red boxes, the levels with labels in the
// inverse of the surface's brush colour; every line with the inverting pen mode.
void DrawFibonacci(IDrawSurface& bitmap, const FibonacciFigure& figure, char decimal);

// The layout a tool needs from the last render.
struct ToolLayout {
  const PriceWindow* prices = nullptr;
  int bar_spacing = 0;
  int visible_bars = 0;
  int price_right = 0;
  char decimal = '.';
};

// What the window does after a tool event.
struct ToolResponse {
  bool overlay_changed = false;  // paint the bitmap and the feedback lines again
  bool bitmap_changed = false;   // a figure went into the bitmap: invalidate the window
  bool release_mode = false;     // the one-figure mode ends: release its button
};

// The state of the drawing tools of one chart window.
class DrawingTools {
 public:
  ToolResponse ButtonDown(ChartMode mode, ToolPoint at);
  // A move with the left button held.
  ToolResponse Move(ChartMode mode, ToolPoint at);
  // `bitmap` may be null (no render yet): the figure is then not drawn.
  ToolResponse ButtonUp(ChartMode mode, ToolPoint at, bool shift, const ToolLayout& layout,
                        IDrawSurface* bitmap);
  // Activation: a drag in progress ends, collected clicks go.
  void Activated();
  // A render: a pending parallel and collected clicks go (the new bitmap has no figures).
  void Rendered();

  // The feedback lines to draw over the bitmap now.
  std::vector<FeedbackLine> Feedback() const;
  bool Dragging() const { return dragging_; }
  bool ParallelPending() const { return base_.has_value(); }
  bool ParallelShown() const { return parallel_shown_; }
  const std::vector<ToolPoint>& Clicks() const { return clicks_; }

 private:
  ToolResponse FinishDrag(ChartMode mode, ToolPoint end, IDrawSurface* bitmap);
  ToolResponse FinishParallel(ToolPoint at, IDrawSurface* bitmap);
  ToolResponse FinishPitchfork(const ToolLayout& layout, IDrawSurface* bitmap);
  ToolResponse FinishFibonacci(const ToolLayout& layout, IDrawSurface* bitmap);

  bool dragging_ = false;
  ToolPoint start_;
  Segment segment_;                  // the line being dragged, or the parallel being shown
  std::optional<ChannelBase> base_;  // set while a parallel is awaited
  bool parallel_shown_ = false;
  std::vector<ToolPoint> clicks_;
};

}  // namespace tickwise
