/*
 * Computes the band and stop overlays and one band width: swing support and resistance, the
 * parabolic stop, deviation bands around a triangular average, the breakout channel, Bollinger
 * bands and their width. Each Calc first calls Prologue(lookback, shortfall) and stops if it
 * returns false; TSARObj instead sets the shortfall to 0 itself. Each then fills output slots from
 * the first loaded bar, plus its lookback, up to the newest slot. Several kinds copy the price
 * into value 3 first and work from there. RecentSwingLevel serves only the swing kind, and
 * BollingerPass serves the Bollinger and width kinds, each passing its own store.
 */
#include "core/indicators/kinds_bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/indicators/kinds_common.h"
#include "core/indicators/real48.h"

namespace tickwise {

using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

namespace {

// Classes that pass 1 of TSwingObj writes into value 1 of a slot; 0 there means the bar is no
// swing.
constexpr float kSwingHigh = 1;
constexpr float kSwingLow = 2;
constexpr float kSwingBoth = 3;

// The level of the most recent swing bar below `from` (searching down to `lowest`) whose class is
// `one_sided` or both; nullopt-like: returns false when there is none.
bool RecentSwingLevel(const PriceWindow& prices, const OscBuffer& buffer, std::int32_t from,
                      std::int32_t lowest, float one_sided, bool want_high, float& level) {
  // The search starts at the bar below `from`, so the bar being processed is never its own swing,
  // and `lowest` itself is still searched.
  for (std::int32_t j = from - 1; j >= lowest; --j) {
    const float cls = buffer[static_cast<std::size_t>(j)][1];
    // A bar that is both a high and a low swing has no level in value 0, because pass 1 leaves
    // that slot alone, so the level comes from the bar's own high or low.
    if (cls == kSwingBoth) {
      level = want_high ? Bar(prices, j).High : Bar(prices, j).Low;
      return true;
    }
    // A one-sided swing's level is the high or low that pass 1 stored in value 0.
    if (cls == one_sided) {
      level = buffer[static_cast<std::size_t>(j)][0];
      return true;
    }
  }
  // `level` is left untouched here; the callers ignore the result, so the support or resistance
  // they follow simply keeps its previous value.
  return false;
}

}  // namespace

// Support and resistance from swing points: pass 1 classifies the visible bars, pass 2 follows
// the support (mode 1) or the resistance (mode 2) as prices break through them.
void TSwingObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                     CalcContext&) {
  // Pass 1 reads two bars below and one bar above each bar it classifies.
  if (!Prologue(3, shortfall)) return;
  // The display never reaches below slot 1 of the window, whatever the counts say.
  const std::int32_t d = std::min(DisplayCount, kLastSlot - 1);
  // Fewer than two display bars leave the buffer unwritten.
  if (d < 2) return;
  // With D = 100 the passes start at slot 413 and the origin bar is slot 411. Capping d at 510
  // keeps start at 3 or more, so pass 1's j - 2 never falls below slot 1.
  const std::int32_t start = kPriceWindowSlots + 1 - d;  // 513 - D

  // The newest bar is never classified, since it has no next bar; its value 0 and value 1 are not
  // written.
  for (std::int32_t j = start; j <= kLastSlot - 1; ++j) {
    const PriceRec& bar = Bar(prices, j);
    const PriceRec& next = Bar(prices, j + 1);
    const PriceRec& prev = Bar(prices, j - 1);
    const float close2 = Bar(prices, j - 2).Close;
    // A swing high must be strictly above the next high and the close two bars back, but may tie
    // the previous high; a swing low mirrors this.
    const bool high = bar.High > next.High && bar.High >= prev.High && bar.High > close2;
    const bool low = bar.Low < next.Low && bar.Low <= prev.Low && bar.Low < close2;
    OscSlot& s = Slot(buffer, j);
    if (high && low) {
      s[1] = kSwingBoth;
    } else if (high) {
      s[1] = kSwingHigh;
      s[0] = bar.High;
    } else if (low) {
      s[1] = kSwingLow;
      s[0] = bar.Low;
    } else {
      s[0] = 0;
      s[1] = 0;
    }
  }

  // Both levels and both running extremes start from the bar two below `start`, and the follow
  // begins in mode 1 (support).
  const PriceRec& origin = Bar(prices, kLastSlot - d);  // 511 - D
  float resistance = origin.High;
  float support = origin.Low;
  float run_high = origin.High;
  float run_low = origin.Low;
  int mode = 1;
  // In mode 1, while lows hold at or above support, each new running high lifts support to the
  // most recent swing low. A low under support switches to mode 2 and takes resistance from the
  // most recent swing high. Mode 2 mirrors this.
  for (std::int32_t i = start; i <= kLastSlot; ++i) {
    const PriceRec& bar = Bar(prices, i);
    if (mode == 1) {
      if (bar.Low >= support) {
        if (bar.High > run_high) {
          run_high = bar.High;
          RecentSwingLevel(prices, buffer, i, start, kSwingLow, false, support);
        }
      } else {
        mode = 2;
        run_low = bar.Low;
        run_high = bar.High;
        RecentSwingLevel(prices, buffer, i, start, kSwingHigh, true, resistance);
      }
    } else {
      if (bar.High <= resistance) {
        if (bar.Low < run_low) {
          run_low = bar.Low;
          RecentSwingLevel(prices, buffer, i, start, kSwingHigh, true, resistance);
        }
      } else {
        mode = 1;
        run_high = bar.High;
        run_low = bar.Low;
        RecentSwingLevel(prices, buffer, i, start, kSwingLow, false, support);
      }
    }
    OscSlot& s = Slot(buffer, i);
    // Value 2 holds the mode (1 or 2) and value 3 the level being followed.
    s[2] = static_cast<float>(mode);
    s[3] = mode == 1 ? support : resistance;
  }
}

// Wilder's parabolic stop-and-reverse. The acceleration factor is a single; the cap is tested
// before the increment, so a step whose sums stay at or below 0.2 can pass 0.2 once.
void TSARObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                   CalcContext&) {
  shortfall = 0;
  const std::int32_t f = FirstBar();
  // The start needs four bars, f .. f + 3.
  if (f + 3 > kLastSlot) return;
  const float step = Params[0];
  float af = step;
  const long double hx =
      std::max({Bar(prices, f).Close, Bar(prices, f + 1).High, Bar(prices, f + 2).High});
  const long double lx =
      std::min({Bar(prices, f).Close, Bar(prices, f + 1).Low, Bar(prices, f + 2).Low});
  // The trend starts long when bar f + 3's high reaches the highest of f's close and the highs of
  // f + 1 and f + 2. The first stop is then the opposite extreme and the extreme point is bar f +
  // 3's high or low.
  bool long_trend = hx <= Bar(prices, f + 3).High;
  long double ep;
  if (long_trend) {
    Slot(buffer, f + 3)[0] = ToSingle(lx);
    ep = Bar(prices, f + 3).High;
  } else {
    Slot(buffer, f + 3)[0] = ToSingle(hx);
    ep = Bar(prices, f + 3).Low;
  }
  // Each step computes the stop of the next bar, so the newest slot's value comes from bar
  // kLastSlot - 1.
  for (std::int32_t i = f + 3; i <= kLastSlot - 1; ++i) {
    const long double sar = Slot(buffer, i)[0];
    const PriceRec& bar = Bar(prices, i);
    const PriceRec& prev = Bar(prices, i - 1);
    long double next;
    if (long_trend) {
      if (sar <= bar.Low) {
        if (bar.High > ep) {
          ep = bar.High;
          // With step 0.03 the factor runs 0.03, 0.06 .. 0.18, then 0.21, because 0.18 still
          // passes the test; after that it stays at 0.21.
          if (static_cast<long double>(af) <= 0.2L)
            af = ToSingle(static_cast<long double>(af) + step);
        }
        // The new stop uses the factor after any increment made on this bar.
        next = sar + af * (ep - sar);
        // A long stop may not rise above the low of this bar or of the previous one; if it does,
        // it is set to the lower of those two lows.
        if (next > bar.Low || next > prev.Low) next = std::min(bar.Low, prev.Low);
      } else {
        next = ep;  // stopped out: the highest high of the long trend
        long_trend = false;
        ep = bar.Low;
        af = step;
      }
    } else {
      if (bar.High <= sar) {
        if (bar.Low < ep) {
          ep = bar.Low;
          if (static_cast<long double>(af) <= 0.2L)
            af = ToSingle(static_cast<long double>(af) + step);
        }
        next = sar - af * (sar - ep);
        if (next < bar.High || next < prev.High) next = std::max(bar.High, prev.High);
      } else {
        next = ep;
        long_trend = true;
        ep = bar.High;
        af = step;
      }
    }
    Slot(buffer, i + 1)[0] = ToSingle(next);
  }
}

// Bands around a triangular-weighted average, at multiples of the sample deviation of one-bar
// price ratios (relative bands). Working values are 48-bit reals, rounded at every store.
void TSDBandObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                      CalcContext&) {
  const std::int32_t lookback = TruncLength(MaxParam());
  if (!Prologue(lookback, shortfall)) return;
  std::int32_t n = TruncLength(Params[0]);
  if (n > kMaxLookback) {  // more weights than the window has bars
    shortfall = -1;
    return;
  }
  std::vector<Real48> weights;
  if (n <= 3) {
    // This changes the record's own first parameter, not only the local length.
    Params[0] = 3;
    n = 3;
    weights = {Real48(0.333L), Real48(0.667L), Real48(0.333L)};
  } else {
    weights.resize(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k <= n / 2; ++k) {
      const Real48 w = CheckedDiv(k + 1, n);
      weights[static_cast<std::size_t>(k)] = w;
      weights[static_cast<std::size_t>(n - 1 - k)] = w;
    }
  }
  const std::int32_t first = FirstBar();
  CopyPriceToValue3(prices, buffer);

  Real48 weight_sum = 0;
  for (const Real48& w : weights) weight_sum = weight_sum + w;
  // weights[k] applies to bar i - k, so the average covers bars i - n + 1 .. i, all at or above
  // the first bar. It is divided by the weight sum and stored in value 2.
  for (std::int32_t i = first + std::max(lookback, n - 1); i <= kLastSlot; ++i) {
    Real48 sum = 0;
    for (std::int32_t k = 0; k < n; ++k)
      sum = sum + weights[static_cast<std::size_t>(k)] * Slot(buffer, i - k)[3];
    Slot(buffer, i)[2] = ToSingle(CheckedDiv(sum, weight_sum));
  }

  // A deviation length out of range keeps the average line but leaves both bands unwritten.
  const std::int32_t m = TruncLength(Params[1]);
  if (m < 1 || m > kMaxLookback) return;
  // The extra bar is needed because each ratio also reads the price one slot below; i >= first + m
  // keeps that slot at or above the first bar.
  for (std::int32_t i = first + std::max(lookback + 1, m); i <= kLastSlot; ++i) {
    Real48 mean = 0;
    Real48 s2 = 0;
    std::int32_t t = 0;
    // This is a running (Welford) update: `mean` is the mean of the first t ratios and `s2` their
    // summed squared deviations.
    for (std::int32_t k = i - m + 1; k <= i; ++k) {
      ++t;
      const long double before = Slot(buffer, k - 1)[3];
      // A zero previous price counts as a ratio of 0.
      const long double ratio = before == 0 ? 0.0L : Slot(buffer, k)[3] / before;
      const long double d = ratio - mean;
      mean = (mean * (t - 1) + ratio) / t;
      s2 = s2 + d * d * (t - 1) / t;
    }
    // Sample deviation, with divisor m - 1.
    const Real48 sd = CheckedSqrt(CheckedDiv(s2, m - 1));
    OscSlot& s = Slot(buffer, i);
    // The bands are relative: the average times (1 + sd × Params[2]) above and times (1 - sd ×
    // Params[3]) below.
    s[0] = ToSingle((1 + sd * static_cast<long double>(Params[2])) * s[2]);
    s[1] = ToSingle((1 - sd * static_cast<long double>(Params[3])) * s[2]);
  }
}

// The highest high and lowest low of the n bars before each bar (the bar itself excluded).
void TBOChannelObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                         CalcContext&) {
  const std::int32_t lookback = TruncLength(MaxParam());
  if (!Prologue(lookback, shortfall)) return;
  const std::int32_t n = TruncLength(Params[0]);
  if (n < 1 || n > kMaxLookback) return;
  // Starting at first + n keeps bar i - n, the oldest bar scanned, at or above the first loaded
  // bar; with n = 3 and i = 100 the bars scanned are 97, 98 and 99.
  for (std::int32_t i = FirstBar() + std::max(lookback, n); i <= kLastSlot; ++i) {
    Real48 highest = Bar(prices, i - n).High;
    Real48 lowest = Bar(prices, i - n).Low;
    for (std::int32_t k = i - n + 1; k <= i - 1; ++k) {
      if (Bar(prices, k).High > highest) highest = Bar(prices, k).High;
      if (Bar(prices, k).Low < lowest) lowest = Bar(prices, k).Low;
    }
    Slot(buffer, i)[0] = ToSingle(highest);
    Slot(buffer, i)[1] = ToSingle(lowest);
  }
}

namespace {

// Moving average (value 2) and the deviation of the last m prices of value 3, for kinds 12 and
// 13; calls `store(slot, sd)` for each computed slot.
template <typename Store>
void BollingerPass(OscBuffer& buffer, std::int32_t first, std::int32_t lookback, std::int32_t n,
                   std::int32_t m, Store store) {
  // Both windows, of lengths n and m, end at i, so the start has to clear the longer of them as
  // well as the lookback.
  const std::int32_t start = first + std::max({lookback, n, m});
  if (start > kLastSlot) return;
  // Equal lengths over prices of one magnitude (the usual case): the sums slide, exactly.
  if (m == n && WindowSumsAreExact(buffer, start - n + 1, kLastSlot, 3, n, true)) {
    long double sum = 0, sum_p2 = 0;
    // The opening window already ends at `start`, so the first loop pass below does not slide.
    for (std::int32_t k = start - n + 1; k <= start; ++k) {
      const long double p = Slot(buffer, k)[3];
      sum += p;
      sum_p2 += p * p;
    }
    for (std::int32_t i = start; i <= kLastSlot; ++i) {
      if (i > start) {
        const long double in = Slot(buffer, i)[3];
        const long double out = Slot(buffer, i - n)[3];
        sum = sum + in - out;
        sum_p2 = sum_p2 + in * in - out * out;
      }
      OscSlot& s = Slot(buffer, i);
      s[2] = ToSingle(sum / n);
      // This is the sample variance from the two sums. fabs stops rounding from giving a slightly
      // negative value before the square root.
      const long double variance = CheckedDiv(std::fabs(sum_p2 - sum * sum / m), m - 1);
      store(s, CheckedSqrt(variance));
    }
    return;
  }
  // Otherwise the average over n and the deviation over m are summed afresh for every slot.
  for (std::int32_t i = start; i <= kLastSlot; ++i) {
    long double sum = 0;
    for (std::int32_t k = i - n + 1; k <= i; ++k) sum += Slot(buffer, k)[3];
    OscSlot& s = Slot(buffer, i);
    s[2] = ToSingle(sum / n);
    long double sum_p = 0, sum_p2 = 0;
    for (std::int32_t k = i - m + 1; k <= i; ++k) {
      const long double p = Slot(buffer, k)[3];
      sum_p += p;
      sum_p2 += p * p;
    }
    const long double variance = CheckedDiv(std::fabs(sum_p2 - sum_p * sum_p / m), m - 1);
    store(s, CheckedSqrt(variance));
  }
}

}  // namespace

void TBolBandObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                       CalcContext&) {
  const std::int32_t lookback = TruncLength(MaxParam());
  if (!Prologue(lookback, shortfall)) return;
  CopyPriceToValue3(prices, buffer);
  const std::int32_t n = TruncLength(Params[0]);
  const std::int32_t m = TruncLength(Params[1]);
  // Any length out of range leaves values 0 .. 2 unwritten; value 3 already holds the prices.
  if (n < 1 || m < 1 || n > kMaxLookback || m > kMaxLookback) return;
  const long double k = Params[2];
  BollingerPass(buffer, FirstBar(), lookback, n, m, [&](OscSlot& s, long double sd) {
    // Upper band in value 0 and lower band in value 1, each Params[2] deviations from the average.
    s[0] = ToSingle(s[2] + k * sd);
    s[1] = ToSingle(s[2] - k * sd);
  });
}

void TBWIObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                   CalcContext&) {
  const std::int32_t lookback = TruncLength(MaxParam());
  if (!Prologue(lookback, shortfall)) return;
  CopyPriceToValue3(prices, buffer);
  const std::int32_t n = TruncLength(Params[0]);
  const std::int32_t m = TruncLength(Params[1]);
  if (n < 1 || m < 1 || n > kMaxLookback || m > kMaxLookback) return;
  const long double k = Params[2];
  BollingerPass(buffer, FirstBar(), lookback, n, m, [&](OscSlot& s, long double sd) {
    // The width is the upper band minus the lower one, which is 2 × Params[2] × sd up to rounding;
    // with Params[2] = 2 and sd = 1.5 it is 6.
    s[0] = ToSingle((s[2] + k * sd) - (s[2] - k * sd));
  });
}

}  // namespace tickwise
