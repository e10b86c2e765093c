// One full chart drawing on the Qt surface (800 x 600, 511 bars, candles, three overlays and
// three indicator panes), and the GIF file of that image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "core/image/colour_reduction.h"
#include "core/image/gif_writer.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "platform/qt_surface.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

void EnsureGuiApplication() {
  static std::unique_ptr<QGuiApplication> app = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tickwise_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

struct BenchChart {
  PriceWindow window{};
  TPlotRecList list;

  BenchChart() {
    const auto bars = samples::GenerateSeries(3, 511, 40000, 50);
    for (int k = 0; k < 511; ++k)
      window[static_cast<std::size_t>(1 + k)] = bars[static_cast<std::size_t>(k)];
    const TPlotRecList settings = FactorySettings();
    auto price = std::make_unique<TOscObj>();
    price->CopyFrom(settings[0]);
    price->SetDataFormat(5);
    price->SetStyle(4);
    price->SetPane(2);
    list.Add(std::move(price));
    const std::pair<IndicatorKind, std::uint8_t> kinds[] = {{1, 2},  {2, 2},  {12, 2},
                                                            {13, 8}, {20, 7}, {21, 6}};
    for (const auto& [kind, pane] : kinds) {
      auto indicator = CreateIndicator(kind);
      indicator->CopyFrom(settings[kind]);
      indicator->SetPane(pane);
      list.Add(std::move(indicator));
    }
  }

  std::unique_ptr<IDrawSurface> Draw() {
    TBmpChartObj chart;
    chart.SetWidth(800);
    chart.SetHeight(600);
    chart.Title = "BENCH";
    chart.PlotList = &list;
    chart.Prices = &window;
    chart.MakeBitmap = [](int w, int h) {
      return std::make_unique<platform::QtImageSurface>(w, h);
    };
    chart.DrawChart();
    return std::move(chart.Bitmap);
  }
};

void BM_DrawChart800x600(benchmark::State& state) {
  EnsureGuiApplication();
  BenchChart chart;
  for (auto _ : state) {
    auto bitmap = chart.Draw();
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_DrawChart800x600)->Unit(benchmark::kMillisecond);

void BM_GifOfChart800x600(benchmark::State& state) {
  EnsureGuiApplication();
  BenchChart chart;
  auto bitmap = chart.Draw();
  const QImage image = static_cast<platform::QtImageSurface&>(*bitmap).Image();
  for (auto _ : state) {
    const IndexedImage indexed = ReduceTo256Colours(platform::ToRgbImage(image));
    auto bytes = EncodeGif(indexed);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_GifOfChart800x600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwise
