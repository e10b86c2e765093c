/*
 * Tests the chart's drawing tools in two layers. The first is the pure geometry of channel base
 * and parallel, pitchfork lines, Fibonacci slot, plan and drawing. The second is the DrawingTools
 * state machine, which turns presses, moves and releases into feedback lines and finished figures
 * on a bitmap. The state-machine tests call ButtonDown, Move and ButtonUp in the order a mouse
 * would, then check the ToolResponse flags, the feedback list and the lines a RecordingSurface
 * recorded. A ToolLayout carries the price window, the bar spacing and the other values that
 * PlanFibonacci takes.
 */
#include "core/chartwin/drawing_tools.h"

#include <gtest/gtest.h>

#include "core/common/day_number.h"
#include "core/render/recording_surface.h"

namespace tickwise {
namespace {

// A window whose newest `count` slots hold bars; slot s has high s + 0.5 and low s - 0.5.
PriceWindow BarsUpTo511(int count) {
  PriceWindow window{};
  for (int s = 512 - count; s <= 511; ++s) {
    PriceRec& r = window[static_cast<std::size_t>(s)];
    // Dates rise by one day per slot; weekends are not skipped here.
    r.Date = EncodeDate(2005, 1, 3) + s;
    r.High = static_cast<float>(s) + 0.5f;
    r.Low = static_cast<float>(s) - 0.5f;
    r.Close = static_cast<float>(s);
  }
  // The zeroed date one slot below the oldest bar marks where loaded data ends; the tests that
  // click left of the bars rely on it.
  window[static_cast<std::size_t>(511 - count)].Date = 0;
  return window;
}

// Keeps only lines in the figure colour drawn with the copy pen, so the inverted Fibonacci levels
// are not counted as finished figure lines.
std::vector<RecordedOp> RedLines(const RecordingSurface& surface) {
  std::vector<RecordedOp> out;
  for (const auto& op : surface.OpsOf(RecordedOp::Type::Line))
    if (op.PenColour == kFigureColour && op.Mode == PenMode::Copy) out.push_back(op);
  return out;
}

TEST(DrawingGeometry, ChannelBaseAndParallelThroughAPoint) {
  // width is the first x minus the second, 100 - 300, and slope is dy / dx, -100 / 200.
  const auto base = MakeChannelBase({100, 200}, {300, 100});
  ASSERT_TRUE(base);
  EXPECT_EQ(base->width, -200);
  EXPECT_FLOAT_EQ(base->slope, -0.5f);
  // The parallel passes through the point and reaches half the base width to each side: x 250 ±
  // 100, y 300 ∓ 50 at slope -0.5.
  EXPECT_EQ(ParallelThrough(*base, {250, 300}), (Segment{350, 250, 150, 350}));
  // A base line with one x arms no parallel.
  EXPECT_FALSE(MakeChannelBase({100, 200}, {100, 50}));
}

TEST(DrawingGeometry, PitchforkMedianRunsThroughTheMidpoint) {
  // The median runs from P1 through the midpoint of P2 and P3, (230, 160), to x 490; the other two
  // lines start at P2 and P3 with the same slope and also end at 490.
  const auto lines = PitchforkLines({100, 300}, {200, 100}, {260, 220}, 490);
  // The median from P1 through (230, 160): slope -140/130 in single precision.
  const float slope = (160.0f - 300.0f) / (230.0f - 100.0f);
  EXPECT_EQ(lines[0].x1, 100);
  EXPECT_EQ(lines[0].x2, 490);
  // The expected end y is 300 + slope · 390 in long double, truncated toward zero, so it uses the
  // same rounding the code must use.
  EXPECT_EQ(lines[0].y2, static_cast<int>(300 + static_cast<long double>(slope) * 390));
  // Each line has the median's slope: the line from P1 passes (230, 160) within a pixel.
  const long double at_230 =
      lines[0].y1 + (lines[0].y2 - lines[0].y1) * (230.0L - 100) / (490 - 100);
  EXPECT_NEAR(at_230, 160, 1);
  EXPECT_EQ(lines[1], (Segment{200, 100, 490, static_cast<int>(100 + slope * 290.0L)}));
  EXPECT_EQ(lines[2], (Segment{260, 220, 490, static_cast<int>(220 + slope * 230.0L)}));
}

TEST(DrawingGeometry, FibonacciSlotsRoundTheQuotient) {
  // (x - 12) / 5: 2.4 rounds to 2, 2.6 to 3, 2.5 to 2 (half to even).
  EXPECT_EQ(FibonacciSlot(24, 5, 100), 2 + 411 + 2);
  EXPECT_EQ(FibonacciSlot(25, 5, 100), 3 + 411 + 2);
  EXPECT_EQ(FibonacciSlot(24, 4, 100), 3 + 411 + 2);  // 3.0
  EXPECT_EQ(FibonacciSlot(22, 4, 100), 2 + 411 + 2);  // 2.5
  // Spacing 0 yields no slot.
  EXPECT_FALSE(FibonacciSlot(24, 0, 100));            // a chart that drew no bars
}

TEST(DrawingGeometry, FibonacciFromALowOnTheLeftToAHighOnTheRight) {
  const PriceWindow prices = BarsUpTo511(100);
  // 100 visible bars at spacing 5: x = 12 + 5 k is slot k + 413.
  const int x_left = 12 + 5 * 50, x_right = 12 + 5 * 90;
  // The right click is passed first; the plan orders the clicks by x, so clicks[0] is the left one
  // at y 300.
  const auto figure = PlanFibonacci({x_right, 100}, {x_left, 300}, prices, 5, 100, 600);
  ASSERT_TRUE(figure);
  // x_left is slot 50 + 413 = 463 and x_right slot 90 + 413 = 503. The left click sits lower on
  // screen, so the plan takes the left bar's low and the right bar's high.
  const float left_low = prices[463].Low, right_high = prices[503].High;
  EXPECT_EQ(figure->clicks[0].y, 300);
  EXPECT_EQ(figure->clicks[0].price, left_low);
  EXPECT_EQ(figure->clicks[0].label_right, x_left);
  EXPECT_EQ(figure->clicks[1].price, right_high);
  // 0.382 of the distance above the lower (left) point; prices between B and A.
  EXPECT_EQ(figure->levels[0].y, static_cast<int>(300 + 0.382L * -200));
  // The 0.5 level lies midway between the clicks: (300 + 100) / 2 = 200.
  EXPECT_EQ(figure->levels[1].y, 200);
  EXPECT_EQ(figure->levels[0].x_from, x_right);
  // Level lines start at the right click, and their labels end 2 pixels left of it, while click
  // labels end at the click itself.
  EXPECT_EQ(figure->levels[0].label_right, x_right - 2);
  EXPECT_NEAR(static_cast<double>(figure->levels[1].price), (left_low + right_high) / 2.0, 1e-4);
  EXPECT_EQ(figure->right, 600);
}

TEST(DrawingGeometry, FibonacciFromAHighOnTheLeft) {
  const PriceWindow prices = BarsUpTo511(100);
  // Here the left click (slot 423) is higher on screen at y 50, so A is that bar's high and B the
  // low of the right bar (slot 433). The levels are measured up from the right click at y 250.
  const auto figure = PlanFibonacci({12 + 5 * 10, 50}, {12 + 5 * 20, 250}, prices, 5, 100, 600);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->clicks[0].price, prices[423].High);                  // A, the left bar's high
  EXPECT_EQ(figure->clicks[1].price, prices[433].Low);                   // B, the right bar's low
  EXPECT_EQ(figure->levels[0].y, static_cast<int>(250 - 0.382L * 200));  // up from the right
}

TEST(DrawingGeometry, FibonacciOutsideTheBarsDrawsNothing) {
  const PriceWindow prices = BarsUpTo511(30);
  // Left of the oldest loaded bar (slots below 482 are empty), beyond slot 511, spacing 0.
  EXPECT_FALSE(PlanFibonacci({12, 100}, {300, 200}, prices, 5, 100, 600));
  EXPECT_FALSE(PlanFibonacci({400, 100}, {900, 200}, prices, 5, 100, 600));
  EXPECT_FALSE(PlanFibonacci({400, 100}, {450, 200}, prices, 0, 100, 600));
}

TEST(DrawingGeometry, FibonacciDrawsInvertingLinesAndRedLabels) {
  const PriceWindow prices = BarsUpTo511(100);
  // Clicks at x 262 and 462 are slots 463 and 503, the same bars as the low-left case.
  const auto figure = PlanFibonacci({262, 300}, {462, 100}, prices, 5, 100, 600);
  ASSERT_TRUE(figure);
  RecordingSurface bitmap(800, 600);
  // The level labels keep this brush; their text is its inverse, 255 - 192 = 63 in each channel.
  bitmap.SetBrushColour(Rgb(192, 192, 192));
  DrawFibonacci(bitmap, *figure, ',');
  const auto lines = bitmap.OpsOf(RecordedOp::Type::Line);
  // Five lines and five texts are recorded; every line is horizontal and ends at the plan's right
  // edge, 600.
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.Mode, PenMode::Invert);
    EXPECT_EQ(line.X2, 600);
    EXPECT_EQ(line.Y1, line.Y2);
  }
  const auto texts = bitmap.OpsOf(RecordedOp::Type::Text);
  ASSERT_EQ(texts.size(), 5u);
  // h is half a text height, so a click label is centred on its click's y.
  const int h = bitmap.MeasureText("2").Height / 2;
  // The clicked prices in white on red boxes, right-aligned at the click.
  EXPECT_EQ(texts[0].BrushColour, kFigureColour);
  EXPECT_EQ(texts[0].FontColour, kWhite);
  EXPECT_EQ(texts[0].Y1, 300 - h);
  // The label's left x plus its measured width lands on the click x 262, so the label is
  // right-aligned at the click.
  EXPECT_EQ(texts[0].X1 + bitmap.MeasureText(texts[0].Text).Width, 262);
  EXPECT_NE(texts[0].Text.find(','), std::string::npos);  // the user's decimal separator
  // The levels in the inverse of the kept brush, 2 pixels left of the right click.
  EXPECT_EQ(texts[2].BrushColour, Rgb(192, 192, 192));
  EXPECT_EQ(texts[2].FontColour, Rgb(63, 63, 63));
  // 460 is the right click's x, 462, less the 2-pixel gap.
  EXPECT_EQ(texts[2].X1 + bitmap.MeasureText(texts[2].Text).Width, 460);
}

// --- The tool state machine -----------------------------------------------------------------

class DrawingToolsTest : public ::testing::Test {
 protected:
  // Uses the same spacing 5, 100 and 600 that the geometry tests pass, with '.' as the separator,
  // so their slot numbers hold here too.
  ToolLayout Layout() const { return {&prices_, 5, 100, 600, '.'}; }
  PriceWindow prices_ = BarsUpTo511(100);
  RecordingSurface bitmap_{800, 600};
  DrawingTools tools_;
};

TEST_F(DrawingToolsTest, TrendLineDragsWithXorFeedbackAndFinishesInRed) {
  // A trend-line press starts a drag at once; each move replaces the single feedback line running
  // from the press point to the pointer.
  tools_.ButtonDown(ChartMode::TrendLine, {10, 20});
  EXPECT_TRUE(tools_.Dragging());
  EXPECT_TRUE(tools_.Move(ChartMode::TrendLine, {50, 60}).overlay_changed);
  ASSERT_EQ(tools_.Feedback().size(), 1u);
  EXPECT_EQ(tools_.Feedback()[0], (FeedbackLine{{10, 20, 50, 60}, PenMode::Xor, kFeedbackColour}));
  const ToolResponse up =
      tools_.ButtonUp(ChartMode::TrendLine, {80, 90}, false, Layout(), &bitmap_);
  EXPECT_TRUE(up.bitmap_changed);
  EXPECT_FALSE(up.release_mode);  // the trend line mode stays on
  EXPECT_FALSE(tools_.Dragging());
  EXPECT_TRUE(tools_.Feedback().empty());
  ASSERT_EQ(RedLines(bitmap_).size(), 1u);
  EXPECT_EQ(RedLines(bitmap_)[0].X2, 80);
  EXPECT_EQ(RedLines(bitmap_)[0].Y2, 90);
  EXPECT_FALSE(tools_.ParallelPending());  // only the channel mode awaits a parallel
}

