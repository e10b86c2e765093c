// Chart image export: the palette PNG of an 800 x 600 chart (511 bars, candles, three overlays,
// three indicator panes), in memory and as a file, its two steps, and the SVG drawing pass.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <memory>

#include "core/indicators/indicator_factory.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "platform/chart_image_writer.h"
#include "platform/memory_reuse.h"
#include "platform/qt_surface.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

void EnsureExportApplication() {
  if (QGuiApplication::instance()) return;
  platform::KeepImageBuffersForReuse();  // as tickwise-cli render does
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tickwise_bench";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // NOLINT: intentionally never destroyed
}

// The chart of the drawing benchmarks.
struct ExportChart {
  PriceWindow window{};
  TPlotRecList list;

  ExportChart() {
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

  std::unique_ptr<IDrawSurface> Draw(const BitmapFactory& make_bitmap) {
    ChartRenderInput input;
    input.ClientWidth = 800;
    input.ClientHeight = 600;
    input.Title = "BENCH";
    input.PlotList = &list;
    input.Prices = &window;
    input.MakeBitmap = make_bitmap;
    return TBmpChartObj(std::move(input)).DrawChart().Bitmap;
  }

  QImage Bitmap() {
    auto bitmap =
        Draw([](int w, int h) { return std::make_unique<platform::QtImageSurface>(w, h); });
    return static_cast<platform::QtImageSurface&>(*bitmap).Image().copy();
  }
};

// The bytes of the PNG file: each row reduced to the chart's colours and compressed at once.
void BM_PngOfChart800x600(benchmark::State& state) {
  EnsureExportApplication();
  ExportChart chart;
  const QImage image = chart.Bitmap();
  for (auto _ : state) {
    const QByteArray png = platform::EncodeChartPng(image);
    benchmark::DoNotOptimize(png.constData());
  }
  state.counters["bytes"] = static_cast<double>(platform::EncodeChartPng(image).size());
}
BENCHMARK(BM_PngOfChart800x600)->Unit(benchmark::kMillisecond);

// The reduction alone, and the earlier way in its second step: Qt's PNG writer over the indices.
void BM_PngStepsOfChart800x600(benchmark::State& state) {
  EnsureExportApplication();
  ExportChart chart;
  const QImage image = chart.Bitmap();
  const IndexedImage indexed = platform::ToIndexedImage(image);
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (step == 0) benchmark::DoNotOptimize(platform::ToIndexedImage(image).Indices.data());
    if (step == 1) benchmark::DoNotOptimize(platform::EncodeChartPng(image, indexed).constData());
  }
  state.SetLabel(step == 0 ? "reduce" : "Qt's png writer");
}
BENCHMARK(BM_PngStepsOfChart800x600)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The whole save: the PNG written through the safe replacement (temporary file, flush to disk,
// rename), so the figure includes the file system's own time.
void BM_PngFileOfChart800x600(benchmark::State& state) {
  EnsureExportApplication();
  ExportChart chart;
  const QImage image = chart.Bitmap();
  const std::string path = QDir::tempPath().toStdString() + "/tickwise-bench-chart.png";
  for (auto _ : state) {
    if (!platform::WriteChartImage(path, image)) state.SkipWithError("the PNG was not written");
  }
  QFile::remove(QString::fromStdString(path));
}
BENCHMARK(BM_PngFileOfChart800x600)->Unit(benchmark::kMillisecond);

// The SVG of the chart: the whole drawing pass on the vector surface.
void BM_SvgOfChart800x600(benchmark::State& state) {
  EnsureExportApplication();
  ExportChart chart;
  for (auto _ : state) {
    const QByteArray svg = platform::RenderChartSvg(
        [&chart](const BitmapFactory& make_surface) { return chart.Draw(make_surface); });
    benchmark::DoNotOptimize(svg.constData());
  }
}
BENCHMARK(BM_SvgOfChart800x600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwise
