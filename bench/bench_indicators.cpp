// Indicator computations over a full window of 511 bars: every kind the factory creates, and the
// set a typical chart carries.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/common/day_number.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/osc_calc.h"
#include "samplegen/sample_data.h"

namespace {

using namespace tickwise;

const PriceWindow& FullWindow() {
  static const std::unique_ptr<PriceWindow> window = [] {
    auto w = std::make_unique<PriceWindow>();
    const auto bars = samples::GenerateSeries(11, kMaxWindowBars, EncodeDate(2020, 1, 2), 40.0);
    for (std::size_t k = 0; k < bars.size(); ++k) (*w)[k + 1] = bars[k];
    return w;
  }();
  return *window;
}

// Runs Calc as the renderer does: fresh counts, a zero-filled buffer.
void CalcOnce(TOscObj& obj, OscBuffer& buffer) {
  obj.SetDisplayCount(200);
  obj.SetBarCount(kMaxWindowBars);
  obj.SetDataFormat(dfTcServer);
  buffer = OscBuffer{};
  std::int32_t shortfall = 0;
  CalcContext context;
  obj.Calc(FullWindow(), buffer, shortfall, context);
  benchmark::DoNotOptimize(buffer.data());
}

void BM_CalcKind(benchmark::State& state) {
  auto obj = CreateIndicator(static_cast<IndicatorKind>(state.range(0)));
  if (!obj) {
    state.SkipWithError("kind not available");
    return;
  }
  if (obj->NumLines < 3 && (obj->Kind <= 3)) obj->SetNumLines(3);  // all three averages
  auto buffer = std::make_unique<OscBuffer>();
  for (auto _ : state) CalcOnce(*obj, *buffer);
}
BENCHMARK(BM_CalcKind)->DenseRange(1, kIndicatorKindCount);

// The kinds of the chart set, with the catalogue's settings (one line for the averages).
constexpr IndicatorKind kChartSetKinds[] = {1, 2, 15, 14, 12, 17, 25, 23};

// One kind of the chart set on its own: where the set's time goes.
void BM_CalcChartSetKind(benchmark::State& state) {
  auto obj = CreateIndicator(static_cast<IndicatorKind>(state.range(0)));
  if (!obj) {
    state.SkipWithError("kind not available");
    return;
  }
  auto buffer = std::make_unique<OscBuffer>();
  for (auto _ : state) CalcOnce(*obj, *buffer);
}
BENCHMARK(BM_CalcChartSetKind)->Apply([](benchmark::internal::Benchmark* b) {
  for (IndicatorKind kind : kChartSetKinds) b->Arg(kind);
});

// SMA, EMA, RSI, MACD, Bollinger, stochastics, ADX and CCI computed for one redraw.
void BM_CalcChartSet(benchmark::State& state) {
  std::vector<std::unique_ptr<TOscObj>> set;
  for (IndicatorKind kind : kChartSetKinds)
    if (auto obj = CreateIndicator(kind)) set.push_back(std::move(obj));
  state.counters["indicators"] = static_cast<double>(set.size());
  auto buffer = std::make_unique<OscBuffer>();
  for (auto _ : state)
    for (auto& obj : set) CalcOnce(*obj, *buffer);
}
BENCHMARK(BM_CalcChartSet);

}  // namespace
