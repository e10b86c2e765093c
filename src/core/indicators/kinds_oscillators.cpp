// Kinds 14, 17, 18, 19 and 22 to 25. Working values run in extended precision; every value put
// into the buffer is a single, and later steps read it back as stored.
//
// Lengths are the parameters truncated toward zero. A length below 1 leaves the line empty; the
// lookback handed to the common prologue always covers the bars a kind reads, so that a record
// whose NumParams hides a length cannot make a window reach below the oldest slot.
#include "core/indicators/kinds_oscillators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/indicators/checked_math.h"
#include "core/indicators/exact_sums.h"
#include "core/indicators/kinds_access.h"

namespace tickwise {

using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

namespace {

// The smoothing factor 2 / (length + 1) of an exponential average, from the length as stored.
long double ExpAlpha(float length) {
  return 2.0L / (static_cast<long double>(length) + 1);
}

bool LengthsUsable(const TOscObj& rec, int count) {
  for (int j = 0; j < count; ++j)
    if (TruncLength(rec.Params[static_cast<std::size_t>(j)]) < 1) return false;
  return true;
}

struct Range {
  float highest;
  float lowest;
};

// Highest high and lowest low over the slots from..to.
Range RangeOver(const PriceWindow& w, std::int32_t from, std::int32_t to) {
  Range r{Bar(w, from).High, Bar(w, from).Low};
  for (std::int32_t k = from + 1; k <= to; ++k) {
    r.highest = std::max(r.highest, Bar(w, k).High);
    r.lowest = std::min(r.lowest, Bar(w, k).Low);
  }
  return r;
}

// Whether max and min over any bars give one answer whatever the order of comparisons: true when
// no High or Low of slots from..to is NaN or a negative zero (the only values std::max and
// std::min keep or drop by their place).
bool RangesIgnoreOrder(const PriceWindow& w, std::int32_t from, std::int32_t to) {
  for (std::int32_t k = from; k <= to; ++k) {
    const PriceRec& bar = Bar(w, k);
    if (std::isnan(bar.High) || std::isnan(bar.Low)) return false;
    if (std::signbit(bar.High) && bar.High == 0) return false;
    if (std::signbit(bar.Low) && bar.Low == 0) return false;
  }
  return true;
}

// RangeOver for every window of `width` bars ending at slots from..kLastSlot, into ranges[slot],
// three comparisons a slot whatever the width: the slots are cut into blocks of `width`; a window
// is the end of one block (a running range from the right) and the start of the next (a running
// range from the left). Only for bars where RangesIgnoreOrder holds.
void SlidingRanges(const PriceWindow& w, std::int32_t from, std::int32_t width,
                   std::array<Range, kOscSlots>& ranges) {
  const std::int32_t base = from - width + 1;
  std::array<Range, kOscSlots> from_left;
  std::array<Range, kOscSlots> from_right;
  // Block starts are counted, not found by division (a division a slot costs more than the rest).
  for (std::int32_t k = base, next_start = base; k <= kLastSlot; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const Range bar{Bar(w, k).High, Bar(w, k).Low};
    if (k == next_start) {
      from_left[at] = bar;
      next_start += width;
    } else {
      from_left[at] = {std::max(from_left[at - 1].highest, bar.highest),
                       std::min(from_left[at - 1].lowest, bar.lowest)};
    }
  }
  const std::int32_t last_block_start = base + (kLastSlot - base) / width * width;
  for (std::int32_t k = kLastSlot, block_end = kLastSlot, block_start = last_block_start; k >= base;
       --k) {
    const auto at = static_cast<std::size_t>(k);
    const Range bar{Bar(w, k).High, Bar(w, k).Low};
    if (k == block_end) {
      from_right[at] = bar;
    } else {
      from_right[at] = {std::max(from_right[at + 1].highest, bar.highest),
                        std::min(from_right[at + 1].lowest, bar.lowest)};
    }
    if (k == block_start) {
      block_end = k - 1;
      block_start -= width;
    }
  }
  for (std::int32_t i = from; i <= kLastSlot; ++i) {
    const auto start = static_cast<std::size_t>(i - width + 1);
    const Range& left = from_left[static_cast<std::size_t>(i)];
    const Range& right = from_right[start];
    ranges[static_cast<std::size_t>(i)] = {std::max(right.highest, left.highest),
                                           std::min(right.lowest, left.lowest)};
  }
}

// DX from +DI and -DI; no directional movement at all gives 0.
float DirectionalIndex(float plus_di, float minus_di) {
  const long double sum = static_cast<long double>(plus_di) + minus_di;
  if (sum == 0) return 0;
  return ToSingle(std::fabs((plus_di - static_cast<long double>(minus_di)) / sum) * 100);
}

// The sum of |values[k] - mean| over slots from..to when it is exact in double precision: then
// it is the sum the slot-by-slot loop in long double gives, to the last bit, whatever the order of
// its terms, and four running sums can share the work. `binades` are those of the values,
// `growth_bits` GrowthBits(to - from + 1); false (nothing summed) when the mean widens the binades
// beyond what double precision holds.
bool ExactDeviationSum(const std::array<double, kOscSlots>& values, const Binades& binades,
                       int growth_bits, std::int32_t from, std::int32_t to, float mean,
                       long double& sum) {
  Binades with_mean = binades;
  with_mean.Add(mean);
  if (!with_mean.usable) return false;
  // Every term is a multiple of the smallest quantum 2^(lowest - 24) below 2^(highest + 1).
  const int bits = with_mean.highest + 1 + growth_bits - (with_mean.lowest - 24);
  if (bits > std::numeric_limits<double>::digits) return false;
  const double m = mean;
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  std::int32_t k = from;
  for (; k + 3 <= to; k += 4) {
    const auto at = static_cast<std::size_t>(k);
    s0 += std::fabs(values[at] - m);
    s1 += std::fabs(values[at + 1] - m);
    s2 += std::fabs(values[at + 2] - m);
    s3 += std::fabs(values[at + 3] - m);
  }
  for (; k <= to; ++k) s0 += std::fabs(values[static_cast<std::size_t>(k)] - m);
  sum = (s0 + s1) + (s2 + s3);
  return true;
}

}  // namespace

// MACD: two exponential averages of the close that both start from 0 in the empty slot below the
// oldest bar; the signal line starts from the first MACD value.
void TMACDObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  if (!LengthsUsable(*this, 3)) return;
  const std::int32_t fb = FirstBar();
  if (fb > kLastSlot) return;
  // The two averages, their difference and the signal run side by side, slot by slot (each
  // chain's steps are those of a loop of its own; every step can fail only as an overflow, so
  // the first failure reads as before). The signal is seeded in the empty slot below with the
  // first difference.
  const long double a0 = ExpAlpha(Params[0]);
  const long double a1 = ExpAlpha(Params[1]);
  const long double a2 = ExpAlpha(Params[2]);
  float average0 = Slot(out, fb - 1)[0];
  float average1 = Slot(out, fb - 1)[1];
  float signal = 0;
  for (std::int32_t i = fb; i <= kLastSlot; ++i) {
    const float close = Bar(w, i).Close;
    average0 = ToSingle((1 - a0) * average0 + a0 * close);
    average1 = ToSingle((1 - a1) * average1 + a1 * close);
    const float difference = ToSingle(static_cast<long double>(average0) - average1);
    if (i == fb) {
      signal = difference;
      Slot(out, fb - 1)[0] = difference;
    }
    signal = ToSingle((1 - a2) * signal + a2 * difference);
    OscSlot& v = Slot(out, i);
    v[0] = difference;
    v[1] = signal;
    v[2] = difference;
  }
}

// Lane's stochastics: raw %K over the n + 1 bars i-n..i, then %K and %D as exponential
// smoothings with factor 1 / Params[1] that start from 0.
void TStochObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  const std::int32_t n = TruncLength(Params[0]);
  const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
  if (!Prologue(lookback, shortfall)) return;
  if (!LengthsUsable(*this, 2)) return;
  const long double alpha = 1.0L / Params[1];
  const std::int32_t s = FirstBar() + lookback - 1;
  if (s > kLastSlot) return;
  // Prices without NaN or negative zeros (the usual case): the windows' ranges slide.
  std::array<Range, kOscSlots> ranges;
  const bool sliding = RangesIgnoreOrder(w, s - n, kLastSlot);
  if (sliding) SlidingRanges(w, s, n + 1, ranges);
  // Raw %K of one slot; flat bars have no range and repeat the slot before.
  auto raw_k = [&](std::int32_t i) {
    const Range r = sliding ? ranges[static_cast<std::size_t>(i)] : RangeOver(w, i - n, i);
    OscSlot& v = Slot(out, i);
    if (r.highest == 0 && r.lowest == 0) {
      v[2] = 0;
    } else if (r.highest == r.lowest) {
      v[2] = Slot(out, i - 1)[2];
    } else {
      v[2] = ToSingle((static_cast<long double>(Bar(w, i).Close) - r.lowest) * 100 /
                      (static_cast<long double>(r.highest) - r.lowest));
    }
  };
  // Raw %K and the smoothings run in one loop, so that the independent raw values fill the time
  // the smoothing chains wait; the smoothed lines are carried in locals (the values the slots
  // hold). Only the conversion to a single can fail, with the same message everywhere.
  raw_k(s);
  float k_line = Slot(out, s)[0];
  float d_line = Slot(out, s)[1];
  for (std::int32_t i = s + 1; i <= kLastSlot; ++i) {
    raw_k(i);
    OscSlot& v = Slot(out, i);
    k_line = ToSingle(v[2] * alpha + k_line * (1 - alpha));
    d_line = ToSingle(k_line * alpha + d_line * (1 - alpha));
    v[0] = k_line;
    v[1] = d_line;
  }
}

// TRIX: the percentage change of a triple exponential average of the close, each average seeded
// with the oldest close in the empty slot below it.
void TTrixObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  if (!LengthsUsable(*this, 3)) return;
  const std::int32_t fb = FirstBar();
  if (fb > kLastSlot) return;
  const long double a0 = ExpAlpha(Params[0]);
  const long double a1 = ExpAlpha(Params[1]);
  const long double a2 = ExpAlpha(Params[2]);
  const float seed = Bar(w, fb).Close;
  OscSlot& below = Slot(out, fb - 1);
  below[3] = seed;
  below[2] = seed;
  below[1] = seed;
  for (std::int32_t i = fb; i <= kLastSlot; ++i) {
    OscSlot& v = Slot(out, i);
    const OscSlot& prev = Slot(out, i - 1);
    v[3] = ToSingle((1 - a0) * prev[3] + a0 * Bar(w, i).Close);
    v[2] = ToSingle((1 - a1) * prev[2] + a1 * v[3]);
    v[1] = ToSingle((1 - a2) * prev[1] + a2 * v[2]);
  }
  for (std::int32_t i = fb + 1; i <= kLastSlot; ++i) {
    const float before = Slot(out, i - 1)[1];
    // A zero average (zero prices) has no percentage change: repeat the previous value.
    Slot(out, i)[0] = (before != 0)
                          ? ToSingle((static_cast<long double>(Slot(out, i)[1]) / before - 1) * 100)
                          : Slot(out, i - 1)[0];
  }
}

// Volatility: the sample deviation of one-bar price ratios over n bars, annualised by the number
// of bars per year of the chart's interval. A fraction (0.25 = 25 % a year).
void TSigmaObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  const std::int32_t n = TruncLength(Params[0]);
  const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
  if (!Prologue(lookback, shortfall)) return;
  if (n < 2) return;  // a sample deviation needs two ratios
  CopyPriceToValue3(w, out);
  const long double periods = Interval == 1 ? 52 : (Interval == 2 ? 12 : 250);
  for (std::int32_t i = FirstBar() + lookback; i <= kLastSlot; ++i) {
    long double mean = 0;
    long double s2 = 0;
    std::int32_t t = 0;
    for (std::int32_t k = i - n + 1; k <= i; ++k) {
      const float before = Slot(out, k - 1)[3];
      const long double r = (before == 0) ? 0 : Slot(out, k)[3] / static_cast<long double>(before);
      t += 1;
      const long double d = r - mean;
      mean = (mean * (t - 1) + r) / t;
      s2 += d * d * (t - 1) / t;
    }
    Slot(out, i)[0] = ToSingle(CheckedSqrt(periods * s2 / (n - 1)));
  }
}

// Williams' %R over the n + 1 bars i-n..i: -100 with the close at the lowest low, 0 at the
// highest high.
void TWmsRObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  const std::int32_t n = TruncLength(Params[0]);
  const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
  if (!Prologue(lookback, shortfall)) return;
  if (n < 1) return;
  for (std::int32_t i = FirstBar() + lookback - 1; i <= kLastSlot; ++i) {
    const Range r = RangeOver(w, i - n, i);
    OscSlot& v = Slot(out, i);
    if (r.highest == 0 && r.lowest == 0) {
      v[0] = 0;
    } else if (r.highest == r.lowest) {
      v[0] = Slot(out, i - 1)[0];  // flat bars have no range: repeat the slot before
    } else {
      v[0] = ToSingle((static_cast<long double>(r.highest) - Bar(w, i).Close) * (-100) /
                      (static_cast<long double>(r.highest) - r.lowest));
    }
  }
}

// CCI: the distance of the typical price from its n-bar average in units of 0.015 mean
// deviations (deviations from the current average).
void TCCIObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  const std::int32_t n = TruncLength(Params[0]);
  const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
  if (!Prologue(lookback, shortfall)) return;
  if (n < 1) return;
  const std::int32_t fb = FirstBar();
  for (std::int32_t i = fb; i <= kLastSlot; ++i) {
    const PriceRec& b = Bar(w, i);
    Slot(out, i)[3] = ToSingle((static_cast<long double>(b.High) + b.Low + b.Close) / 3);
  }
  const std::int32_t start = fb + lookback;
  if (start > kLastSlot) return;
  // Typical prices of one magnitude (the usual case) are summed exactly, so the sum can slide, and
  // the deviations can be summed in any order (see ExactDeviationSum).
  const Binades binades = BinadesOf(out, start - n + 1, kLastSlot, 3);
  const bool sliding = SumsAreExact(binades, n, false);  // as WindowSumsAreExact answers
  std::array<double, kOscSlots> typical;
  if (binades.usable)
    for (std::int32_t k = start - n + 1; k <= kLastSlot; ++k)
      typical[static_cast<std::size_t>(k)] = Slot(out, k)[3];
  const int growth_bits = GrowthBits(n);
  long double moving_sum = 0;
  if (sliding)
    for (std::int32_t k = start - n + 1; k < start; ++k) moving_sum += Slot(out, k)[3];
  for (std::int32_t i = start; i <= kLastSlot; ++i) {
    OscSlot& v = Slot(out, i);
    long double sum = 0;
    if (sliding) {
      moving_sum += Slot(out, i)[3];
      sum = moving_sum;
      moving_sum -= Slot(out, i - n + 1)[3];
    } else {
      for (std::int32_t k = i - n + 1; k <= i; ++k) sum += Slot(out, k)[3];
    }
    v[2] = ToSingle(sum / n);
    long double deviation = 0;
    if (!binades.usable ||
        !ExactDeviationSum(typical, binades, growth_bits, i - n + 1, i, v[2], deviation))
      for (std::int32_t k = i - n + 1; k <= i; ++k)
        deviation += std::fabs(static_cast<long double>(Slot(out, k)[3]) - v[2]);
    v[1] = ToSingle(deviation / n);
    // Equal typical prices have no deviation: the CCI is 0 there.
    v[0] = (v[1] == 0) ? 0 : ToSingle((static_cast<long double>(v[3]) - v[2]) / (0.015L * v[1]));
  }
}

// Rate of change: the q-bar change of the close (value 1), averaged over r slots and times 10.
// The slots below the first change hold 0 and enter the first averages.
void TRocObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  const std::int32_t q = TruncLength(Params[0]);
  const std::int32_t r = TruncLength(Params[1]);
  const std::int32_t lookback = std::max({TruncLength(MaxParam()), q, r});
  if (!Prologue(lookback, shortfall)) return;
  if (!LengthsUsable(*this, 2)) return;
  const std::int32_t s = FirstBar() + lookback - 1;
  for (std::int32_t i = s; i <= kLastSlot; ++i)
    Slot(out, i)[1] = ToSingle(static_cast<long double>(Bar(w, i).Close) - Bar(w, i - q).Close);
  for (std::int32_t i = s; i <= kLastSlot; ++i) {
    long double sum = 0;
    for (std::int32_t k = i - r + 1; k <= i; ++k) sum += Slot(out, k)[1];
    Slot(out, i)[0] = ToSingle(sum / r * 10);
  }
}

// Wilder's ADX. The smoothing runs on the per-bar ratios DM / TR, not on DM and TR separately.
void TAdxObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  const std::int32_t n = TruncLength(Params[0]);
  if (!Prologue(n, shortfall)) return;
  if (n < 1) return;
  const std::int32_t s = FirstBar() + n - 1;
  OscBuffer ratios{};  // value 0: +DM / TR x 100, value 1: -DM / TR x 100
  for (std::int32_t i = s; i <= kLastSlot; ++i) {
    const PriceRec& b = Bar(w, i);
    const PriceRec& p = Bar(w, i - 1);
    const long double up = static_cast<long double>(b.High) - p.High;
    const long double dn = static_cast<long double>(p.Low) - b.Low;
    long double plus_dm = 0;
    long double minus_dm = 0;
    if (b.High > p.High && b.Low >= p.Low) {
      plus_dm = up;
    } else if (b.Low < p.Low && b.High <= p.High) {
      minus_dm = dn;
    } else if (b.High > p.High && b.Low < p.Low) {  // outside bar: the larger move counts
      plus_dm = up;
      minus_dm = dn;
      if (plus_dm < minus_dm) {
        plus_dm = 0;
      } else if (minus_dm < plus_dm) {
        minus_dm = 0;
      }
    }
    const long double true_range = std::max({static_cast<long double>(b.High) - b.Low,
                                             std::fabs(static_cast<long double>(b.High) - p.Close),
                                             std::fabs(static_cast<long double>(b.Low) - p.Close)});
    OscSlot& ratio = Slot(ratios, i);
    if (plus_dm > minus_dm) ratio[0] = ToSingle(CheckedDiv(plus_dm, true_range) * 100);
    if (minus_dm > plus_dm) ratio[1] = ToSingle(CheckedDiv(minus_dm, true_range) * 100);
  }
  const std::int32_t t = s + n;
  if (t > kLastSlot) return;
  long double plus_sum = 0;
  long double minus_sum = 0;
  for (std::int32_t k = t - n + 1; k <= t; ++k) {
    plus_sum += Slot(ratios, k)[0];
    minus_sum += Slot(ratios, k)[1];
  }
  OscSlot& first = Slot(out, t);
  first[1] = ToSingle(plus_sum / n);
  first[2] = ToSingle(minus_sum / n);
  first[3] = DirectionalIndex(first[1], first[2]);
  first[0] = first[3];
  // The three smoothings are carried from slot to slot in locals (the values the slots hold).
  float plus_di = first[1];
  float minus_di = first[2];
  float adx = first[0];
  for (std::int32_t i = t + 1; i <= kLastSlot; ++i) {
    plus_di = ToSingle(((n - 1) * static_cast<long double>(plus_di) + Slot(ratios, i)[0]) / n);
    minus_di = ToSingle(((n - 1) * static_cast<long double>(minus_di) + Slot(ratios, i)[1]) / n);
    const float dx = DirectionalIndex(plus_di, minus_di);
    adx = ToSingle(((n - 1) * static_cast<long double>(adx) + dx) / n);
    Slot(out, i) = {adx, plus_di, minus_di, dx};
  }
}

}  // namespace tickwise
