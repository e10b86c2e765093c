/*
 * Tests the chart renderer, TBmpChartObj, through RecordedChart. Each test fills a price window
 * with synthetic bars, adds a price record and sometimes FixedIndicator records to the plot list,
 * draws once, and then reads three things: the ops recorded on the surface (lines, texts,
 * rectangles and pixels, with their pens, brushes and fonts), the returned layout, and the
 * renderer's scratch state, such as scale limits, grid step and font size. At 800 x 600 the
 * positions traced here start at a 12-pixel left margin and top, so slot s lies at x = 12 + (s -
 * FirstSlot) * BarSpacing. With pane code 1 the oscillator pane starts at row 436 and is 145 rows
 * high. The print test builds its ChartRenderInput by hand and draws onto a reference canvas
 * instead. The window, the list and the input must all be set before Draw, and results are read
 * only after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "chart_test_support.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {

using render_testing::DailyBars;
using render_testing::Fill;
using render_testing::FixedIndicator;
using render_testing::PriceRecord;
using render_testing::RecordedChart;
using render_testing::WindowOf;
using Type = RecordedOp::Type;

// Vertical bar lines of the price pane (left of the scale).
std::vector<RecordedOp> VerticalLines(RecordingSurface& s, int scale_x, Colour colour) {
  std::vector<RecordedOp> out;
  // Only ops with equal x ends and unequal y ends are kept, which drops horizontal open and close
  // ticks and single points. The x < scale_x test leaves out the scale's own black tick marks at
  // the right.
  for (const auto& op : s.OpsOf(Type::Line))
    if (op.X1 == op.X2 && op.Y1 != op.Y2 && op.X1 < scale_x && op.PenColour == colour)
      out.push_back(op);
  return out;
}

// No window is assigned, so there is no dated slot. The pass gives no bitmap, and neither the
// error sink nor the result carries a message: an empty chart is not treated as an error.
TEST(ChartRenderer, NoDatedSlotGivesNoBitmapAndNoMessage) {
  RecordedChart c(800, 600);
  c.list.Add(PriceRecord(2));
  c.Draw();
  EXPECT_EQ(c.result.Bitmap, nullptr);
  EXPECT_TRUE(c.errors.messages.empty());
  EXPECT_TRUE(c.result.ErrorMessage.empty());
}

// A 100 x 50 client is raised to 150 x 100 by the constructor alone, with no draw, so the minimum
// is held from construction on.
TEST(ChartRenderer, SizeKeepsTheMinimum) {
  ChartRenderInput input;
  input.ClientWidth = 100;
  input.ClientHeight = 50;
  const TBmpChartObj chart(input);
  EXPECT_EQ(chart.ScratchForTests().Width, 150);
  EXPECT_EQ(chart.ScratchForTests().Height, 100);
}

// Twenty daily bars at HLC spacing 3 on an 800-wide chart give a layout of 18 visible slots, while
// 17 bars are drawn.
TEST(ChartRenderer, TwentyBarsShowTheSeventeenNewest) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(20, 2005, 3, 1, 10, 0.5f));
  c.list.Add(PriceRecord(2));  // HLC bars, spacing 3
  c.Draw();
  ASSERT_NE(c.result.Bitmap, nullptr);
  EXPECT_EQ(c.Layout().VisibleBars, 18);
  EXPECT_EQ(c.Layout().BarSpacing, 3);
  EXPECT_EQ(c.Scratch().CharWidth, 6);
  // The price scale takes the rightmost 30 pixels. Bars must lie left of it to be counted by
  // VerticalLines.
  EXPECT_EQ(c.Layout().ScaleX, 800 - 30);
  const auto bars = VerticalLines(c.Surface(), c.Layout().ScaleX, kBlack);
  // One black vertical line is recorded per drawn bar, starting at x = 12 and stepping by 3, so
  // the newest is at 12 + 16 * 3 = 60.
  ASSERT_EQ(bars.size(), 17u);
  for (std::size_t k = 0; k < bars.size(); ++k) EXPECT_EQ(bars[k].X1, 12 + 3 * static_cast<int>(k));
  EXPECT_EQ(bars.back().X1, 12 + 16 * 3);
  // The highest visible high is at the top of the value area (2m below the pane top) or lower.
  EXPECT_GE(std::min(bars.back().Y1, bars.back().Y2), 12);
}

TEST(ChartRenderer, LineChartOfTwoVisibleBarsDrawsOneSegment) {
  // PresetVisibleBars fixes the slot count. As in the flat-line test, one fewer bar than slots is
  // drawn, so 3 slots give 2 bars joined by one segment, and 2 slots give a single bar and no
  // segment.
  for (const auto& [visible, segments] : {std::pair<int, std::size_t>{3, 1}, {2, 0}}) {
    RecordedChart c(800, 600);
    c.window = WindowOf(DailyBars(30, 2005, 1, 3, 20, 0.5f));
    c.list.Add(PriceRecord(0));
    c.input.PresetVisibleBars = visible;
    c.Draw();
    std::size_t drawn = 0;
    // Only segments left of ScaleX are counted, so black lines drawn at the scale are ignored.
    for (const auto& op : c.LinesIn(kBlack)) drawn += op.X1 < c.Layout().ScaleX ? 1 : 0;
    EXPECT_EQ(drawn, segments) << visible;
  }
}

TEST(ChartRenderer, DailyLabelsAtTheFirstBarOfEachPeriod) {
  // Calendar days from 20 Dec 2004 to 5 Feb 2005; the visible bars start on 28 Dec 2004.
  RecordedChart c(800, 600);
  // The 48 bars fill slots 464..511, and 513 - 472 gives 41 slots, so the first visible slot is
  // 472. That is the ninth bar, 28 Dec 2004.
  c.window = WindowOf(DailyBars(48, 2004, 12, 20, 10, 0.1f));
  c.list.Add(PriceRecord(0));  // line chart, spacing 2
  c.input.PresetVisibleBars = 513 - 472;
  c.Draw();
  EXPECT_EQ(c.Layout().DateLabelY, 600 - 12);
  const RecordedOp* year = c.Surface().FindText("2005");
  const RecordedOp* feb = c.Surface().FindText("Feb");
  ASSERT_NE(year, nullptr);
  ASSERT_NE(feb, nullptr);
  // 1 Jan 2005 is slot 476, four slots after 472, so x = 12 + 4 * 2 = 20. 1 Feb 2005 is bar 43,
  // slot 507, so x = 12 + 35 * 2 = 82.
  EXPECT_EQ(year->X1, 12 + 4 * 2);  // 1 Jan 2005 is the fifth visible bar
  EXPECT_EQ(year->Y1, 588);
  EXPECT_EQ(feb->X1, 12 + 35 * 2);
  // DateLabelX holds the grid x of each label in order. A 0 ends the list, which is why the first
  // file counts only entries above 0.
  EXPECT_EQ(c.Scratch().DateLabelX[0], 20);
  EXPECT_EQ(c.Scratch().DateLabelX[1], 82);
  EXPECT_EQ(c.Scratch().DateLabelX[2], 0);
  // The dotted date grid: single pixels at the label positions.
  std::set<int> grid_x;
  // Every recorded pixel in this chart belongs to the dotted date grid, so its x set must equal
  // the two label positions.
  for (const auto& op : c.Surface().OpsOf(Type::Pixel)) grid_x.insert(op.X1);
  EXPECT_EQ(grid_x, (std::set<int>{20, 82}));
}

TEST(ChartRenderer, TheFirstVisibleBarNeverGetsALabel) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(48, 2004, 12, 20, 10, 0.1f));
  c.list.Add(PriceRecord(0));
  // Here the first visible slot is 476, which is 1 Jan 2005 itself. The year label is withheld,
  // while the later February label still appears.
  c.input.PresetVisibleBars = 513 - 476;  // starts on 1 Jan 2005
  c.Draw();
  EXPECT_EQ(c.Surface().FindText("2005"), nullptr);
  EXPECT_NE(c.Surface().FindText("Feb"), nullptr);
}

TEST(ChartRenderer, WeeklyAndMonthlyLabels) {
  RecordedChart weekly(800, 600);
  weekly.window = WindowOf(DailyBars(60, 2004, 11, 5, 10, 0.1f, 7));
  // Sixty weekly bars from 5 Nov 2004 reach late 2005. With this record, only January and July
  // carry labels, each with its year joined on.
  weekly.list.Add(PriceRecord(2, 0, 1));
  weekly.Draw();
  std::vector<std::string> labels;
  for (const auto& op : weekly.Surface().OpsOf(Type::Text))
    if (op.Y1 == weekly.Layout().DateLabelY) labels.push_back(op.Text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Jan2005", "Jly2005"}));

  RecordedChart monthly(800, 600);
  std::vector<PriceRec> bars;
  for (int k = 0; k < 40; ++k) {
    PriceRec r;
    // Day 28 exists in every month, so each of the 40 monthly bars, Jan 2001 to Apr 2004, gets a
    // valid date.
    r.Date = EncodeDate(2001 + k / 12, 1 + k % 12, 28);
    r.High = 11, r.Low = 9, r.Close = 10;
    bars.push_back(r);
  }
  monthly.window = WindowOf(bars);
  monthly.list.Add(PriceRecord(2, 0, 2));
  monthly.Draw();
  labels.clear();
  for (const auto& op : monthly.Surface().OpsOf(Type::Text))
    if (op.Y1 == monthly.Layout().DateLabelY) labels.push_back(op.Text);
  // No "2001" appears, because its January is the first bar. The following three Januaries are
  // labelled by year alone.
  EXPECT_EQ(labels, (std::vector<std::string>{"2002", "2003", "2004"}));
}

TEST(ChartRenderer, CandleBodiesAreColouredByDirection) {
  std::vector<PriceRec> bars = DailyBars(10, 2005, 3, 1, 10, 0.1f);
  bars[7].Open = 11, bars[7].Close = 10;        // falling
  bars[8].Open = 10, bars[8].Close = 11;        // rising
  bars[9].Open = 10.5f, bars[9].Close = 10.5f;  // unchanged
  RecordedChart c(800, 600);
  c.window = WindowOf(bars);
  // Chart type 4 draws candles at spacing 5. Bars 7, 8 and 9 sit in slots 509, 510 and 511.
  c.list.Add(PriceRecord(4));
  c.Draw();
  EXPECT_EQ(c.Layout().BarSpacing, 5);
  std::vector<RecordedOp> bodies;
  for (const auto& op : c.Surface().OpsOf(Type::Rectangle))
    if (op.BrushColour == Rgb(255, 128, 128) || op.BrushColour == Rgb(128, 255, 128))
      bodies.push_back(op);
  // FirstSlot is the first visible slot, so the falling bar's centre is 12 + (509 - FirstSlot) *
  // 5.
  const int x_falling = 12 + (509 - c.renderer->FirstSlot()) * 5;
  const auto falling = std::find_if(bodies.begin(), bodies.end(),
                                    [&](const RecordedOp& op) { return op.X1 == x_falling - 1; });
  ASSERT_NE(falling, bodies.end());
  EXPECT_EQ(falling->BrushColour, Rgb(255, 128, 128));
  // The body runs from one pixel left of the bar's x to two pixels right of it, 4 pixels in all.
  EXPECT_EQ(falling->X2, x_falling + 2);
  EXPECT_EQ(falling->PenColour, kBlack);  // outlined in the bar colour
  EXPECT_EQ(falling->Brush, BrushStyle::Solid);
  EXPECT_LT(falling->Y1, falling->Y2);  // from the open (higher) down to the close
  const auto rising = std::find_if(bodies.begin(), bodies.end(), [&](const RecordedOp& op) {
    // The rising bar is the next slot, one spacing of 5 to the right.
    return op.X1 == x_falling + 5 - 1;
  });
  ASSERT_NE(rising, bodies.end());
  EXPECT_EQ(rising->BrushColour, Rgb(128, 255, 128));
  // The unchanged bar: a flat line across the body width, no body.
  const int x_flat = x_falling + 10;
  // An open equal to the close gets no rectangle at all. The next assertions look for a flat line
  // over the same x span.
  EXPECT_EQ(std::count_if(bodies.begin(), bodies.end(),
                          [&](const RecordedOp& op) { return op.X1 == x_flat - 1; }),
            0);
  bool flat_line = false;
  for (const auto& op : c.Surface().OpsOf(Type::Line))
    flat_line |= op.X1 == x_flat - 1 && op.X2 == x_flat + 2 && op.Y1 == op.Y2;
  EXPECT_TRUE(flat_line);
}

TEST(ChartRenderer, OhlcBarWithoutOpenHasNoOpenTick) {
  std::vector<PriceRec> bars = DailyBars(10, 2005, 3, 1, 10, 0.1f);
  // An open of 0 marks a bar without an open. On the newest bar, slot 511, the left tick must
  // vanish while the right (close) tick stays.
  bars[9].Open = 0;
  RecordedChart c(800, 600);
  c.window = WindowOf(bars);
  c.list.Add(PriceRecord(3));
  c.Draw();
  const int x = 12 + (511 - c.renderer->FirstSlot()) * 5;
  int left_ticks = 0, right_ticks = 0;
  for (const auto& op : c.Surface().OpsOf(Type::Line)) {
    // Only horizontal black lines starting at the bar's own x are ticks of this bar. A tick's
    // direction follows from whether X2 lies left or right of x.
    if (op.X1 != x || op.Y1 != op.Y2 || op.PenColour != kBlack) continue;
    if (op.X2 < x) ++left_ticks;
    if (op.X2 > x) ++right_ticks;
  }
  EXPECT_EQ(left_ticks, 0);
  EXPECT_EQ(right_ticks, 1);
}

TEST(ChartRenderer, LastCloseMarkerInInverseColours) {
  std::vector<PriceRec> bars = DailyBars(10, 2005, 1, 1, 10, 0.1f);
  bars[8].Close = 10.0f;
  // The newest close is set 0.25 above the one before it. The caption's "+0.25" and the marker's "
  // 10.25 " both follow from this pair.
  bars[9].Close = 10.25f;
  bars[9].Date = EncodeDate(2005, 1, 5);
  RecordedChart c(800, 600);
  c.window = WindowOf(bars);
  c.list.Add(PriceRecord(2));
  c.Draw();
  const RecordedOp* marker = c.Surface().FindText(" 10.25 ");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Brush, BrushStyle::Solid);
  EXPECT_EQ(marker->BrushColour, kBlack);
  EXPECT_EQ(marker->FontColour, kWhite);
  // The marker starts at the same x as the scale labels, ScaleX + TickLen. The label searches tell
  // the two apart by its solid brush.
  EXPECT_EQ(marker->X1, c.Layout().ScaleX + c.Scratch().TickLen);
  // The screen caption: title, suffix, change, " on ", the date and two spaces.
  const RecordedOp* caption = c.Surface().FindText("XYZ dly  +0.25 on 1/5/2005  ");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->X1, 12);
  EXPECT_EQ(caption->Y1, 12);  // top of the value area
  EXPECT_EQ(caption->Brush, BrushStyle::Solid);
  // The caption is drawn on a solid light-grey fill at the top left of the value area.
  EXPECT_EQ(caption->BrushColour, 0xC0C0C0u);
}

TEST(ChartRenderer, PriceScaleLabelsFollowTheGridStep) {
  // Visible closes 2.135 .. 4.265 give the grid 2 .. 4.5 in steps of 0.25.
  std::vector<PriceRec> bars = DailyBars(12, 2005, 1, 3, 3, 0);
  bars[5].Close = 2.135f;
  bars[9].Close = 4.265f;
  // Setting high and low to the close makes the closes alone span 2.135 .. 4.265.
  for (auto& b : bars) b.High = b.Low = b.Close;
  RecordedChart c(800, 600);
  c.window = WindowOf(bars);
  c.list.Add(PriceRecord(2));
  c.Draw();
  EXPECT_EQ(c.Scratch().GridStep.Value(), Real48(0.25L).Value());
  std::vector<std::string> labels;
  // Scale labels sit at ScaleX + TickLen with a clear brush. The solid-brushed last-close marker
  // at the same x is excluded.
  for (const auto& op : c.Surface().OpsOf(Type::Text))
    if (op.X1 == c.Layout().ScaleX + c.Scratch().TickLen && op.Brush == BrushStyle::Clear)
      labels.push_back(op.Text);
  ASSERT_GE(labels.size(), 3u);
  // Starting at 2 with step 0.25, the labels read 2.00, 2.25, 2.50, 2.75 and so on, each printed
  // with two decimals and a leading space.
  EXPECT_EQ(labels[0], " 2.00");
  EXPECT_EQ(labels[2], " 2.50");
  EXPECT_EQ(labels[3], " 2.75");
}

TEST(ChartRenderer, PrintModeScalesSpacingAndPensAndWritesTwoCaptionLines) {
  std::vector<PriceRec> bars = DailyBars(30, 2005, 1, 3, 20, 0.1f);
  for (auto& b : bars) b.Open = 0;  // a series without opens
  PriceWindow window = WindowOf(bars);
  TPlotRecList list;
  list.Add(PriceRecord(2));
  // A 4800 x 3600 page. The renderer reads it through input.RefCanvas rather than a bitmap of its
  // own, so result.Bitmap stays null.
  RecordingSurface page(4800, 3600, 600);
  ChartRenderInput input;
  input.Printing = true;
  input.RefCanvas = &page;
  input.Title = "XYZ";
  input.PresetVisibleBars = 20;
  input.Zoom = 2;
  input.ScreenWidth = 1024;
  input.ScreenHeight = 768;
  input.ClientWidth = 4800;
  input.ClientHeight = 3600;
  input.PlotList = &list;
  input.Prices = &window;
  TBmpChartObj chart(input);
  const ChartRenderResult result = chart.DrawChart();
  EXPECT_EQ(result.Bitmap, nullptr);
  // Spacing and pen width are asserted as products, 4 * 2 * 3 = 24 and 3 * 2 = 6. The factor 2
  // matches Zoom.
  EXPECT_EQ(result.Layout.BarSpacing, 4 * 2 * 3);
  EXPECT_EQ(chart.ScratchForTests().PenWidth, 3 * 2);
  EXPECT_EQ(result.Layout.VisibleBars, 20);
  EXPECT_EQ(chart.ScratchForTests().FontSize, 8);
  const auto texts = page.Texts();
  // The second caption line is found as the text beginning with "H=". The first ends with " thru "
  // and the date of the newest bar.
  const auto second = std::find_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return t.rfind("H=", 0) == 0; });
  ASSERT_NE(second, texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "XYZ dly  thru " + FormatShortDate(bars.back().Date, LocaleFormat{})),
            texts.end());
  // The page background stays unfilled; the axis text is black.
  EXPECT_EQ(page.Ops().front().Brush, BrushStyle::Clear);
}

TEST(ChartRenderer, LowSurfaceUsesSmallFonts) {
  // 400 rows lie below 0.4 x 1080 = 432, and 440 lie above it. The two charts fall on either side
  // of the switch from font size 7 to 8.
  RecordedChart c(800, 400);  // below 0.4 x 1080
  c.window = WindowOf(DailyBars(30, 2005, 1, 3, 20, 0.1f));
  c.list.Add(PriceRecord(2));
  c.Draw();
  EXPECT_EQ(c.Scratch().FontSize, 7);
  const auto texts = c.Surface().OpsOf(Type::Text);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().Font.Face, "Small Fonts");
  // Font size 7 is drawn as 9-pixel "Small Fonts", and size 8 as Arial.
  EXPECT_EQ(texts.front().Font.PixelHeight, 9);
  RecordedChart tall(800, 440);
  tall.window = c.window;
  tall.list.Add(PriceRecord(2));
  tall.Draw();
  EXPECT_EQ(tall.Scratch().FontSize, 8);
  EXPECT_EQ(tall.Surface().OpsOf(Type::Text).front().Font.Face, "Arial");
}

TEST(ChartRenderer, FlatPriceLineIsDrawnInTheMiddleOfThePane) {
  std::vector<PriceRec> bars = DailyBars(30, 2005, 1, 3, 10, 0);
  RecordedChart c(800, 600);
  c.window = WindowOf(bars);
  c.list.Add(PriceRecord(0));  // closes all 10.00: the grid alone has no height
  c.Draw();
  EXPECT_TRUE(c.result.ErrorMessage.empty()) << c.result.ErrorMessage;
  // Closes all at 10 would give the scale no height, so the range is widened around 10. This puts
  // the line mid-pane.
  EXPECT_LT(c.Scratch().PriceMin, 10.0L);
  EXPECT_GT(c.Scratch().PriceMax, 10.0L);
  const auto lines = c.LinesIn(kBlack);
  std::size_t segments = 0;
  for (const auto& op : lines) {
    if (op.X1 >= c.Layout().ScaleX) continue;
    ++segments;
    EXPECT_EQ(op.Y1, op.Y2);
    // The middle of the value area, 12 + (582 - 12) / 2 = 297, within one pixel.
    EXPECT_NEAR(op.Y1, 12 + (582 - 12) / 2, 1);
  }
  EXPECT_EQ(segments, 26u);  // VisibleBars 28: 27 bars, 26 segments

  // A flat zero series widens by 1 on either side.
  RecordedChart zero(800, 600);
  zero.window = WindowOf(DailyBars(30, 2005, 1, 3, 0, 0));
  zero.list.Add(PriceRecord(0));
  zero.Draw();
  EXPECT_TRUE(zero.result.ErrorMessage.empty());
  // A zero range centred on 0 widens to exactly -1 .. 1.
  EXPECT_EQ(zero.Scratch().PriceMin.Value(), -1);
  EXPECT_EQ(zero.Scratch().PriceMax.Value(), 1);
}

TEST(ChartRenderer, HugeAndBrokenValuesEndWithoutHanging) {
  // A flat series far beyond the precision of the grid, and values that are not numbers: each
  // either draws or ends the pass with a message.
  for (float value : {1e12f, 3e38f}) {
    RecordedChart c(800, 600);
    c.window = WindowOf(DailyBars(30, 2005, 1, 3, value, 0));
    c.list.Add(PriceRecord(0));
    c.Draw();
    EXPECT_NE(c.result.Bitmap, nullptr);
  }
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(30, 2005, 1, 3, 20, 0.1f));
  c.list.Add(PriceRecord(2, 1));
  c.list.Add(std::make_unique<FixedIndicator>(
      19, 0, 1, Fill(0, 1, [](int) { return std::numeric_limits<float>::quiet_NaN(); })));
  c.Draw();
  // An indicator made only of NaN ends the pass, and its message reaches both the result and the
  // error sink once.
  EXPECT_FALSE(c.result.ErrorMessage.empty());
  EXPECT_EQ(c.errors.messages.size(), 1u);
}

TEST(ChartRenderer, FlatIndicatorIsDrawnInTheMiddleAndAZeroOneIsLeftOut) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 20, 0.1f));
  c.list.Add(PriceRecord(2, 1));
  c.list.Add(std::make_unique<FixedIndicator>(19, 0, 1, Fill(0, 1, [](int) { return 5.0f; })));
  c.Draw();
  EXPECT_TRUE(c.result.ErrorMessage.empty()) << c.result.ErrorMessage;
  ASSERT_NE(c.Surface().FindText("Volatility  "), nullptr);
  const auto lines = c.LinesIn(0x0000FF);
  ASSERT_FALSE(lines.empty());
  // 5 in a flat oscillator pane lands at 436 + 12 + (145 - 12) / 2 = 514.5, within one pixel.
  for (const auto& op : lines) EXPECT_NEAR(op.Y1, 436 + 12 + (145 - 12) / 2.0, 1);

  RecordedChart zero(800, 600);
  zero.window = c.window;
  zero.list.Add(PriceRecord(2, 1));
  // An indicator whose values are all 0 is left out entirely, caption and lines alike, without an
  // error.
  zero.list.Add(std::make_unique<FixedIndicator>(19, 0, 1, Fill(0, 1, [](int) { return 0.0f; })));
  zero.Draw();
  EXPECT_TRUE(zero.result.ErrorMessage.empty());
  EXPECT_EQ(zero.Surface().FindText("Volatility  "), nullptr);
  EXPECT_TRUE(zero.LinesIn(0x0000FF).empty());
}

TEST(ChartRenderer, NegativeShortfallEndsThePassWithItsMessage) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 20, 0.1f));
  c.list.Add(PriceRecord(2, 1));
  // The last constructor argument, -3, makes this oscillator fail with kOscTooLarge. The overlay
  // added after it lets the test check that later records are skipped.
  c.list.Add(std::make_unique<FixedIndicator>(15, 0, 1, Fill(0, 1, [](int) { return 50.0f; }), -3));
  c.list.Add(std::make_unique<FixedIndicator>(1, 0, 1, Fill(0, 1, [](int) { return 21.0f; })));
  c.Draw();
  EXPECT_EQ(c.result.ErrorMessage, texts::kOscTooLarge);
  ASSERT_EQ(c.errors.messages.size(), 1u);
  EXPECT_EQ(c.errors.messages[0], texts::kOscTooLarge);
  // The price pane stays; the deferred texts and later records are not drawn.
  EXPECT_FALSE(VerticalLines(c.Surface(), c.Layout().ScaleX, kBlack).empty());
  EXPECT_EQ(c.Surface().FindText("Ari MA  "), nullptr);
  EXPECT_TRUE(c.LinesIn(0x0000FF).empty());
}

TEST(ChartRenderer, ReferenceLineGreyDependsOnTheBackground) {
  // Black and light grey (192) backgrounds get a mid grey (128) reference line. Mid grey and white
  // get the light grey, so the line differs from its background.
  EXPECT_EQ(ReferenceLineGrey(kBlack), Rgb(128, 128, 128));
  EXPECT_EQ(ReferenceLineGrey(Rgb(192, 192, 192)), Rgb(128, 128, 128));
  EXPECT_EQ(ReferenceLineGrey(Rgb(128, 128, 128)), Rgb(192, 192, 192));
  EXPECT_EQ(ReferenceLineGrey(kWhite), Rgb(192, 192, 192));

  for (const auto& [background, grey] :
       {std::pair<std::int32_t, Colour>{0x000000, Rgb(128, 128, 128)},
        {0xFFFFFF, Rgb(192, 192, 192)}}) {
    RecordedChart c(800, 600);
    c.window = WindowOf(DailyBars(60, 2005, 1, 3, 20, 0.1f));
    // The fourth PriceRecord argument sets the background. The expected grey is then looked up as
    // a line colour.
    c.list.Add(PriceRecord(2, 1, 0, background));
    auto rsi = std::make_unique<FixedIndicator>(15, 0, 1,
                                                Fill(0, 1, [](int i) { return (i % 50) + 20.0f; }));
    rsi->NumLevels = 3;
    // Only the first NumLevels = 3 entries of Levels are used. The fourth value, 0, draws no line.
    rsi->Levels = {25, 50, 75, 0};
    c.list.Add(std::move(rsi));
    c.Draw();
    const auto lines = c.LinesIn(grey);
    ASSERT_EQ(lines.size(), 3u) << background;
    for (const auto& op : lines) {
      EXPECT_EQ(op.X1, 12);
      // Level lines span the value area from the left margin to one pixel before the scale.
      EXPECT_EQ(op.X2, c.Layout().ScaleX - 1);
    }
    // An RSI pane runs 0 to 100 whatever its values: level 50 sits mid-pane.
    EXPECT_NEAR(lines[1].Y1, 436 + 12 + (145 - 12) / 2.0, 1);
    // The level value is printed signed with surrounding spaces.
    EXPECT_NE(c.Surface().FindText(" +50 "), nullptr);
  }
}

TEST(ChartRenderer, StyleZeroBreaksOutsideTheRangeAndStyleSixAtZero) {
  const std::vector<PriceRec> bars = DailyBars(60, 2005, 1, 3, 20, 0.1f);
  RecordedChart c(800, 600);
  c.window = WindowOf(bars);
  c.list.Add(PriceRecord(2));
  // An overlay following the closes, one value far above the price range.
  c.list.Add(std::make_unique<FixedIndicator>(
      1, 0, 1, Fill(0, 1, [](int i) {
        // The overlay rises by 0.1 from 20 at slot 452. The single 1000 at slot 500 lies far
        // outside the price range.
        return i == 500 ? 1000.0f : 20.0f + 0.1f * static_cast<float>(i - 452);
      })));
  // Regression lines (style 6) with one value 0.
  c.list.Add(std::make_unique<FixedIndicator>(9, 6, 1, [](OscBuffer& b) {
    // Regression lines (style 6) are flat at 22 with a 0 at slot 505. Both records draw in
    // LineColors[0], blue, so one list holds both lines.
    for (int i = 1; i <= 511; ++i) b[static_cast<std::size_t>(i)][0] = i == 505 ? 0.0f : 22.0f;
  }));
  c.Draw();
  const int f = c.renderer->FirstSlot();
  const auto style0 = c.LinesIn(0x0000FF);  // LineColors[0] of both
  std::set<int> starts;
  for (const auto& op : style0) starts.insert(op.X1);
  // Style 0: no segment starts at slot 500; the one ending there is drawn.
  EXPECT_EQ(std::count_if(style0.begin(), style0.end(),
                          [&](const RecordedOp& op) {
                            // Y1 != Y2 leaves out the flat style-6 segment, which also starts at
                            // slot 500. Only a style-0 segment from 1000 down would be sloped.
                            return op.X1 == c.renderer->SlotX(500) && op.Y1 != op.Y2;
                          }),
            0);
  EXPECT_TRUE(starts.count(c.renderer->SlotX(499)));
  // Style 6: flat at 22 except that no segment starts at slot 505.
  int flat_from_505 = 0, flat_from_504 = 0;
  for (const auto& op : style0) {
    if (op.X1 == c.renderer->SlotX(505)) ++flat_from_505;
    if (op.X1 == c.renderer->SlotX(504)) ++flat_from_504;
  }
  // At slot 505 only the overlay starts a segment, so style 6 skips the start at its 0 value,
  // while the segment from 504 that ends at 505 is still drawn.
  EXPECT_EQ(flat_from_505, 1);  // the style 0 line only
  EXPECT_EQ(flat_from_504, 2);  // the style 0 line and the style 6 line both start there
  // FirstSlot is above 0 here, so these slot positions do not depend on the window starting at
  // slot 0.
  EXPECT_GT(f, 0);
}

TEST(ChartRenderer, TwoOverlaysStackTheirCaptionsUnderThePriceTitle) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 20, 0.1f));
  c.list.Add(PriceRecord(2));
  c.list.Add(std::make_unique<FixedIndicator>(1, 0, 1, Fill(0, 1, [](int) { return 22.0f; })));
  c.list.Add(std::make_unique<FixedIndicator>(2, 0, 1, Fill(0, 1, [](int) { return 23.0f; })));
  c.Draw();
  const RecordedOp* first = c.Surface().FindText("Ari MA  ");
  const RecordedOp* second = c.Surface().FindText("Exp MA  ");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each overlay caption takes its own line below the price title, 12 pixels apart: 24 for the
  // first and 36 for the second.
  EXPECT_EQ(first->Y1, 12 + 12);
  EXPECT_EQ(second->Y1, 12 + 24);
  // Each value text follows its caption, in the line's colour and the overlay picture.
  const RecordedOp* value = c.Surface().FindText(" 22 ");
  ASSERT_NE(value, nullptr);
  // "Ari MA  " is 8 characters at CharWidth 6, so its value text starts at 12 + 48 = 60.
  EXPECT_EQ(value->X1, 12 + 8 * 6);
  EXPECT_EQ(value->Y1, first->Y1);
  EXPECT_EQ(value->FontColour, 0x0000FFu);
}

TEST(ChartRenderer, SupportResistanceAddsTheLevelToTheCaption) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  c.list.Add(PriceRecord(2));
  c.list.Add(std::make_unique<FixedIndicator>(7, 10, 1, [](OscBuffer& b) {
    for (int i = 480; i <= 511; ++i) {
      // Column 2 switches from 1 to 2 at slot 500, and column 3 carries the level, 46 then 47.5.
      // The caption shows the last level, 47.5.
      b[static_cast<std::size_t>(i)][2] = i < 500 ? 1.0f : 2.0f;
      b[static_cast<std::size_t>(i)][3] = i < 500 ? 46.0f : 47.5f;
    }
  }));
  c.Draw();
  EXPECT_NE(c.Surface().FindText("Sup-Res  "), nullptr);
  const RecordedOp* value = c.Surface().FindText("Dn Res @  47.5 ");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->FontColour, 0x00FF00u);     // resistance colour, LineColors[1]
  // Only slots 480..499 have state 1, and 20 blue segments, one per slot, are expected for them.
  EXPECT_EQ(c.LinesIn(0x0000FF).size(), 20u);  // support segments of slots 480..499
}

TEST(ChartRenderer, VolumePaneStartsAtZeroWithLevelsInMillions) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  c.list.Add(PriceRecord(2, 1));
  auto volume = std::make_unique<FixedIndicator>(28, 9, 1, [](OscBuffer& b) {
    for (int i = 452; i <= 511; ++i) {
      // Volumes rise from 1.2 M by 25 000 a bar to 2.675 M at slot 511. Column 1 sets up or down
      // by the slot's parity.
      b[static_cast<std::size_t>(i)][0] = 1200000.0f + 25000.0f * static_cast<float>(i - 452);
      b[static_cast<std::size_t>(i)][1] = (i % 2) ? 1.0f : -1.0f;
    }
  });
  volume->NumLevels = 2;
  c.list.Add(std::move(volume));
  c.Draw();
  EXPECT_TRUE(c.result.ErrorMessage.empty()) << c.result.ErrorMessage;
  EXPECT_NE(c.Surface().FindText(" 1.5 Mil"), nullptr);
  // With NumLevels = 2 the levels are printed in millions with one decimal, 1.5 and 3.0, and the
  // scale starts at 0.
  EXPECT_NE(c.Surface().FindText(" 3.0 Mil"), nullptr);
  // Up bars in LineColors[0], down bars in LineColors[1], from the zero line (the pane bottom).
  const auto up = c.LinesIn(0x0000FF);
  const auto down = c.LinesIn(0x00FF00);
  EXPECT_FALSE(up.empty());
  EXPECT_FALSE(down.empty());
  // Volume bars rise from the zero line, which is the pane bottom, 436 + 145 = 581.
  EXPECT_EQ(up.front().Y1, 436 + 145);
}

TEST(ChartRenderer, SequentialSetupOfMinusNineRedrawsNineBars) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  c.list.Add(PriceRecord(2));
  c.list.Add(std::make_unique<FixedIndicator>(5, 0, 1, [](OscBuffer& b) {
    // Column 1 at -9 redraws nine bars ending at slot 505. Column 0 places a mark, and column 2
    // places a count number.
    b[505][1] = -9;
    b[505][0] = -1;  // buy signal mark under the low
    b[508][2] = 3;   // sell countdown 3 over the high
  }));
  c.Draw();
  const auto redrawn = c.LinesIn(0x0000FF);  // LineColors[0]
  ASSERT_EQ(redrawn.size(), 9u);
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(redrawn[static_cast<std::size_t>(k)].X1, c.renderer->SlotX(505 - k));
  const RecordedOp* arrow = c.Surface().FindText("\xE9");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Font.Face, "Wingdings");
  EXPECT_EQ(arrow->FontColour, 0x0000FFu);
  // Scaled by the pane's vertical ratio (0.53: 11 pixels became 6, too small to read), now held
  // at the 8-pixel minimum of chart text.
  EXPECT_EQ(arrow->Font.PixelHeight, kMinChartTextPixels);
  const RecordedOp* count = c.Surface().FindText("3");
  ASSERT_NE(count, nullptr);
  // The countdown number is drawn in LineColors[1], green, and the mark in LineColors[0], blue.
  EXPECT_EQ(count->FontColour, 0x00FF00u);
  EXPECT_NE(c.Surface().FindText("Ceequential "), nullptr);
}

TEST(ChartRenderer, RangeSetUpByKind) {
  struct Row {
    IndicatorKind kind;
    float lo, hi;
    long double want_min, want_max;
  };
  // The values alternate between lo and hi over slots 452..511. Each row gives the scale limits
  // the kind must end with, whatever range the values span.
  const Row rows[] = {
      {15, 30, 60, 0, 100},                         // RSI: 0 to 100
      {22, -70, -30, -100, 0},                      // Williams %R
      {23, -50, 60, -100, 100},                     // CCI at least -100..100
      {23, -150, 60, -150, 100}, {14, 2, 5, 0, 5},  // MACD widened to include 0
  };
  for (const auto& row : rows) {
    RecordedChart c(800, 600);
    c.window = WindowOf(DailyBars(60, 2005, 1, 3, 20, 0.1f));
    c.list.Add(PriceRecord(2, 1));
    c.list.Add(std::make_unique<FixedIndicator>(row.kind, 0, 1, [row](OscBuffer& b) {
      for (int i = 452; i <= 511; ++i)
        b[static_cast<std::size_t>(i)][0] = (i % 2) ? row.lo : row.hi;
    }));
    c.Draw();
    EXPECT_EQ(c.Scratch().ScaleMin.Value(), row.want_min) << int(row.kind);
    EXPECT_EQ(c.Scratch().ScaleMax.Value(), row.want_max) << int(row.kind);
  }
}

}  // namespace
}  // namespace tickwise

namespace tickwise {
namespace {

using render_testing::DailyBars;
using render_testing::PriceRecord;
using render_testing::RecordedChart;
using render_testing::WindowOf;

// Near the oldest record: a window of one or two bars (the slot below the oldest holds the end
// mark, whose close may be left from an earlier, scrolled window).
TEST(ChartRenderer, OneOrTwoBarsGiveNoNegativeCountAndNoStaleChange) {
  for (int count : {1, 2}) {
    std::vector<PriceRec> bars = DailyBars(count, 2005, 1, 4, 10, 0.5f);
    RecordedChart c(800, 600);
    c.window = WindowOf(bars);
    // Slot 511 - count lies just below the oldest bar and holds the end mark. Its close of 99 must
    // not enter the change.
    c.window[static_cast<std::size_t>(511 - count)].Close = 99;  // stale, behind the end mark
    c.list.Add(PriceRecord(2));
    c.Draw();
    EXPECT_GE(c.Layout().VisibleBars, 0) << count;
    // With only one or two bars, neither the layout nor the record's DisplayCount may go below
    // zero.
    EXPECT_GE(c.list[0].DisplayCount, 0) << count;
    const std::string date = FormatShortDate(bars.back().Date, LocaleFormat{});
    if (count == 1) {
      // With a single bar there is no change, and the caption goes straight from the title to " on
      // ".
      EXPECT_NE(c.Surface().FindText("XYZ dly  on " + date + "  "), nullptr);
    } else {
      EXPECT_NE(c.Surface().FindText("XYZ dly  +0.50 on " + date + "  "), nullptr);
    }
    for (const std::string& text : c.Surface().Texts())
      EXPECT_EQ(text.find("-89"), std::string::npos) << text;
  }
}

TEST(ChartRenderer, APassWithoutBarsReportsAZeroLayout) {
  RecordedChart c(800, 600);
  c.list.Add(PriceRecord(2));
  c.Draw();
  // Without bars the layout still reports zeros rather than values left from setup.
  EXPECT_EQ(c.result.Bitmap, nullptr);
  EXPECT_EQ(c.Layout().BarSpacing, 0);
  EXPECT_EQ(c.Layout().VisibleBars, 0);
}

}  // namespace
}  // namespace tickwise
