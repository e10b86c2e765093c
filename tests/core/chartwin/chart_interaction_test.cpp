/*
 * Checks the pure helpers behind chart-window input. They cover which cursor each mode shows, when
 * a key goes on to the main window, how scroll offsets move and clamp, and which step menu item is
 * checked. They also cover where the step popup centres, which price slot lies under a client x,
 * how the values caption is built, which pane a drop targets and what panes requested indicators
 * get. Most tests are tables whose failing row is named by the values streamed after each
 * expectation.
 */
#include "core/chartwin/chart_interaction.h"

#include <gtest/gtest.h>

#include "core/common/day_number.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {

TEST(ChartInteraction, CursorOfEachMode) {
  // Each mode paired with the cursor CursorOf must return; None expects the default cursor rather
  // than a number.
  const std::pair<ChartMode, int> table[] = {
      {ChartMode::None, kDefaultCursor}, {ChartMode::ReadValues, 6},
      {ChartMode::RemoveIndicators, 5},  {ChartMode::Expand, 9},
      {ChartMode::Compress, 8},          {ChartMode::TrendLine, 12},
      {ChartMode::ChannelLine, 12},      {ChartMode::Pitchfork, 11},
      {ChartMode::Fibonacci, 10},
  };
  // The mode's integer value is streamed so a failure names the row that broke.
  for (const auto& [mode, cursor] : table) EXPECT_EQ(CursorOf(mode), cursor) << int(mode);
}

TEST(ChartInteraction, OnlyCtrlAloneSendsKeysToTheMainWindow) {
  // The first flag set with the other three clear forwards the key; setting either of the next
  // two, or clearing the first, keeps it in the chart window.
  EXPECT_TRUE(KeyGoesToMainWindow(true, false, false, false));
  EXPECT_FALSE(KeyGoesToMainWindow(true, true, false, false));
  EXPECT_FALSE(KeyGoesToMainWindow(true, false, true, false));
  EXPECT_FALSE(KeyGoesToMainWindow(false, false, false, false));
}

TEST(ChartInteraction, ScrollOffsets) {
  struct Case {
    std::int32_t offset, step;
    std::int64_t records;
    bool shift;
    std::int32_t back, forward;
  };
  // For 1000 records the back limit is 900: from 1 Shift jumps straight to 900, 894 + 5 = 899 is
  // allowed, and 896 + 5 = 901 is refused so 896 stays. Forward subtracts the step and stops at 1,
  // so 4 gives 1 and 7 gives 2.
  const Case cases[] = {
      {1, 5, 1000, false, 6, 1},        // wheel down from the newest bar
      {1, 5, 1000, true, 900, 1},       // Shift: to the oldest allowed, or the newest
      {896, 5, 1000, false, 896, 891},  // 896 + 5 is not below 900
      {894, 5, 1000, false, 899, 889},
      {4, 5, 1000, false, 9, 1},  // forward from 4 by 5 gives 1
      {7, 5, 1000, false, 12, 2},
      {1, 5, 80, false, 1, 1},  // 100 records or fewer never scroll back
      {1, 5, 80, true, 1, 1},
      {1, 5, 100, true, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollBackOffset(c.offset, c.step, c.records, c.shift), c.back) << c.offset;
    // With Shift the forward offset is 1 whatever the row's own forward value says.
    EXPECT_EQ(ScrollForwardOffset(c.offset, c.step, c.shift), c.shift ? 1 : c.forward) << c.offset;
  }
}

TEST(ChartInteraction, StepItemsAndTheirCheckMark) {
  // The menu texts and the step list must have the same length so that an index from
  // CheckedStepItem names a menu item.
  ASSERT_EQ(std::size(texts::kStepItems), kScrollSteps.size());
  EXPECT_EQ(texts::kStepItems[4], "Move by = 20 bars.");
  // A step value maps to its position in the list: step 1 is item 0, step 50 item 5, and a value
  // not in the list, such as 3, gives no item.
  EXPECT_EQ(CheckedStepItem(1), 0u);
  EXPECT_EQ(CheckedStepItem(50), 5u);
  EXPECT_FALSE(CheckedStepItem(3));
}

TEST(ChartInteraction, StepPopupIsCentredOnTheChartWindow) {
  // A wide window: the centre, not (height / 2, width / 2).
  EXPECT_EQ(StepPopupCentre(1000, 400), (ClientPoint{500, 200}));
}

// Slot s from 512 - bars up to 511 gets the date 1 Mar 2005 plus (s - 511), so slot 511 is 1 Mar
// 2005, and a close equal to s.
PriceWindow Window(int bars) {
  PriceWindow window{};
  for (int s = 512 - bars; s <= 511; ++s) {
    window[static_cast<std::size_t>(s)].Date = EncodeDate(2005, 3, 1) + (s - 511);
    window[static_cast<std::size_t>(s)].Close = static_cast<float>(s);
  }
  // The slot just below the oldest bar gets date 0 as the end mark that the short-window cases
  // depend on.
  window[static_cast<std::size_t>(511 - bars)].Date = 0;
  return window;
}

