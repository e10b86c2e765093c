// Helpers for the indicator tests: price windows filled as a chart fills them, and one Calc run
// prepared as a chart prepares it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/price_rec.h"
#include "core/indicators/osc_calc.h"
#include "core/indicators/osc_obj.h"

namespace tickwise::testing {

// A bar with open, high, low and close (date set by WindowOf).
inline PriceRec Ohlc(float open, float high, float low, float close, float volume = 0) {
  PriceRec r;
  r.Open = open;
  r.High = high;
  r.Low = low;
  r.Close = close;
  r.Volume = volume;
  return r;
}

// A bar whose high, low and close are all `price`.
inline PriceRec Flat(float price) {
  return Ohlc(price, price, price, price);
}

// Places `bars` (oldest first) so that the newest is in slot 511 and dates them day by day; the
// slot below the oldest keeps Date 0. At most 511 bars are used (the newest ones).
inline std::unique_ptr<PriceWindow> WindowOf(const std::vector<PriceRec>& bars) {
  auto window = std::make_unique<PriceWindow>();
  const std::size_t count = std::min<std::size_t>(bars.size(), kMaxWindowBars);
  for (std::size_t k = 0; k < count; ++k) {
    PriceRec r = bars[bars.size() - count + k];
    r.Date = 40000 + static_cast<double>(k);
    (*window)[kPriceWindowSlots - count + k] = r;
  }
  return window;
}

// Closes only (high = low = close), oldest first.
inline std::vector<PriceRec> Closes(const std::vector<float>& closes) {
  std::vector<PriceRec> bars;
  for (float c : closes) bars.push_back(Flat(c));
  return bars;
}

struct CalcRun {
  std::unique_ptr<OscBuffer> buffer;
  std::int32_t shortfall = 0;
  const OscSlot& operator[](std::int32_t slot) const {
    return (*buffer)[static_cast<std::size_t>(slot)];
  }
};

// Prepares `obj` for computing as a chart does and runs Calc in `context`. The shortfall starts
// from `shortfall_before`, so that a test sees whether Calc sets it.
inline CalcRun RunPrepared(TOscObj& obj, const PriceWindow& window, const CalcSetup& setup,
                           CalcContext& context, std::int32_t shortfall_before = 0) {
  CalcRun run;
  run.buffer = PrepareCalc(obj, setup);
  run.shortfall = shortfall_before;
  obj.Calc(window, *run.buffer, run.shortfall, context);
  return run;
}

// The same in a context of its own.
inline CalcRun RunPrepared(TOscObj& obj, const PriceWindow& window, const CalcSetup& setup,
                           std::int32_t shortfall_before = 0) {
  CalcContext context;
  return RunPrepared(obj, window, setup, context, shortfall_before);
}

inline CalcRun RunCalc(TOscObj& obj, const PriceWindow& window, std::int32_t bar_count,
                       std::int32_t display_count = 200, std::uint8_t format = dfOHLCV) {
  return RunPrepared(
      obj, window, {.bar_count = bar_count, .display_count = display_count, .data_format = format});
}

}  // namespace tickwise::testing