TEST_F(DrawingToolsTest, ShiftAtReleaseDrawsAHorizontalLine) {
  tools_.ButtonDown(ChartMode::TrendLine, {10, 20});
  // Shift at release gives the end point the press y, 20.
  tools_.ButtonUp(ChartMode::TrendLine, {80, 90}, true, Layout(), &bitmap_);
  ASSERT_EQ(RedLines(bitmap_).size(), 1u);
  EXPECT_EQ(RedLines(bitmap_)[0].Y2, 20);
}

TEST_F(DrawingToolsTest, ChannelBaseThenParallel) {
  tools_.ButtonDown(ChartMode::ChannelLine, {100, 200});
  // The first drag in channel mode draws the base line and leaves a parallel pending instead of
  // ending the mode.
  tools_.ButtonUp(ChartMode::ChannelLine, {300, 100}, false, Layout(), &bitmap_);
  EXPECT_TRUE(tools_.ParallelPending());
  // Press, drag (not-xor feedback through the pointer), release.
  tools_.ButtonDown(ChartMode::ChannelLine, {240, 280});
  // While a parallel is pending a press does not start a drag, and no parallel is shown until the
  // pointer moves.
  EXPECT_FALSE(tools_.Dragging());
  EXPECT_FALSE(tools_.ParallelShown());
  tools_.Move(ChartMode::ChannelLine, {250, 300});
  ASSERT_EQ(tools_.Feedback().size(), 1u);
  EXPECT_EQ(tools_.Feedback()[0].mode, PenMode::NotXor);
  // The feedback is ParallelThrough the base at the pointer, the same segment as in the geometry
  // test.
  EXPECT_EQ(tools_.Feedback()[0].line, (Segment{350, 250, 150, 350}));
  tools_.ButtonUp(ChartMode::ChannelLine, {250, 300}, false, Layout(), &bitmap_);
  EXPECT_FALSE(tools_.ParallelPending());
  EXPECT_TRUE(tools_.Feedback().empty());
  const auto lines = RedLines(bitmap_);
  ASSERT_EQ(lines.size(), 2u);
  // The second red line is the parallel through the release point (250, 300).
  EXPECT_EQ(lines[1].X1, 350);
  EXPECT_EQ(lines[1].Y1, 250);
  EXPECT_EQ(lines[1].X2, 150);
  EXPECT_EQ(lines[1].Y2, 350);
  // The next press starts a new base line.
  tools_.ButtonDown(ChartMode::ChannelLine, {1, 1});
  EXPECT_TRUE(tools_.Dragging());
}

TEST_F(DrawingToolsTest, AVerticalBaseLineGivesNoChannelAndARenderDropsThePendingParallel) {
  tools_.ButtonDown(ChartMode::ChannelLine, {100, 200});
  // A base line with one x arms no parallel, just as MakeChannelBase returns nothing for it.
  tools_.ButtonUp(ChartMode::ChannelLine, {100, 50}, false, Layout(), &bitmap_);
  EXPECT_FALSE(tools_.ParallelPending());
  tools_.ButtonDown(ChartMode::ChannelLine, {100, 200});
  tools_.ButtonUp(ChartMode::ChannelLine, {200, 50}, false, Layout(), &bitmap_);
  EXPECT_TRUE(tools_.ParallelPending());
  // Rendered clears a pending parallel.
  tools_.Rendered();
  EXPECT_FALSE(tools_.ParallelPending());
}

TEST_F(DrawingToolsTest, PitchforkTakesThreeClicksAndReleasesItsButton) {
  // The first two pitchfork clicks are only collected; release_mode stays false for them.
  for (ToolPoint p : {ToolPoint{100, 300}, ToolPoint{200, 100}}) {
    tools_.ButtonDown(ChartMode::Pitchfork, p);
    EXPECT_FALSE(tools_.ButtonUp(ChartMode::Pitchfork, p, false, Layout(), &bitmap_).release_mode);
  }
  tools_.ButtonDown(ChartMode::Pitchfork, {260, 220});
  const ToolResponse up =
      tools_.ButtonUp(ChartMode::Pitchfork, {260, 220}, false, Layout(), &bitmap_);
  // The third release draws three lines to x 600, empties the clicks and asks for the mode to be
  // released.
  EXPECT_TRUE(up.release_mode);
  EXPECT_TRUE(up.bitmap_changed);
  EXPECT_TRUE(tools_.Clicks().empty());
  const auto lines = RedLines(bitmap_);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) EXPECT_EQ(line.X2, 600);
}

TEST_F(DrawingToolsTest, FibonacciTakesTwoClicks) {
  tools_.ButtonDown(ChartMode::Fibonacci, {262, 300});
  tools_.ButtonUp(ChartMode::Fibonacci, {262, 300}, false, Layout(), &bitmap_);
  tools_.ButtonDown(ChartMode::Fibonacci, {462, 100});
  const ToolResponse up =
      tools_.ButtonUp(ChartMode::Fibonacci, {462, 100}, false, Layout(), &bitmap_);
  EXPECT_TRUE(up.release_mode);
  EXPECT_TRUE(up.bitmap_changed);
  EXPECT_EQ(bitmap_.OpsOf(RecordedOp::Type::Line).size(), 5u);
}

TEST_F(DrawingToolsTest, FibonacciWithoutBarsDrawsNothingButEndsTheMode) {
  ToolLayout no_bars = Layout();
  no_bars.bar_spacing = 0;  // a chart that drew no bars
  tools_.ButtonDown(ChartMode::Fibonacci, {262, 300});
  // Two presses and one release complete the figure, because clicks are collected on press. With
  // spacing 0 PlanFibonacci gives nothing, so nothing is drawn, yet the mode still ends.
  tools_.ButtonDown(ChartMode::Fibonacci, {462, 100});
  const ToolResponse up =
      tools_.ButtonUp(ChartMode::Fibonacci, {462, 100}, false, no_bars, &bitmap_);
  EXPECT_TRUE(up.release_mode);
  EXPECT_FALSE(up.bitmap_changed);
  EXPECT_TRUE(bitmap_.Ops().empty());
  EXPECT_TRUE(tools_.Clicks().empty());
}

TEST_F(DrawingToolsTest, ActivationCancelsADragAndTheClicks) {
  tools_.ButtonDown(ChartMode::Fibonacci, {262, 300});
  // Activated clears the clicks collected so far and ends any drag, so the later release draws
  // nothing.
  tools_.Activated();
  EXPECT_TRUE(tools_.Clicks().empty());  // a pitchfork after this starts with no clicks
  tools_.ButtonDown(ChartMode::TrendLine, {1, 2});
  tools_.Activated();
  EXPECT_FALSE(tools_.Dragging());
  tools_.ButtonUp(ChartMode::TrendLine, {5, 5}, false, Layout(), &bitmap_);
  EXPECT_TRUE(bitmap_.Ops().empty());
}

TEST_F(DrawingToolsTest, WithoutABitmapNothingIsDrawn) {
  tools_.ButtonDown(ChartMode::TrendLine, {10, 20});
  // With a null bitmap the release still ends the drag but reports no bitmap change.
  const ToolResponse up = tools_.ButtonUp(ChartMode::TrendLine, {80, 90}, false, Layout(), nullptr);
  EXPECT_FALSE(up.bitmap_changed);
  EXPECT_FALSE(tools_.Dragging());
}

}  // namespace
}  // namespace tickwise
