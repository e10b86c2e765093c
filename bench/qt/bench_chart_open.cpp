// Charts built end to end through the chart document, as a chart window and `tickwise-cli render`
// build them: ASCII file of 2,500 lines -> data file -> weekly bars -> settings -> drawing -> GIF.
// One chart at a time, and a batch of 500 files the way a user walks a symbol list.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/chartwin/chart_document.h"
#include "core/common/day_number.h"
#include "core/common/message_sink.h"
#include "core/image/colour_reduction.h"
#include "core/image/gif_writer.h"
#include "core/shell/app_state.h"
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

std::filesystem::path BenchDir() {
  auto dir = std::filesystem::temp_directory_path() / "tickwise-bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// The 500 source files of the batch (2,500 trading days each, a different series per file) and
// a list file naming them; written once and kept for scripts/bench.sh's run of tickwise-cli.
std::vector<std::string> BatchSources() {
  const auto folder = BenchDir() / "batch";
  std::filesystem::create_directories(folder);
  std::vector<std::string> paths;
  std::ofstream list(BenchDir() / "batch.lst");
  for (int k = 0; k < 500; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "SYM%03d.csv", k);
    const std::string path = (folder / name).string();
    if (!std::filesystem::exists(path)) {
      samples::AsciiStyle style;
      style.heading = "Date,Open,High,Low,Close,Volume";
      samples::WriteAsciiFile(
          path, samples::GenerateSeries(100 + k, 2500, EncodeDate(2015, 1, 5), 20.0 + k % 80),
          style);
    }
    list << path << "\n";
    paths.push_back(path);
  }
  return paths;
}

// Candles with three overlays (two averages, Bollinger bands) and three indicator panes.
const std::vector<IndicatorRequest> kRequests = {{0, 2},  {1, 2},  {2, 2}, {12, 2},
                                                 {15, 8}, {14, 7}, {17, 6}};

class ChartRun {
 public:
  ChartRun() : home_((BenchDir() / "home").string()), app_(home_, messages_) {
    target_.client_width = 800;
    target_.client_height = 600;
    target_.make_bitmap = [](int w, int h) {
      return std::make_unique<platform::QtImageSurface>(w, h);
    };
  }

  // Returns the GIF size, or 0 when the chart could not be built or drawn.
  std::size_t Open(const std::string& source, const std::string& gif_path) {
    OpenChartArgs args;
    args.first_name = source;
    args.interval = Interval::Weekly;
    args.requests = kRequests;
    auto chart = OpenChart(app_, args, messages_);
    if (!chart) return 0;
    chart->SetChartType(4);  // candles
    if (!chart->RenderChart(target_)) return 0;
    auto& surface = static_cast<platform::QtImageSurface&>(*chart->Bitmap());
    const IndexedImage indexed = platform::ToIndexedImage(surface.Image());
    if (!gif_path.empty()) return WriteGif(indexed, gif_path) ? 1 : 0;
    return EncodeGif(indexed).size();
  }

  SilentMessageSink messages_;

 private:
  std::string home_;
  AppState app_;
  RenderTarget target_;
};

std::int64_t ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return 0;
}

void BM_OpenChartToGif(benchmark::State& state) {
  EnsureGuiApplication();
  const std::string source = BatchSources().front();
  ChartRun run;
  for (auto _ : state)
    if (run.Open(source, {}) == 0) state.SkipWithError("chart not drawn");
}
BENCHMARK(BM_OpenChartToGif)->Unit(benchmark::kMillisecond);

// 500 files, each built, drawn and written as a GIF file; charts per second and the growth of
// the resident set over the batch.
void BM_RenderBatch500(benchmark::State& state) {
  EnsureGuiApplication();
  const std::vector<std::string> sources = BatchSources();
  const auto out = BenchDir() / "batch-out";
  std::filesystem::create_directories(out);
  ChartRun run;
  const std::int64_t before = ResidentKilobytes();
  for (auto _ : state)
    for (const std::string& source : sources)
      if (run.Open(source,
                   (out / (std::filesystem::path(source).stem().string() + ".gif")).string()) == 0)
        state.SkipWithError("chart not drawn");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sources.size()));
  state.counters["rss_growth_MB"] = static_cast<double>(ResidentKilobytes() - before) / 1024.0;
  state.counters["rss_MB"] = static_cast<double>(ResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_RenderBatch500)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace tickwise
