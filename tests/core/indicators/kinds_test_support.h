// Small price windows and a runner for the indicator computations, as a chart fills and runs them:
// the newest bar in slot 511, the oldest in FirstBar, the empty slot below it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/indicators/osc_obj.h"
#include "indicator_test_support.h"

namespace tickwise::kind_tests {

struct Ohlc {
  float open, high, low, close;
  float volume = 0;
};

// A bar whose open, high, low and close are all `close`.
inline Ohlc Flat(float close, float volume = 0) {
  return {close, close, close, close, volume};
}
// A bar one point either side of its close, opening at the close.
inline Ohlc Around(float close) {
  return {close, close + 1, close - 1, close};
}

// Places the bars (oldest first) as testing::WindowOf places them: the newest in slot 511.
inline std::unique_ptr<PriceWindow> WindowOf(const std::vector<Ohlc>& bars) {
  std::vector<PriceRec> records;
  for (const Ohlc& bar : bars)
    records.push_back(testing::Ohlc(bar.open, bar.high, bar.low, bar.close, bar.volume));
  return testing::WindowOf(records);
}

inline std::vector<Ohlc> Closes(std::initializer_list<float> closes) {
  std::vector<Ohlc> bars;
  for (float c : closes) bars.push_back(Flat(c));
  return bars;
}

// A run of testing::RunPrepared, read by bar.
struct CalcRun : testing::CalcRun {
  std::int32_t first_bar = 0;
  // Value `v` of the slot that holds bar `k` (0 = oldest loaded bar, -1 = the empty slot).
  float At(int k, int v) const { return (*this)[first_bar + k][static_cast<std::size_t>(v)]; }
};

// Runs `rec` over `bars` as a chart of `interval` does, with Format 5.
inline CalcRun RunKind(TOscObj& rec, const std::vector<Ohlc>& bars, std::int32_t display = 200,
                       std::uint8_t interval = 0) {
  const auto w = WindowOf(bars);
  const CalcSetup setup = {.bar_count = static_cast<std::int32_t>(bars.size()),
                           .display_count = display,
                           .data_format = 5,
                           .interval = interval};
  CalcRun run{testing::RunPrepared(rec, *w, setup, 99)};
  run.first_bar = rec.FirstBar();
  return run;
}

}  // namespace tickwise::kind_tests