TEST(ChartInteraction, ValueSlotUnderAClientX) {
  const PriceWindow prices = Window(300);
  // trunc((x - 12) / 5) + (511 - 100) + 2
  EXPECT_EQ(ValueSlot(12, 5, 100, prices), 413);
  // x 16 gives (16 - 12) / 5 = 0.8, truncated to 0, still slot 413; x 17 gives exactly 1 and slot
  // 414.
  EXPECT_EQ(ValueSlot(16, 5, 100, prices), 413);
  EXPECT_EQ(ValueSlot(17, 5, 100, prices), 414);
  // (506 - 12) / 5 = 98.8 truncates to 98, slot 511; at 507 the quotient is 99 and the slot would
  // be 512.
  EXPECT_EQ(ValueSlot(506, 5, 100, prices), 511);
  EXPECT_FALSE(ValueSlot(507, 5, 100, prices));  // beyond slot 511
  EXPECT_FALSE(ValueSlot(200, 0, 100, prices));  // a chart that drew no bars
  // Left of the oldest loaded bar: the end mark and the slots below it hold no bar to read.
  const PriceWindow short_window = Window(20);
  EXPECT_FALSE(ValueSlot(12, 5, 100, short_window));
  // With 20 bars slots 492 to 511 hold bars and 491 is the end mark; 79 + 411 + 2 = 492 is
  // readable, one step left lands on 491 and gives nothing.
  EXPECT_EQ(ValueSlot(12 + 5 * 79, 5, 100, short_window), 492);
  EXPECT_FALSE(ValueSlot(12 + 5 * 78, 5, 100, short_window));
}

TEST(ChartInteraction, ValuesCaptionLeavesOutZeroPrices) {
  PriceRec bar;
  bar.Date = EncodeDate(2005, 3, 4);
  bar.Open = 12.5f;
  bar.High = 13.125f;
  bar.Low = 12;
  bar.Close = 12.75f;
  LocaleFormat locale;
  locale.ShortDatePattern = "dd.MM.yyyy";
  locale.DecimalSeparator = ',';
  // The date follows the locale's short pattern; each price shows at least two decimals, more when
  // needed (13,125), with the locale's separator, and every part ends in two blanks.
  EXPECT_EQ(ValuesCaption(bar, locale), "04.03.2005 O= 12,50  H= 13,125  L= 12,00  C= 12,75  ");
  bar.Open = 0;
  // A zero open drops only the O= part; the other parts keep their order and spacing.
  EXPECT_EQ(ValuesCaption(bar, locale), "04.03.2005 H= 13,125  L= 12,00  C= 12,75  ");
  bar.High = bar.Low = 0;
  // A negative close is not zero, so it still appears, with its sign.
  bar.Close = -3.5f;
  EXPECT_EQ(ValuesCaption(bar, locale), "04.03.2005 C= -3,50  ");
}

TEST(ChartInteraction, DropTargetPane) {
  struct Case {
    int oscillators, y, pane;
  };
  const int h = 1000;
  // With h 1000 and no oscillators every y is pane 4. One oscillator splits 750 (pane 4) from 749
  // (pane 5). Two split 500 (pane 5) from 499 (pane 8). Three split 830/829 and 670/669 across
  // panes 6, 7 and 8.
  const Case cases[] = {
      {0, 10, 4},  {0, 990, 4}, {1, 750, 4}, {1, 749, 5}, {2, 800, 4}, {2, 500, 5},
      {2, 499, 8}, {3, 900, 6}, {3, 830, 6}, {3, 829, 7}, {3, 670, 7}, {3, 669, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DropTargetPane(c.oscillators, c.y, h), c.pane) << c.oscillators << " " << c.y;
}

TEST(ChartInteraction, DropsThatNeedHighLowAndClose) {
  // Sweeping kinds 1 to 30 makes any kind added to or dropped from the accepted set fail here.
  for (int kind = 1; kind <= 30; ++kind) {
    const bool needs =
        kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 20 || kind == 21 || kind == 23;
    EXPECT_EQ(DropNeedsHighLowClose(kind), needs) << kind;
  }
}

TEST(ChartInteraction, PanesOfIndicatorsGivenByKind) {
  using R = std::vector<IndicatorRequest>;
  // Inputs are kinds with an optional pane; the output starts with a request for kind 0 and gives
  // every request a pane. Two overlays, 1 and 2, keep everything in pane 0.
  EXPECT_EQ(RequestsForIndicators({{1, {}}, {2, {}}}), (R{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(RequestsForIndicators({{1, {}}, {14, {}}}), (R{{0, 1}, {1, 1}, {14, 4}}));
  EXPECT_EQ(RequestsForIndicators({{14, {}}, {12, {}}, {18, {}}}),
            (R{{0, 2}, {14, 5}, {12, 2}, {18, 4}}));
  // A pane given in the input, 6 for kind 15, is kept, and the others come out differently from
  // the row above: 14 gets 8 and 18 gets 6.
  EXPECT_EQ(RequestsForIndicators({{14, {}}, {15, 6}, {18, {}}}),
            (R{{0, 2}, {14, 8}, {15, 6}, {18, 6}}));
  // Kinds 13 to 16 together give no requests at all, not even the one for kind 0.
  EXPECT_TRUE(RequestsForIndicators({{13, {}}, {14, {}}, {15, {}}, {16, {}}}).empty());
}

}  // namespace
}  // namespace tickwise
