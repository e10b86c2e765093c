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
#include "platform/memory_reuse.h"
#include "platform/qt_surface.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

// One application for the whole benchmark program (several files ask for it); it lives until
// the process ends.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  platform::KeepImageBuffersForReuse();  // as tickwise-cli render does
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tickwise_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // NOLINT: intentionally never destroyed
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

  std::unique_ptr<IDrawSurface> Draw(int width = 800, int height = 600) {
    ChartRenderInput input;
    input.ClientWidth = width;
    input.ClientHeight = height;
    input.Title = "BENCH";
    input.PlotList = &list;
    input.Prices = &window;
    input.MakeBitmap = [](int w, int h) {
      return std::make_unique<platform::QtImageSurface>(w, h);
    };
    return TBmpChartObj(std::move(input)).DrawChart().Bitmap;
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

// The GIF file's bytes as WriteChartImage makes them.
std::vector<std::uint8_t> GifOf(const QImage& image) {
  return EncodeArgbGif(image.width(), image.height(),
                       reinterpret_cast<const std::uint32_t*>(image.constBits()),
                       static_cast<std::ptrdiff_t>(image.bytesPerLine() / 4));
}

void BM_GifOfChart800x600(benchmark::State& state) {
  EnsureGuiApplication();
  BenchChart chart;
  auto bitmap = chart.Draw();
  const QImage image = static_cast<platform::QtImageSurface&>(*bitmap).Image();
  for (auto _ : state) {
    auto bytes = GifOf(image);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_GifOfChart800x600)->Unit(benchmark::kMillisecond);

void BM_DrawChart1920x1080(benchmark::State& state) {
  EnsureGuiApplication();
  BenchChart chart;
  for (auto _ : state) {
    auto bitmap = chart.Draw(1920, 1080);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_DrawChart1920x1080)->Unit(benchmark::kMillisecond);

// The GIF of a full-screen chart as the image writer makes it (reduction and LZW in one pass over
// the pixels); the two steps apart below.
void BM_GifOfChart1920x1080(benchmark::State& state) {
  EnsureGuiApplication();
  BenchChart chart;
  auto bitmap = chart.Draw(1920, 1080);
  const QImage image = static_cast<platform::QtImageSurface&>(*bitmap).Image();
  for (auto _ : state) {
    auto bytes = GifOf(image);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_GifOfChart1920x1080)->Unit(benchmark::kMillisecond);

void BM_GifStepsOfChart1920x1080(benchmark::State& state) {
  EnsureGuiApplication();
  BenchChart chart;
  auto bitmap = chart.Draw(1920, 1080);
  const QImage image = static_cast<platform::QtImageSurface&>(*bitmap).Image();
  const IndexedImage indexed = platform::ToIndexedImage(image);
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (step == 0) benchmark::DoNotOptimize(platform::ToIndexedImage(image).Indices.data());
    if (step == 1) benchmark::DoNotOptimize(EncodeGif(indexed).data());
  }
  state.SetLabel(step == 0 ? "reduce" : "lzw");
}
BENCHMARK(BM_GifStepsOfChart1920x1080)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwise
