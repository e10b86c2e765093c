// Faults of the original drawing that the renderer mends: lines beyond their pane, crowded date
// labels, the labels of a flat scale, unreadable countdown numbers, and value texts measured in
// another font than they are drawn in. Each test failed before its mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "chart_test_support.h"

namespace tickwise {
namespace {

using render_testing::DailyBars;
using render_testing::Fill;
using render_testing::FixedIndicator;
using render_testing::PriceRecord;
using render_testing::RecordedChart;
using render_testing::WindowOf;
using Type = RecordedOp::Type;

constexpr Colour kBand = 0x00FFFF;  // FixedIndicator's BandColor
constexpr Colour kLine0 = 0x0000FF;

// At 800 x 600 (m = 6) the shared height is 582: the price pane of code 1 spans rows 0..436
// (its lowest value lands on row 436) and the oscillator pane of code 4 rows 436..581.
TEST(ChartMends, OverlaysAndOscillatorsAreClippedToTheirPane) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(120, 2005, 1, 3, 50, 0.1f));
  c.list.Add(PriceRecord(2, 1));
  // A band far wider than the prices: its lower line runs through the oscillator pane.
  auto band_indicator = std::make_unique<FixedIndicator>(12, 7, 2, [](OscBuffer& b) {
    for (int i = 1; i <= 511; ++i) {
      b[static_cast<std::size_t>(i)][0] = 100;
      b[static_cast<std::size_t>(i)][1] = 20;
    }
  });
  band_indicator->Pane = 1;  // overlays share the price pane's code
  c.list.Add(std::move(band_indicator));
  // An oscillator whose values leave its fixed 0..100 range upward, into the price pane.
  auto rsi = std::make_unique<FixedIndicator>(
      15, 0, 1, Fill(0, 1, [](int i) { return i % 2 ? 150.0f : 50.0f; }));
  c.list.Add(std::move(rsi));
  c.Draw();
  ASSERT_TRUE(c.result.ErrorMessage.empty()) << c.result.ErrorMessage;

  const PixelRect price_pane{0, 0, 800, 437};
  const PixelRect osc_pane{0, 436, 800, 436 + 145 + 1};
  const auto band = c.LinesIn(kBand);
  ASSERT_FALSE(band.empty());
  bool crosses = false;
  for (const auto& op : band) {
    EXPECT_EQ(op.Clip, price_pane);
    crosses = crosses || std::max(op.Y1, op.Y2) > 437;
  }
  EXPECT_TRUE(crosses);  // the line itself runs past the pane: the clip keeps it inside

  const auto osc = c.LinesIn(kLine0);
  ASSERT_FALSE(osc.empty());
  for (const auto& op : osc) EXPECT_EQ(op.Clip, osc_pane);

  // The price pane, the date axis and the deferred texts are drawn without a clip.
  for (const auto& op : c.Surface().OpsOf(Type::Text)) EXPECT_FALSE(op.Clip.has_value());
  for (const auto& op : c.LinesIn(kBlack)) EXPECT_FALSE(op.Clip.has_value());
}

TEST(ChartMends, RecordedPixelsOutsideTheClipAreNotSet) {
  RecordingSurface s(100, 100);
  s.SetClipRect(PixelRect{10, 10, 20, 20});
  s.SetPixel(5, 5, kBlack);
  s.SetPixel(19, 19, kBlack);
  s.SetClipRect(std::nullopt);
  s.SetPixel(50, 50, kBlack);
  EXPECT_EQ(s.GetPixel(5, 5), kWhite);
  EXPECT_EQ(s.GetPixel(19, 19), kBlack);
  EXPECT_EQ(s.GetPixel(50, 50), kBlack);
}

// Text ops of the date axis, left to right.
std::vector<RecordedOp> DateLabels(RecordedChart& c) {
  std::vector<RecordedOp> out;
  for (const auto& op : c.Surface().OpsOf(Type::Text))
    if (op.Y1 == c.Layout().DateLabelY) out.push_back(op);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.X1 < b.X1; });
  return out;
}

TEST(ChartMends, DateLabelsOfALongMonthlyChartNeverOverlapNorTouch) {
  // 30 years of months. A line chart has 2 pixels a bar: a year is 24 pixels, as wide as
  // "2013" on the recording surface, so the years ran together ("20132014..."). With 3 pixels a
  // bar (HLC) there is room for every year.
  struct Row {
    std::uint8_t chart_type;
    bool some_left_out;
  };
  for (const Row row : {Row{0, true}, Row{2, false}}) {
    SCOPED_TRACE(static_cast<int>(row.chart_type));
    RecordedChart c(800, 600);
    c.window = WindowOf(DailyBars(360, 1990, 1, 15, 20, 0.05f, 30));
    c.list.Add(PriceRecord(row.chart_type, 0, 2));
    c.Draw();
    const auto labels = DateLabels(c);
    ASSERT_GE(labels.size(), 5u);
    const int space = 6;  // the width of " " in the 11-pixel font
    for (std::size_t k = 1; k < labels.size(); ++k) {
      const auto& before = labels[k - 1];
      const int width = static_cast<int>(before.Text.size()) * (before.Font.PixelHeight / 2 + 1);
      EXPECT_GE(labels[k].X1, before.X1 + width + space) << before.Text << " " << labels[k].Text;
    }
    // Every new year keeps its grid line, drawn or not.
    const auto grid = c.Scratch().DateLabelX;
    const auto lines = std::count_if(grid.begin(), grid.end(), [](auto x) { return x > 0; });
    if (row.some_left_out)
      EXPECT_GT(static_cast<std::size_t>(lines), labels.size());
    else
      EXPECT_EQ(static_cast<std::size_t>(lines), labels.size());
  }
}

TEST(ChartMends, AFlatSeriesGetsDistinctScaleLabels) {
  // Closes all 10.00: the grid step is 0.0001, finer than the labels' 0.001, so the three grid
  // values all read " 10.000". The range is widened by the labels' step instead.
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(30, 2005, 1, 3, 10, 0));
  c.list.Add(PriceRecord(0));
  c.Draw();
  ASSERT_TRUE(c.result.ErrorMessage.empty()) << c.result.ErrorMessage;
  std::vector<std::string> labels;
  for (const auto& op : c.Surface().OpsOf(Type::Text))
    if (op.X1 == c.Layout().ScaleX + c.Scratch().TickLen && op.Brush == BrushStyle::Clear)
      labels.push_back(op.Text);
  EXPECT_EQ(labels, (std::vector<std::string>{" 9.999", " 10.000", " 10.001"}));
  EXPECT_NEAR(static_cast<double>(c.Scratch().GridStep.Value()), 0.001, 1e-9);
}

TEST(ChartMends, CountdownTextIsAtLeastEightPixelsHigh) {
  // The marks are drawn under the pane mapping: at 800 x 600 an 11-pixel font scaled by the
  // pane's ratio came out 6 (whole chart), 4 (three quarters) or 3 (half) pixels high.
  for (std::uint8_t pane : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(pane));
    RecordedChart c(800, 600);
    c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
    c.list.Add(PriceRecord(2, pane));
    for (IndicatorKind kind : {IndicatorKind{5}, IndicatorKind{6}}) {
      auto marks = std::make_unique<FixedIndicator>(kind, 0, 1, [](OscBuffer& b) {
        b[500][0] = 1;    // sell signal over the high
        b[503][0] = -1;   // buy signal under the low
        b[506][2] = 7;    // sell countdown
        b[509][2] = -12;  // buy countdown
      });
      marks->Pane = pane;
      c.list.Add(std::move(marks));
    }
    c.Draw();
    int marks_seen = 0;
    for (const auto& op : c.Surface().OpsOf(Type::Text)) {
      if (op.Text != "\xEA" && op.Text != "\xE9" && op.Text != "7" && op.Text != "12") continue;
      ++marks_seen;
      EXPECT_GE(op.Font.PixelHeight, kMinChartTextPixels) << op.Text;
      // Measured in the font it is drawn in: centred on its bar.
      const int width = static_cast<int>(op.Text.size()) * (op.Font.PixelHeight / 2 + 1);
      const int slots[] = {500, 503, 506, 509};
      const bool centred = std::any_of(std::begin(slots), std::end(slots), [&](int slot) {
        return op.X1 == c.renderer->SlotX(slot) - width / 2;
      });
      EXPECT_TRUE(centred) << op.Text;
    }
    EXPECT_EQ(marks_seen, 8);
  }
}

TEST(ChartMends, ValueTextsAreMeasuredInTheFontTheyAreDrawnIn) {
  // A chart lower than 0.4 x the screen height draws its texts in 9-pixel "Small Fonts"
  // (5 pixels a character); the value text after "Ari MA  " was placed by the chart window's
  // 11-pixel font (6 a character), leaving a gap of eight pixels.
  RecordedChart c(800, 400);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  c.list.Add(PriceRecord(2));
  c.list.Add(std::make_unique<FixedIndicator>(1, 0, 1, Fill(0, 1, [](int) { return 45.0f; })));
  c.Draw();
  ASSERT_EQ(c.Scratch().FontSize, 7);
  const RecordedOp* caption = c.Surface().FindText("Ari MA  ");
  ASSERT_NE(caption, nullptr);
  const std::vector<RecordedOp> texts = c.Surface().OpsOf(Type::Text);
  const RecordedOp* value = nullptr;
  for (const auto& op : texts)
    if (op.Y1 == caption->Y1 && op.X1 > caption->X1) value = &op;
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Font.Face, "Small Fonts");
  EXPECT_EQ(value->X1, 12 + 8 * 5);
}

}  // namespace
}  // namespace tickwise
