// The operations of a chart window on its document: built through OpenChart from ASCII files
// the tests write, rendered on recording surfaces.
#include <gtest/gtest.h>

#include "core/chartwin/chart_document.h"
#include "core/common/day_number.h"
#include "core/common/texts.h"
#include "core/render/recording_surface.h"
#include "core/settings/settings_files.h"
#include "core/shell/app_state.h"
#include "samplegen/sample_data.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

// These are entry numbers in the indicator list used by AddIndicator, not record kinds. The tests
// below show each kind as the entry plus one: MACD entry 13 becomes kind 14, TRIX 17 becomes 18,
// CCI 22 becomes 23, RSI 14 becomes 15 and the exponential moving average 1 becomes 2.
constexpr int kListMacd = 13, kListTrix = 17, kListCci = 22, kListRsi = 14;
constexpr int kListExpMovAvg = 1, kListKombo = 5;

class ChartDocumentOpsTest : public ::testing::Test {
 protected:
  std::string Series(const std::string& name, int count, int numbers = 5) {
    const auto bars = samples::GenerateSeries(11, count, EncodeDate(2004, 1, 5), 40.0);
    samples::AsciiStyle style;
    // numbers sets how many numbers each generated line carries; with 1 the chart later refuses
    // indicators needing high, low and close.
    style.numbers = numbers;
    const std::string path = data_.File(name);
    samples::WriteAsciiFile(path, bars, style);
    return path;
  }
  // The default request {0, 1} is the price record, kind 0, in pane 1. Files are named by bar
  // count, so two Opens with the same count write the same file.
  std::unique_ptr<ChartDocument> Open(int count, std::vector<IndicatorRequest> requests = {{0, 1}},
                                      int numbers = 5) {
    OpenChartArgs args;
    args.first_name = Series("S" + std::to_string(count) + ".csv", count, numbers);
    args.requests = std::move(requests);
    LocaleFormat locale;
    locale.ShortDatePattern = "yyyy-MM-dd";
    return OpenChart(app_, args, messages_, locale);
  }
  RenderTarget Target(int width = 800, int height = 600) {
    RenderTarget target;
    target.client_width = width;
    target.client_height = height;
    target.locale.ShortDatePattern = "yyyy-MM-dd";
    // Each bitmap the chart asks for is a RecordingSurface, so tests can inspect the drawing
    // operations it received.
    target.make_bitmap = [](int w, int h) { return std::make_unique<RecordingSurface>(w, h); };
    return target;
  }
  static std::vector<std::pair<int, int>> KindsAndPanes(const ChartDocument& chart) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < chart.PlotList().Count(); ++i)
      out.emplace_back(chart.PlotList()[i].Kind, chart.PlotList()[i].Pane);
    return out;
  }

  TempDir home_, data_;
  RecordingMessageSink messages_;
  // Members are constructed in declaration order; app_ uses home_'s path and messages_, so it must
  // stay declared after both.
  AppState app_{home_.path(), messages_};
};

using Panes = std::vector<std::pair<int, int>>;

TEST_F(ChartDocumentOpsTest, ActivationTakesTheSharedStepAndSetsTracking) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  // Before any render there is no bar to read, so the caption stays the title.
  chart->ShowValues(100);  // no render yet: no read-out, the title
  EXPECT_EQ(chart->Caption(), chart->Title());
  chart->Activate(20, ChartMode::ReadValues);
  EXPECT_EQ(chart->ScrollStep(), 20);
  EXPECT_TRUE(chart->Tracking());
  // The title is the file name without its extension.
  EXPECT_EQ(chart->Caption(), "S300");
  chart->Activate(5, ChartMode::TrendLine);
  EXPECT_FALSE(chart->Tracking());
  EXPECT_EQ(chart->ScrollStep(), 5);
}

TEST_F(ChartDocumentOpsTest, ScrollingMovesTheOffsetAndReloadsThePriceWindow) {
  auto chart = Open(1000);
  ASSERT_TRUE(chart);
  chart->Activate(5, ChartMode::None);
  // Index 511 of the price window holds the newest loaded bar while the offset is 1.
  const double newest = chart->Prices()[511].Date;
  EXPECT_TRUE(chart->ScrollBack().render);  // the wheel down
  EXPECT_EQ(chart->BarOffset(), 6);
  // Scrolling back reloads the window, so the same slot now holds an older date.
  EXPECT_LT(chart->Prices()[511].Date, newest);
  EXPECT_TRUE(chart->ScrollBack(true).render);  // Shift on the left arrow
  EXPECT_EQ(chart->BarOffset(), 900);
  EXPECT_FALSE(chart->ScrollBack().render);  // 905 is not below 900
  EXPECT_EQ(chart->BarOffset(), 900);
  EXPECT_TRUE(chart->ScrollForward().render);
  EXPECT_EQ(chart->BarOffset(), 895);
  EXPECT_TRUE(chart->ScrollForward(true).render);
  // A shifted forward scroll returns to offset 1, and the window again ends at the newest bar.
  EXPECT_EQ(chart->BarOffset(), 1);
  EXPECT_EQ(chart->Prices()[511].Date, newest);
  EXPECT_FALSE(chart->ScrollForward().render);
}

TEST_F(ChartDocumentOpsTest, AShortSeriesDoesNotScrollBack) {
  auto chart = Open(80);
  ASSERT_TRUE(chart);
  // With only 80 bars, no scroll in either direction changes the offset, so nothing needs a
  // render.
  EXPECT_FALSE(chart->ScrollBack().render);
  EXPECT_FALSE(chart->ScrollBack(true).render);
  EXPECT_FALSE(chart->ScrollForward().render);
  EXPECT_EQ(chart->BarOffset(), 1);
}

TEST_F(ChartDocumentOpsTest, TheChosenStepIsSharedWithChartsActivatedLater) {
  auto first = Open(300);
  auto second = Open(400);
  ASSERT_TRUE(first && second);
  // The chosen step is written both to the chart and to the shared default passed by reference.
  first->ChooseScrollStep(4, app_.DefaultScrollStep);  // "Move by = 20 bars."
  EXPECT_EQ(first->ScrollStep(), 20);
  EXPECT_EQ(app_.DefaultScrollStep, 20);
  second->Activate(app_.DefaultScrollStep, ChartMode::None);
  second->ScrollBack();
  // The second chart was activated with the shared step of 20, so one scroll back moves from
  // offset 1 to 21.
  EXPECT_EQ(second->BarOffset(), 21);
  first->ChooseScrollStep(6, app_.DefaultScrollStep);  // no such item
  EXPECT_EQ(app_.DefaultScrollStep, 20);
}

TEST_F(ChartDocumentOpsTest, ExpandAndCompressStayWithinTheThreeLevels) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  // Zoom runs from 1 to 3; a step beyond either end returns no render and leaves the zoom as it
  // is.
  EXPECT_FALSE(chart->Click(ChartMode::Compress).render);  // at level 1
  EXPECT_TRUE(chart->Click(ChartMode::Expand).render);
  EXPECT_TRUE(chart->Expand().render);
  EXPECT_EQ(chart->Zoom(), 3);
  EXPECT_EQ(chart->PlotList()[0].Zoom, 3);  // one source of truth: the price record
  EXPECT_FALSE(chart->Expand().render);
  EXPECT_TRUE(chart->Compress().render);
  EXPECT_EQ(chart->Zoom(), 2);
}

TEST_F(ChartDocumentOpsTest, DroppingOscillatorsFollowsThePaneRules) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  const int h = 600;
  // MACD near the bottom of a chart without oscillators: pane 4, the price pane 1.
  EXPECT_TRUE(chart->AddIndicator(kListMacd, 100, 590, h).render);
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 1}, {14, 4}}));
  // With a single oscillator the price pane stays 1 and volume is switched off.
  EXPECT_EQ(chart->PricePane(), 1);
  EXPECT_FALSE(chart->PlotList()[0].ShowVolume);
  // TRIX in the top half: pane 5.
  chart->AddIndicator(kListTrix, 100, 100, h);
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 2}, {14, 4}, {18, 5}}));
  // CCI on the bottom quarter replaces the pane-4 oscillator.
  chart->AddIndicator(kListCci, 100, 500, h);
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 2}, {18, 5}, {23, 4}}));
  // A third in the top half: three panes.
  chart->AddIndicator(kListRsi, 100, 100, h);
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 2}, {18, 7}, {23, 6}, {15, 8}}));
  // A drop at 0.9 H replaces the pane-6 oscillator; the others go to 8 and 7 in list order.
  chart->AddIndicator(kListMacd, 100, 540, h);
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 2}, {15, 8}, {18, 7}, {14, 6}}));
  // None of these drops is refused, so no message was sent.
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(ChartDocumentOpsTest, AnOverlayDropKeepsTheOscillatorsPane) {
  auto chart = Open(300, {{0, 1}, {14, 4}});
  ASSERT_TRUE(chart);
  chart->AddIndicator(kListExpMovAvg, 100, 100, 600);
  // The overlay joins the price record in pane 1, and the oscillator keeps pane 4.
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 1}, {14, 4}, {2, 1}}));
  // Without oscillators an overlay shares the price pane and nothing else changes.
  auto plain = Open(310);
  ASSERT_TRUE(plain);
  const int price_pane = plain->PricePane();
  plain->AddIndicator(kListExpMovAvg, 100, 100, 600);
  EXPECT_EQ(KindsAndPanes(*plain), (Panes{{0, price_pane}, {2, price_pane}}));
}

TEST_F(ChartDocumentOpsTest, ADropCopiesTheSettingsFileAsItIsNow) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  TPlotRecList settings = FactorySettings();
  // Kind 14 is MACD, so the record changed here is the one the drop below copies.
  settings[14].Params[0] = 7;
  settings[14].LineColors[0] = 0x123456;
  SaveSettingsFile(settings, chart->SettingsFile());
  chart->AddIndicator(kListMacd, 100, 590, 600);
  ASSERT_EQ(chart->PlotList().Count(), 2u);
  EXPECT_EQ(chart->PlotList()[1].Params[0], 7.0f);
  EXPECT_EQ(chart->PlotList()[1].LineColors[0], 0x123456);
  // The copy is made at the moment of the drop, so it reflects the file as just saved, with
  // parameter 7 and colour 0x123456.
  EXPECT_EQ(chart->PlotList()[1].Format, dfOHLCV);
}

TEST_F(ChartDocumentOpsTest, ASeriesWithoutHighLowCloseRefusesSomeDrops) {
  // A series written with one number per line has no high, low or close.
  auto chart = Open(300, {{0, 1}}, 1);
  ASSERT_TRUE(chart);
  EXPECT_FALSE(chart->AddIndicator(kListKombo, 100, 590, 600).render);
  EXPECT_FALSE(chart->AddIndicator(kListCci, 100, 590, 600).render);
  ASSERT_EQ(messages_.messages.size(), 2u);
  // Each refused drop sends the same message, and no record is added.
  EXPECT_EQ(messages_.messages[0], texts::kNeedsHighLowClose);
  EXPECT_EQ(chart->PlotList().Count(), 1u);
  EXPECT_TRUE(chart->AddIndicator(kListMacd, 100, 590, 600).render);
  // There are only 30 entries, numbered up to 29, so 30 is refused and the count stays 2.
  EXPECT_FALSE(chart->AddIndicator(30, 100, 590, 600).render);  // no such entry
  EXPECT_EQ(chart->PlotList().Count(), 2u);
}

TEST_F(ChartDocumentOpsTest, RemoveIndicatorsKeepsThePriceRecord) {
  auto chart = Open(300, {{0, 2}, {1, 2}, {14, 5}, {18, 4}});
  ASSERT_TRUE(chart);
  chart->ShowValues(1);
  // Only the price record survives the removal.
  EXPECT_TRUE(chart->Click(ChartMode::RemoveIndicators).render);
  EXPECT_EQ(KindsAndPanes(*chart), (Panes{{0, 0}}));  // the oscillators switched volume off
  // The read-out from ShowValues is cleared back to the title.
  EXPECT_EQ(chart->Caption(), chart->Title());
}

TEST_F(ChartDocumentOpsTest, ReadValuesTracksACrossHairAndShowsTheBar) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  ASSERT_TRUE(chart->RenderChart(Target()));
  const int spacing = chart->BarSpacing();
  ASSERT_GT(spacing, 0);
  // Without a button press the chart is not tracking, so a move needs no repaint.
  EXPECT_FALSE(chart->MouseMove(ChartMode::ReadValues, 100, 100, true).repaint);  // no tracking
  chart->LeftButtonDown(ChartMode::ReadValues, 100, 100);
  EXPECT_TRUE(chart->MouseMove(ChartMode::ReadValues, 100, 120, true).repaint);
  // The caption must equal the read-out of the bar that ValueSlot finds at x = 100, given the
  // spacing, the visible bars and the prices.
  const auto slot = ValueSlot(100, spacing, chart->VisibleBars(), chart->Prices());
  ASSERT_TRUE(slot);
  EXPECT_EQ(chart->Caption(),
            ValuesCaption(chart->Prices()[static_cast<std::size_t>(*slot)], chart->Locale()));
  EXPECT_EQ(chart->Caption().rfind("20", 0), 0u);  // the yyyy-MM-dd date first
  const auto overlay = chart->Overlay();
  ASSERT_EQ(overlay.size(), 2u);
  // The cross-hair is two XOR lines: one vertical at the pointer's x down to the price pane's
  // bottom, one horizontal at its y across to the price pane's right edge.
  EXPECT_EQ(overlay[0].line, (Segment{100, 0, 100, chart->PriceBottom()}));
  EXPECT_EQ(overlay[1].line, (Segment{0, 120, chart->PriceRight(), 120}));
  EXPECT_EQ(overlay[0].mode, PenMode::Xor);
  // The arrow keys move it by a bar or a pixel and the pointer with it.
  const ChartResponse key =
      chart->ReadValuesKey(ChartMode::ReadValues, ChartDocument::ArrowKey::Right);
  ASSERT_TRUE(key.move_pointer);
  // Right moves the cross-hair by one bar spacing, and the response asks for the pointer to move
  // with it.
  EXPECT_EQ(*key.move_pointer, (ClientPoint{100 + spacing, 120}));
  chart->ReadValuesKey(ChartMode::ReadValues, ChartDocument::ArrowKey::Up);
  // Up moves the cross-hair by one pixel, from y = 120 to 119.
  EXPECT_EQ(chart->CrossHair(), (ClientPoint{100 + spacing, 119}));
  chart->LeftButtonUp(ChartMode::ReadValues, 100, 120, false);
  EXPECT_FALSE(chart->Tracking());
  // Far left of the bars: the title. A render clears the cross-hair.
  chart->ShowValues(chart->PriceRight() + 1000);
  EXPECT_EQ(chart->Caption(), chart->Title());
  chart->RenderChart(Target());
  EXPECT_TRUE(chart->Overlay().empty());
}

TEST_F(ChartDocumentOpsTest, FiguresGoIntoTheBitmapAndVanishAtTheNextRender) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  ASSERT_TRUE(chart->RenderChart(Target()));
  auto& bitmap = static_cast<RecordingSurface&>(*chart->Bitmap());
  const std::size_t drawn = bitmap.Ops().size();
  // While the button is held, the line being drawn shows only in the overlay; release draws it
  // into the bitmap as one operation in kFigureColour.
  chart->LeftButtonDown(ChartMode::ChannelLine, 100, 200);
  chart->MouseMove(ChartMode::ChannelLine, 200, 150, true);
  EXPECT_EQ(chart->Overlay().size(), 1u);
  EXPECT_TRUE(chart->LeftButtonUp(ChartMode::ChannelLine, 300, 100, false).repaint);
  EXPECT_EQ(bitmap.Ops().size(), drawn + 1);
  EXPECT_EQ(bitmap.Ops().back().PenColour, kFigureColour);
  // After one channel line the tools wait for its parallel.
  EXPECT_TRUE(chart->Tools().ParallelPending());
  // Scrolling renders again: a new bitmap, no parallel awaited.
  chart->ShowFromOffset(10);
  chart->RenderChart(Target());
  EXPECT_FALSE(chart->Tools().ParallelPending());
  const auto& fresh = static_cast<RecordingSurface&>(*chart->Bitmap());
  // The fresh bitmap holds no line in the figure colour, since figures are never redrawn from
  // data.
  for (const auto& op : fresh.OpsOf(RecordedOp::Type::Line)) EXPECT_NE(op.PenColour, kFigureColour);
}

TEST_F(ChartDocumentOpsTest, AFibonacciReleasesItsModeAndNeedsDrawnBars) {
  auto chart = Open(300);
  ASSERT_TRUE(chart);
  // Before any render the spacing is 0: no figure, no crash, the mode ends.
  chart->LeftButtonDown(ChartMode::Fibonacci, 100, 300);
  // With spacing 0 no figure can be placed, but the mode is still released.
  chart->LeftButtonDown(ChartMode::Fibonacci, 300, 100);
  ChartResponse up = chart->LeftButtonUp(ChartMode::Fibonacci, 300, 100, false);
  EXPECT_TRUE(up.release_mode);
  ASSERT_TRUE(chart->RenderChart(Target()));
  chart->LeftButtonDown(ChartMode::Fibonacci, 100, 300);
  chart->LeftButtonUp(ChartMode::Fibonacci, 100, 300, false);
  chart->LeftButtonDown(ChartMode::Fibonacci, 300, 100);
  up = chart->LeftButtonUp(ChartMode::Fibonacci, 300, 100, false);
  EXPECT_TRUE(up.release_mode);
  EXPECT_TRUE(up.repaint);
  const auto& bitmap = static_cast<RecordingSurface&>(*chart->Bitmap());
  int inverted = 0;
  for (const auto& op : bitmap.OpsOf(RecordedOp::Type::Line))
    inverted += op.Mode == PenMode::Invert ? 1 : 0;
  // A completed figure draws five lines in Invert mode into the bitmap.
  EXPECT_EQ(inverted, 5);
}

// --- Near the oldest record ------------------------------------------------------------------

TEST_F(ChartDocumentOpsTest, TheFirstBarsAndTinySeriesNeverGiveNegativeCounts) {
  for (int count : {1, 2, 3, 150}) {
    auto chart = Open(count, {{0, 1}, {14, 4}});
    ASSERT_TRUE(chart) << count;
    // Scrolling to count - 1 shows the oldest bars; tiny series, which cannot scroll, stay at
    // offset 1.
    chart->ShowFromOffset(count > 3 ? count - 1 : 1);  // scrolled to the first bars
    chart->RenderChart(Target());
    // Series of 1 to 3 bars, shorter than the oscillator's lookback, must still give counts of at
    // least 0.
    EXPECT_GE(chart->VisibleBars(), 0) << count;
    // The display count the renderer hands to the records (an indicator's own computation may
    // shorten it further for its lookback).
    EXPECT_GE(chart->PlotList()[0].DisplayCount, 0) << count;
    chart->ShowValues(50);  // never a crash; a read-out only of a loaded bar
  }
}

}  // namespace
}  // namespace tickwise
