// The classic and the modern look: the same layout and values, drawn differently.
#include <gtest/gtest.h>

#include <algorithm>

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

// One chart set-up drawn once per look; `oscillators` also picks the row of pane codes used in
// `Build`.
struct ChartCase {
  std::uint8_t chart_type;
  std::uint8_t interval;
  int oscillators;  // 0..3, each with the overlay of a band
  int width, height;
  std::int32_t zoom;
};

// Fills `c` with 400 daily bars, a price record, a two-line band and up to three oscillators, then
// draws. Calling it with the same case and a different look must give identical inputs, so the
// look is the only difference between the two charts.
RecordedChart& Build(RecordedChart& c, const ChartCase& k, ChartLook look) {
  c.window = WindowOf(DailyBars(400, 1995, 1, 3, 30, 0.07f, k.interval == 2 ? 30 : 1));
  // The price pane shrinks as oscillators are added: code 0 (the whole height) with none, 1 (top
  // 436 of 582) with one, and 2 (top 291) with two or three.
  const std::uint8_t price_pane = k.oscillators == 0 ? 0 : (k.oscillators == 1 ? 1 : 2);
  c.list.Add(PriceRecord(k.chart_type, price_pane, k.interval));
  c.list.Add(std::make_unique<FixedIndicator>(10, 7, 2, [](OscBuffer& b) {
    for (int i = 1; i <= 511; ++i) {
      b[static_cast<std::size_t>(i)][0] = 35 + 0.07f * static_cast<float>(i);
      b[static_cast<std::size_t>(i)][1] = 25 + 0.07f * static_cast<float>(i);
    }
  }));
  // Each row tiles the height below the price pane. With a height of 582, one oscillator takes
  // code 4 (436, 145). Two take codes 5 (291, 145) and 4. Three take codes 8, 7 and 6, at tops
  // 291, 388 and 484, each 97 high.
  static const std::uint8_t kPanes[4][3] = {{0, 0, 0}, {4, 0, 0}, {5, 4, 0}, {8, 7, 6}};
  for (int o = 0; o < k.oscillators; ++o) {
    // Oscillator kinds 13, 14 and 15; `(i * (o + 3)) % 17 - 8` keeps every value in -8..8, so each
    // pane has both signs.
    auto osc = std::make_unique<FixedIndicator>(
        static_cast<IndicatorKind>(13 + o), 0, 1,
        Fill(0, 1, [o](int i) { return static_cast<float>((i * (o + 3)) % 17) - 8.0f; }));
    osc->Pane = kPanes[k.oscillators][o];
    c.list.Add(std::move(osc));
  }
  c.input.Zoom = k.zoom;
  c.input.Look = look;
  c.Draw();
  return c;
}

TEST(ChartLook, LayoutAndValuesAreTheSameInBothLooks) {
  const ChartCase cases[] = {
      {0, 0, 0, 800, 600, 1},  {1, 1, 1, 800, 600, 2}, {2, 2, 2, 640, 480, 1},
      {3, 0, 3, 1024, 768, 3}, {4, 0, 1, 800, 380, 1}, {4, 2, 3, 300, 200, 2},
  };
  for (const ChartCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.chart_type) + " " + std::to_string(k.oscillators) + " " +
                 std::to_string(k.width) + "x" + std::to_string(k.height));
    RecordedChart classic(k.width, k.height), modern(k.width, k.height);
    Build(classic, k, ChartLook::Classic);
    Build(modern, k, ChartLook::Modern);
    ASSERT_TRUE(classic.result.ErrorMessage.empty()) << classic.result.ErrorMessage;
    EXPECT_EQ(classic.Layout(), modern.Layout());
    // The scratch values compared here come out of layout, not drawing, so they must not depend on
    // the look.
    const auto a = classic.Scratch(), b = modern.Scratch();
    EXPECT_EQ(a.DateLabelX, b.DateLabelX);
    EXPECT_EQ(a.PriceMin.Value(), b.PriceMin.Value());
    EXPECT_EQ(a.PriceMax.Value(), b.PriceMax.Value());
    EXPECT_EQ(a.FontSize, b.FontSize);
    // The same texts at the same places.
    std::vector<std::tuple<int, int, std::string>> texts_a, texts_b;
    for (const auto& op : classic.Surface().OpsOf(Type::Text))
      texts_a.emplace_back(op.X1, op.Y1, op.Text);
    for (const auto& op : modern.Surface().OpsOf(Type::Text))
      texts_b.emplace_back(op.X1, op.Y1, op.Text);
    EXPECT_EQ(texts_a, texts_b);
  }
}

