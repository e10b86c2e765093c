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

// Places the bars (oldest first, at most 511) so that the newest is in slot 511.
inline std::unique_ptr<PriceWindow> WindowOf(const std::vector<Ohlc>& bars) {
  auto w = std::make_unique<PriceWindow>();
  const auto first = static_cast<std::int32_t>(kPriceWindowSlots - bars.size());
  for (std::size_t k = 0; k < bars.size(); ++k) {
    PriceRec& r = (*w)[static_cast<std::size_t>(first) + k];
    r.Date = 38000 + static_cast<double>(k);
    r.Open = bars[k].open;
    r.High = bars[k].high;
    r.Low = bars[k].low;
    r.Close = bars[k].close;
    r.Volume = bars[k].volume;
  }
  return w;
}

inline std::vector<Ohlc> Closes(std::initializer_list<float> closes) {
  std::vector<Ohlc> bars;
  for (float c : closes) bars.push_back(Flat(c));
  return bars;
}

struct CalcRun {
  std::unique_ptr<OscBuffer> out;
  std::int32_t shortfall = 0;
  std::int32_t first_bar = 0;
  // Value `v` of the slot that holds bar `k` (0 = oldest loaded bar, -1 = the empty slot).
  float At(int k, int v) const {
    return (*out)[static_cast<std::size_t>(first_bar + k)][static_cast<std::size_t>(v)];
  }
};

// Runs `rec` over `bars` as a chart of `interval` does, with Format 5.
inline CalcRun RunKind(TOscObj& rec, const std::vector<Ohlc>& bars, std::int32_t display = 200,
                       std::uint8_t interval = 0) {
  const auto w = WindowOf(bars);
  const CalcSetup setup = {.bar_count = static_cast<std::int32_t>(bars.size()),
                           .display_count = display,
                           .data_format = 5,
                           .interval = interval};
  testing::CalcRun prepared = testing::RunPrepared(rec, *w, setup, 99);
  CalcRun run;
  run.out = std::move(prepared.buffer);
  run.shortfall = prepared.shortfall;
  run.first_bar = rec.FirstBar();
  return run;
}

}  // namespace tickwise::kind_tests
