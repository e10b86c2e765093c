// Building a chart document as a chart window does (reader, interval conversion, settings file,
// request list), and filling its price window when scrolling.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/chartwin/chart_document.h"
#include "core/common/message_sink.h"
#include "core/common/day_number.h"
#include "core/shell/app_state.h"
#include "samplegen/sample_data.h"

namespace {

using namespace tickwise;

// Shared fixture: `dir` is wiped first so every run starts from an empty program home, and
// `messages` is declared before `app` so it exists before AppState is built with it.
struct BenchHome {
  std::string dir;
  std::string source;
  SilentMessageSink messages;
  std::unique_ptr<AppState> app;
  BenchHome() {
    dir = (std::filesystem::temp_directory_path() / "tickwise-bench-chartdoc").string();
    std::filesystem::remove_all(dir);
    app = std::make_unique<AppState>(dir + "/home", messages);
    source = dir + "/BENCH.csv";
    samples::WriteAsciiFile(source, samples::GenerateSeries(5, 2500, EncodeDate(2010, 1, 4), 30.0),
                            samples::AsciiStyle{});
  }
};

// Built once, on the first call, and shared by both benchmarks, so the source file is written only
// once per process.
BenchHome& Home() {
  static BenchHome home;
  return home;
}

void BM_OpenChart(benchmark::State& state) {
  BenchHome& home = Home();
  OpenChartArgs args;
  args.first_name = home.source;
  // The benchmark argument (0, 1 or 2) is taken directly as the Interval value.
  args.interval = static_cast<Interval>(state.range(0));
  args.requests = {{0, 1}, {1, 1}, {12, 1}, {20, 4}};
  for (auto _ : state) {
    auto chart = OpenChart(*home.app, args, home.messages);
    // Every iteration would fail the same way, so stop after the first.
    if (!chart) {
      state.SkipWithError("no chart");
      break;
    }
    benchmark::DoNotOptimize(chart->Prices().data());
  }
}
BENCHMARK(BM_OpenChart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ScrollPriceWindow(benchmark::State& state) {
  BenchHome& home = Home();
  OpenChartArgs args;
  args.first_name = home.source;
  args.requests = {{0, 1}};
  // Opened once, outside the timed loop; only the scrolling is measured.
  auto chart = OpenChart(*home.app, args, home.messages);
  std::int32_t offset = 1;
  for (auto _ : state) {
    chart->ShowFromOffset(offset);
    // Steps by 7 and wraps: 1 → 8 → 15 …, 1499 → 1506 → 13, so offsets stay within 1..1506.
    offset = offset % 1500 + 7;
    benchmark::DoNotOptimize(chart->Prices().data());
  }
}
BENCHMARK(BM_ScrollPriceWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