TEST(ChartLook, ModernIsSmoothedOnALightGroundWithSeparatorsAndAFaintGrid) {
  const ChartCase k{2, 0, 2, 800, 600, 1};
  RecordedChart classic(800, 600), modern(800, 600);
  Build(classic, k, ChartLook::Classic);
  Build(modern, k, ChartLook::Modern);

  // Smoothing is all or nothing per look: every recorded op must match it, the ground and the text
  // included.
  for (const auto& op : classic.Surface().Ops()) EXPECT_FALSE(op.Antialiased);
  for (const auto& op : modern.Surface().Ops()) EXPECT_TRUE(op.Antialiased);

  const auto& ground = modern.Surface().Ops().front();
  EXPECT_EQ(ground.Kind, Type::Rectangle);
  EXPECT_EQ(ground.BrushColour, kModernBackground);
  EXPECT_EQ(classic.Surface().Ops().front().BrushColour, 0xC0C0C0u);  // the chart's own colour

  // Panes of codes 2, 5 and 4 in a shared height of 582: separators at the tops 291 and 436.
  std::vector<int> separators;
  for (const auto& op : modern.LinesIn(kModernSeparator)) {
    EXPECT_EQ(op.Y1, op.Y2);
    EXPECT_EQ(op.X1, 0);
    EXPECT_EQ(op.X2, 800);
    separators.push_back(op.Y1);
  }
  std::sort(separators.begin(), separators.end());
  EXPECT_EQ(separators, (std::vector<int>{291, 436}));

  // A faint line across the price pane at every price label; none in the classic look.
  const auto grid = modern.LinesIn(kModernGrid);
  std::size_t price_labels = 0;
  // Price labels are told apart from other text by their x (ScaleX + TickLen), their clear brush
  // and a y above 291, the bottom of the price pane.
  for (const auto& op : modern.Surface().OpsOf(Type::Text))
    if (op.X1 == modern.Layout().ScaleX + modern.Scratch().TickLen &&
        op.Brush == BrushStyle::Clear && op.Y1 < 291)
      ++price_labels;
  EXPECT_EQ(grid.size(), price_labels);
  for (const auto& op : grid) {
    // Grid lines start at x 12 and stop one pixel short of the scale.
    EXPECT_EQ(op.X1, 12);
    EXPECT_EQ(op.X2, modern.Layout().ScaleX - 1);
  }
  EXPECT_TRUE(classic.LinesIn(kModernGrid).empty());
  EXPECT_TRUE(classic.LinesIn(kModernSeparator).empty());
}

TEST(ChartLook, LightBarAndTextColoursBecomeDarkInTheModernLook) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  auto price = PriceRecord(2, 0, 0, 0x000000);
  // White bars and yellow text would be hard to see on the modern light ground. The test expects
  // every white bar line and every clear-brush text to come out in kModernDark instead.
  price->ChartColors = {0x000000, 0xFFFFFF, 0x000000, 0x00FFFF};  // white bars, yellow text
  c.list.Add(std::move(price));
  c.input.Look = ChartLook::Modern;
  c.Draw();
  EXPECT_FALSE(c.LinesIn(kModernDark).empty());
  EXPECT_TRUE(c.LinesIn(0xFFFFFF).empty());
  for (const auto& op : c.Surface().OpsOf(Type::Text))
    if (op.Brush == BrushStyle::Clear) {
      EXPECT_EQ(op.FontColour, kModernDark);
    }
}

TEST(ChartLook, LightLineColoursAreDarkenedKeepingTheirHue) {
  RecordedChart c(800, 600);
  c.window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  c.list.Add(PriceRecord(2));
  auto line = std::make_unique<FixedIndicator>(
      1, 0, 1, Fill(0, 1, [](int i) { return 45.0f + 0.1f * static_cast<float>(i - 460); }));
  line->LineColors = {0x00FFFF, 0x800000, 0};  // yellow, navy
  c.list.Add(std::move(line));
  c.input.Look = ChartLook::Modern;
  c.Draw();
  EXPECT_TRUE(c.LinesIn(0x00FFFF).empty());
  const Colour olive = Rgb(136, 136, 0);  // yellow (brightness 225) brought to 120
  EXPECT_FALSE(c.LinesIn(olive).empty());
}

TEST(ChartLook, ThePrinterPageGetsItsClipAndSmoothingBack) {
  // The page starts with smoothing off and its own clip. Drawing must smooth its ops but leave
  // both settings as they were.
  RecordingSurface page(4800, 3600, 600);
  page.SetAntialiasing(false);
  page.SetClipRect(PixelRect{1, 2, 3, 4});
  TPlotRecList list;
  list.Add(PriceRecord(2, 1));
  list.Add(std::make_unique<FixedIndicator>(13, 0, 1, Fill(0, 1, [](int i) { return i % 5; })));
  const PriceWindow window = WindowOf(DailyBars(60, 2005, 1, 3, 45, 0.1f));
  ChartRenderInput input;
  input.Printing = true;
  input.RefCanvas = &page;
  input.ClientWidth = 4800;
  input.ClientHeight = 3600;
  // With a preset bar count the printed chart does not fit bars to the 4800-pixel width.
  input.PresetVisibleBars = 50;
  input.PlotList = &list;
  input.Prices = &window;
  input.Look = ChartLook::Modern;
  TBmpChartObj(std::move(input)).DrawChart();
  ASSERT_FALSE(page.Ops().empty());
  EXPECT_TRUE(page.Ops().back().Antialiased);
  EXPECT_FALSE(page.Antialiasing());
  EXPECT_EQ(page.ClipRect(), (PixelRect{1, 2, 3, 4}));
  // On paper the ground stays white.
  EXPECT_EQ(page.Ops().front().BrushColour, kWhite);
}

TEST(ChartLook, NamesOfTheLooks) {
  EXPECT_EQ(ChartLookFromName("classic"), ChartLook::Classic);
  EXPECT_EQ(ChartLookFromName("modern"), ChartLook::Modern);
  // Lookup is case-sensitive: only the exact lower-case names match.
  EXPECT_EQ(ChartLookFromName("Modern"), std::nullopt);
  EXPECT_EQ(ChartLookName(ChartLook::Modern), "modern");
  EXPECT_EQ(ChartLookName(ChartLook{}), "classic");  // the default
}

}  // namespace
}  // namespace tickwise
