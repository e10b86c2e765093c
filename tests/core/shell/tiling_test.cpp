/*
 * Tests for laying out chart windows. TileGridFor maps a count of 1 to 9 charts and a direction to
 * a grid of rows and columns, and yields nothing outside that range. TileCells splits an area into
 * equal cells, filled row by row, and TileCharts also reports a count that is too large.
 * AreaBelowMainWindow finds the free strip under the main window, and PlaceOnWorkArea keeps saved
 * bounds that are on a screen, pulls back bounds that are off screen, and sends unsized bounds to
 * that strip.
 */
#include "core/shell/tiling.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/common/texts.h"

namespace tickwise {
namespace {

// Each grid is {rows, columns}. Vertical tiling puts charts side by side, so 2 charts give one row
// of two; horizontal tiling stacks them, so 2 charts give two rows of one.
TEST(Tiling, TheTableOfRowsAndColumns) {
  struct Row {
    int count;
    TileGrid vertical, horizontal;
  } rows[] = {
      {1, {1, 1}, {1, 1}}, {2, {1, 2}, {2, 1}}, {3, {1, 3}, {3, 1}},
      {4, {2, 2}, {4, 1}}, {5, {2, 3}, {3, 2}}, {6, {2, 3}, {3, 2}},
      {7, {3, 3}, {3, 3}}, {8, {3, 3}, {3, 3}}, {9, {3, 3}, {3, 3}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(TileGridFor(r.count, TileDirection::Vertical), r.vertical) << r.count;
    EXPECT_EQ(TileGridFor(r.count, TileDirection::Horizontal), r.horizontal) << r.count;
  }
  // Zero, ten or more, and negative counts all give no grid.
  for (int count : {0, 10, 11, -1}) {
    EXPECT_FALSE(TileGridFor(count, TileDirection::Vertical)) << count;
    EXPECT_FALSE(TileGridFor(count, TileDirection::Horizontal)) << count;
  }
}

TEST(Tiling, FiveChartsVerticallyFillTwoRowsOfThreeLeavingTheSixthCellEmpty) {
  // With three columns the width is 1200 / 3 = 400. With two rows the height is 801 / 2 = 400, and
  // the odd pixel is dropped by integer division. Cells step from the area's origin at (10, 100).
  const ScreenRect area{10, 100, 1200, 801};
  const std::vector<ScreenRect> expected = {
      {10, 100, 400, 400}, {410, 100, 400, 400}, {810, 100, 400, 400},
      {10, 500, 400, 400}, {410, 500, 400, 400},
  };
  EXPECT_EQ(TileCells(area, 5, TileDirection::Vertical), expected);
}

TEST(Tiling, FiveChartsHorizontallyFillThreeRowsOfTwo) {
  // Two columns give 1001 / 2 = 500 wide, and three rows give 900 / 3 = 300 high.
  const ScreenRect area{0, 60, 1001, 900};
  const std::vector<ScreenRect> expected = {
      {0, 60, 500, 300},    {500, 60, 500, 300}, {0, 360, 500, 300},
      {500, 360, 500, 300}, {0, 660, 500, 300},
  };
  EXPECT_EQ(TileCells(area, 5, TileDirection::Horizontal), expected);
}

TEST(Tiling, AThousandPixelStripWithThreeChartsGivesCells333Wide) {
  // 1000 / 3 = 333, which leaves one pixel unused at the right edge.
  const auto cells = TileCells({0, 50, 1000, 700}, 3, TileDirection::Vertical);
  ASSERT_EQ(cells.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[i], (ScreenRect{333 * i, 50, 333, 700}));
  // Horizontally the three are stacked at full width.
  const auto stacked = TileCells({0, 50, 1000, 700}, 3, TileDirection::Horizontal);
  ASSERT_EQ(stacked.size(), 3u);
  // 700 / 3 = 233, so the third cell starts at 50 + 466 = 516.
  EXPECT_EQ(stacked[2], (ScreenRect{0, 50 + 2 * 233, 1000, 233}));
}

TEST(Tiling, TenOrMoreChartsAreRefused) {
  RecordingMessageSink messages;
  // Ten charts return nothing and produce one message. Zero charts also return nothing, but with
  // no message.
  EXPECT_TRUE(TileCharts({0, 0, 1000, 700}, 10, TileDirection::Vertical, messages).empty());
  EXPECT_EQ(messages.messages, std::vector<std::string>{std::string(texts::kTooManyChartsToTile)});
  messages.messages.clear();
  EXPECT_TRUE(TileCharts({0, 0, 1000, 700}, 0, TileDirection::Vertical, messages).empty());
  EXPECT_EQ(TileCharts({0, 0, 1000, 700}, 9, TileDirection::Horizontal, messages).size(), 9u);
  EXPECT_TRUE(messages.messages.empty());
}

TEST(Tiling, TheAreaBelowTheMainWindowReachesTheBottomOfTheWorkArea) {
  // The strip starts at 0 + 90 = 90 and runs to the work-area bottom, giving a height of 1040 - 90
  // = 950. In the second case it starts at 20 + 60 = 80, giving 600 - 80 = 520.
  EXPECT_EQ(AreaBelowMainWindow({0, 0, 1280, 90}, 1040), (ScreenRect{0, 90, 1280, 950}));
  EXPECT_EQ(AreaBelowMainWindow({-5, 20, 800, 60}, 600), (ScreenRect{-5, 80, 800, 520}));
  // A main window below the work area leaves no room rather than a negative height.
  EXPECT_EQ(AreaBelowMainWindow({0, 900, 800, 200}, 1000).height, 0);
}

TEST(Placing, ChartsOnAScreenStayWhereTheyWereSaved) {
  // Two screens sit side by side; below is the strip under the main window, used for bounds
  // without a size.
  const std::vector<ScreenRect> screens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  const ScreenRect below{0, 90, 1920, 950};
  // These bounds are returned unchanged, even those that cross a screen edge or stick out 5 or 690
  // pixels to the left.
  for (const ScreenRect bounds : {ScreenRect{-5, 120, 800, 500}, ScreenRect{1500, 600, 800, 500},
                                  ScreenRect{2500, 10, 600, 400}, ScreenRect{-690, 20, 760, 300}})
    EXPECT_EQ(PlaceOnWorkArea(bounds, screens, below), bounds);
}

TEST(Placing, ChartsOffEveryScreenMoveOntoTheFirst) {
  const std::vector<ScreenRect> screens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  const ScreenRect below{0, 90, 1920, 950};
  struct Case {
    ScreenRect saved, placed;
  } cases[] = {
      {{5000, 300, 800, 500}, {1120, 300, 800, 500}},  // right of both screens
      {{-2000, -2000, 800, 500}, {0, 0, 800, 500}},    // above and left
      {{100, 1030, 800, 500}, {100, 540, 800, 500}},   // only 10 pixels showing
      {{100, -400, 800, 500}, {100, 0, 800, 500}},     // title bar above the screen
      {{0, 0, 100000, 90000}, {0, 0, 1920, 1040}},     // larger than the screen
      {{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1920, 1040}},
      {{INT32_MIN, INT32_MAX, 640, 480}, {0, 560, 640, 480}},
  };
  // Moved bounds are clamped onto the first screen: x 5000 becomes 1920 - 800 = 1120, and y 1030
  // becomes 1040 - 500 = 540. Oversized bounds shrink to the screen, and INT32 extremes must not
  // overflow; for example, y INT32_MAX with height 480 lands at 1040 - 480 = 560.
  for (const auto& c : cases) EXPECT_EQ(PlaceOnWorkArea(c.saved, screens, below), c.placed);
}

TEST(Placing, ChartsWithoutASizeGoBelowTheMainWindow) {
  const std::vector<ScreenRect> screens = {{0, 0, 1920, 1040}};
  const ScreenRect below{0, 90, 1920, 950};
  // A zero, negative or INT32_MIN width or height gives the whole strip below the main window.
  EXPECT_EQ(PlaceOnWorkArea({10, 10, 0, 500}, screens, below), below);
  EXPECT_EQ(PlaceOnWorkArea({10, 10, 800, -1}, screens, below), below);
  EXPECT_EQ(PlaceOnWorkArea({10, 10, INT32_MIN, INT32_MIN}, screens, below), below);
}

}  // namespace
}  // namespace tickwise
