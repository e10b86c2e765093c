// The kinds with fast paths (sliding sums and windows, sums known to be exact taken in any order,
// loops run side by side, chains carried in locals, choices made without branches) against the
// plain routines they replaced, kept here as they were: every output slot bit for bit, the
// shortfall, the record's counts and any error, over a few hundred random series of every shape the
// fast paths must take or refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/indicators/checked_math.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/kinds_common.h"
#include "kinds_test_support.h"

namespace tickwise {
namespace {

using kind_tests::Ohlc;
using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

// ---- The plain routines: every sum taken slot by slot, every loop on its own.

long double PlainExpAlpha(float length) {
  // The smoothing factor of an exponential average: length 9 gives 2 / 10 = 0.2, and length 1
  // gives 1, so the average simply follows its input. MACD calls it only after PlainLengthsUsable
  // has accepted the length.
  return 2.0L / (static_cast<long double>(length) + 1);
}

// True only when every one of the first `count` parameters has a TruncLength of at least 1; a
// count of 0 gives true. MACD checks three lengths and Stochastics two before any slot is written,
// so a refused length leaves the buffer as Prologue left it.
bool PlainLengthsUsable(const TOscObj& rec, int count) {
  for (int j = 0; j < count; ++j)
    if (TruncLength(rec.Params[static_cast<std::size_t>(j)]) < 1) return false;
  return true;
}

// The extremes of a run of bars: `highest` from their Highs and `lowest` from their Lows, taken
// independently.
struct PlainRange {
  float highest;
  float lowest;
};

// Covers from..to inclusive and is seeded from bar `from`, so it needs no sentinel. std::max and
// std::min keep the running value when a compare with NaN is false. A NaN High after the first bar
// is therefore passed over, but a NaN in the seed bar stays. The fast path must reproduce exactly
// this behaviour.
PlainRange PlainRangeOver(const PriceWindow& w, std::int32_t from, std::int32_t to) {
  PlainRange r{Bar(w, from).High, Bar(w, from).Low};
  for (std::int32_t k = from + 1; k <= to; ++k) {
    r.highest = std::max(r.highest, Bar(w, k).High);
    r.lowest = std::min(r.lowest, Bar(w, k).Low);
  }
  return r;
}

// The directional index |+DI − −DI| / (+DI + −DI) × 100, or 0 when the two sum to zero. For
// example, 30 and 10 give 20 / 40 × 100 = 50.
float PlainDirectionalIndex(float plus_di, float minus_di) {
  const long double sum = static_cast<long double>(plus_di) + minus_di;
  if (sum == 0) return 0;
  return ToSingle(std::fabs((plus_di - static_cast<long double>(minus_di)) / sum) * 100);
}

class PlainAriMA : public TOscObj {
 public:
  void Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
            CalcContext&) override {
    const std::int32_t lookback = TruncLength(MaxParam());
    if (!Prologue(lookback, shortfall)) return;
    const std::int32_t first = FirstBar();
    CopyPriceToValue3(prices, buffer);
    for (std::int32_t j = 0; j < LineCount(NumParams); ++j) {
      const std::int32_t n = TruncLength(Params[static_cast<std::size_t>(j)]);
      if (n < 1 || n > kMaxLookback) continue;
      // Starting at first + max(lookback, n) keeps the window start i − n + 1 after `first`, so
      // the window only covers slots already filled from prices.
      for (std::int32_t i = first + std::max(lookback, n); i <= kLastSlot; ++i) {
        long double sum = 0;
        for (std::int32_t k = i - n + 1; k <= i; ++k) sum += Slot(buffer, k)[3];
        Slot(buffer, i)[static_cast<std::size_t>(j)] = ToSingle(sum / n);
      }
    }
  }
};

// Seeds each line with the price at first − 1, then applies (1 − α) × previous + α × price one
// slot at a time. α comes from CheckedDiv, whereas PlainExpAlpha divides directly.
class PlainExpMA : public TOscObj {
 public:
  void Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
            CalcContext&) override {
    if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
    const std::int32_t first = FirstBar();
    if (first > kLastSlot) return;
    for (std::int32_t j = 0; j < LineCount(NumParams); ++j) {
      const auto line = static_cast<std::size_t>(j);
      const float length = Params[line];
      if (TruncLength(length) < 1) continue;
      const long double alpha = CheckedDiv(2.0L, static_cast<long double>(length) + 1);
      Slot(buffer, first - 1)[line] = P(prices, first - 1);
      for (std::int32_t i = first; i <= kLastSlot; ++i)
        Slot(buffer, i)[line] =
            ToSingle((1 - alpha) * Slot(buffer, i - 1)[line] + alpha * P(prices, i));
    }
  }
};

class PlainMACD : public TOscObj {
 public:
  void Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) override {
    if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
    if (!PlainLengthsUsable(*this, 3)) return;
    const std::int32_t fb = FirstBar();
    if (fb > kLastSlot) return;
    for (std::size_t j = 0; j < 2; ++j) {
      const long double a = PlainExpAlpha(Params[j]);
      for (std::int32_t i = fb; i <= kLastSlot; ++i)
        Slot(out, i)[j] = ToSingle((1 - a) * Slot(out, i - 1)[j] + a * Bar(w, i).Close);
    }
    for (std::int32_t i = fb; i <= kLastSlot; ++i)
      Slot(out, i)[2] = ToSingle(static_cast<long double>(Slot(out, i)[0]) - Slot(out, i)[1]);
    const long double a = PlainExpAlpha(Params[2]);
    // Seeding with the first difference makes the signal at fb equal that difference: (1 − a) × d
    // + a × d = d.
    Slot(out, fb - 1)[0] = Slot(out, fb)[2];
    for (std::int32_t i = fb; i <= kLastSlot; ++i)
      Slot(out, i)[0] = ToSingle((1 - a) * Slot(out, i - 1)[0] + a * Slot(out, i)[2]);
    for (std::int32_t i = fb; i <= kLastSlot; ++i) {
      OscSlot& v = Slot(out, i);
      v[1] = v[0];
      v[0] = v[2];
    }
  }
};

class PlainStoch : public TOscObj {
 public:
  void Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) override {
    const std::int32_t n = TruncLength(Params[0]);
    const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
    if (!Prologue(lookback, shortfall)) return;
    if (!PlainLengthsUsable(*this, 2)) return;
    // PlainLengthsUsable tested only the truncated length, so a fractional Params[1] such as 2.5
    // is used as it stands: α = 0.4.
    const long double alpha = 1.0L / Params[1];
    const std::int32_t s = FirstBar() + lookback - 1;
    for (std::int32_t i = s; i <= kLastSlot; ++i) {
      const PlainRange r = PlainRangeOver(w, i - n, i);
      OscSlot& v = Slot(out, i);
      // Both extremes zero give 0. A flat but nonzero range repeats the previous %K. Otherwise,
      // high 12, low 8 and close 11 give (11 − 8) × 100 / 4 = 75.
      if (r.highest == 0 && r.lowest == 0) {
        v[2] = 0;
      } else if (r.highest == r.lowest) {
        v[2] = Slot(out, i - 1)[2];
      } else {
        v[2] = ToSingle((static_cast<long double>(Bar(w, i).Close) - r.lowest) * 100 /
                        (static_cast<long double>(r.highest) - r.lowest));
      }
    }
    for (std::int32_t i = s + 1; i <= kLastSlot; ++i) {
      OscSlot& v = Slot(out, i);
      const OscSlot& prev = Slot(out, i - 1);
      v[0] = ToSingle(v[2] * alpha + prev[0] * (1 - alpha));
      v[1] = ToSingle(v[0] * alpha + prev[1] * (1 - alpha));
    }
  }
};

class PlainCCI : public TOscObj {
 public:
  void Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) override {
    const std::int32_t n = TruncLength(Params[0]);
    const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
    if (!Prologue(lookback, shortfall)) return;
    if (n < 1) return;
    const std::int32_t fb = FirstBar();
    for (std::int32_t i = fb; i <= kLastSlot; ++i) {
      const PriceRec& b = Bar(w, i);
      Slot(out, i)[3] = ToSingle((static_cast<long double>(b.High) + b.Low + b.Close) / 3);
    }
    // Starting at fb + lookback, with lookback ≥ n, puts every window slot at fb + 1 or later, all
    // of them with typical prices.
    for (std::int32_t i = fb + lookback; i <= kLastSlot; ++i) {
      OscSlot& v = Slot(out, i);
      long double sum = 0;
      for (std::int32_t k = i - n + 1; k <= i; ++k) sum += Slot(out, k)[3];
      v[2] = ToSingle(sum / n);
      long double deviation = 0;
      for (std::int32_t k = i - n + 1; k <= i; ++k)
        deviation += std::fabs(static_cast<long double>(Slot(out, k)[3]) - v[2]);
      v[1] = ToSingle(deviation / n);
      v[0] = (v[1] == 0) ? 0 : ToSingle((static_cast<long double>(v[3]) - v[2]) / (0.015L * v[1]));
    }
  }
};

class PlainAdx : public TOscObj {
 public:
  void Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) override {
    const std::int32_t n = TruncLength(Params[0]);
    if (!Prologue(n, shortfall)) return;
    if (n < 1) return;
    const std::int32_t s = FirstBar() + n - 1;
    OscBuffer ratios{};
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
      } else if (b.High > p.High && b.Low < p.Low) {
        plus_dm = up;
        minus_dm = dn;
        // When both moves occurred, only the larger is kept. On a tie both survive, but neither
        // ratio below is written, so that slot counts as 0 for both.
        if (plus_dm < minus_dm) {
          plus_dm = 0;
        } else if (minus_dm < plus_dm) {
          minus_dm = 0;
        }
      }
      const long double true_range =
          std::max({static_cast<long double>(b.High) - b.Low,
                    std::fabs(static_cast<long double>(b.High) - p.Close),
                    std::fabs(static_cast<long double>(b.Low) - p.Close)});
      OscSlot& ratio = Slot(ratios, i);
      if (plus_dm > minus_dm) ratio[0] = ToSingle(CheckedDiv(plus_dm, true_range) * 100);
      if (minus_dm > plus_dm) ratio[1] = ToSingle(CheckedDiv(minus_dm, true_range) * 100);
    }
    // The first window spans slots s + 1 to t, so the ratio at slot s never enters the sums. With
    // no room for slot t, nothing is written to the output.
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
    first[3] = PlainDirectionalIndex(first[1], first[2]);
    first[0] = first[3];
    for (std::int32_t i = t + 1; i <= kLastSlot; ++i) {
      OscSlot& v = Slot(out, i);
      const OscSlot& prev = Slot(out, i - 1);
      // Wilder smoothing ((n − 1) × previous + new) / n. With n = 14, a previous value of 20 and a
      // new one of 34 give (13 × 20 + 34) / 14 = 21.
      v[1] = ToSingle(((n - 1) * static_cast<long double>(prev[1]) + Slot(ratios, i)[0]) / n);
      v[2] = ToSingle(((n - 1) * static_cast<long double>(prev[2]) + Slot(ratios, i)[1]) / n);
      v[3] = PlainDirectionalIndex(v[1], v[2]);
      v[0] = ToSingle(((n - 1) * static_cast<long double>(prev[0]) + v[3]) / n);
    }
  }
};

// Wilder's RSI with its gains and losses split by a branch.
class PlainRsiW : public TOscObj {
 public:
  void Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) override {
    const std::int32_t n = TruncLength(Params[0]);
    const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
    if (!Prologue(lookback, shortfall)) return;
    if (n < 1) return;
    const std::int32_t fb = FirstBar();
    auto scratch = std::make_unique<OscBuffer>();
    OscBuffer& changes = *scratch;
    for (std::int32_t k = fb + 1; k <= kLastSlot; ++k) {
      const long double d = static_cast<long double>(PriceOf(Bar(w, k), PriceField)) -
                            PriceOf(Bar(w, k - 1), PriceField);
      OscSlot& s = Slot(changes, k);
      // Zero and −0 count as gains. A NaN change fails the test and lands among the losses.
      if (d >= 0) {
        s[0] = ToSingle(d);
        s[1] = 0;
      } else {
        s[0] = 0;
        s[1] = ToSingle(d);
      }
    }
    // When Prologue reports a shortfall, the change at fb + 1 is zeroed, so it adds nothing to the
    // first average.
    if (shortfall > 0 && fb + 1 <= kLastSlot) Slot(changes, fb + 1) = {};
    const std::int32_t s = fb + lookback;
    if (s > kLastSlot) return;
    long double a = 0;
    long double b = 0;
    for (std::int32_t k = s - n + 1; k <= s; ++k) {
      a += Slot(changes, k)[0];
      b += Slot(changes, k)[1];
    }
    a /= n;
    b /= n;
    // b ≤ 0, so a − b is the whole movement: a = 2 and b = −1 give 200 / 3 ≈ 66.7. With no
    // movement the first slot copies its predecessor, and later slots are left as they were.
    Slot(out, s)[0] = (a - b != 0) ? ToSingle(a * 100 / (a - b)) : Slot(out, s - 1)[0];
    for (std::int32_t i = s + 1; i <= kLastSlot; ++i) {
      a = ((n - 1) * a + Slot(changes, i)[0]) / n;
      b = ((n - 1) * b + Slot(changes, i)[1]) / n;
      if (a - b != 0) Slot(out, i)[0] = ToSingle(a * 100 / (a - b));
    }
  }
};

// Bollinger bands with both sums taken slot by slot.
class PlainBolBand : public TOscObj {
 public:
  void Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
            CalcContext&) override {
    const std::int32_t lookback = TruncLength(MaxParam());
    if (!Prologue(lookback, shortfall)) return;
    CopyPriceToValue3(prices, buffer);
    const std::int32_t n = TruncLength(Params[0]);
    const std::int32_t m = TruncLength(Params[1]);
    if (n < 1 || m < 1 || n > kMaxLookback || m > kMaxLookback) return;
    const long double k = Params[2];
    const std::int32_t start = FirstBar() + std::max({lookback, n, m});
    for (std::int32_t i = start; i <= kLastSlot; ++i) {
      long double sum = 0;
      for (std::int32_t j = i - n + 1; j <= i; ++j) sum += Slot(buffer, j)[3];
      OscSlot& s = Slot(buffer, i);
      s[2] = ToSingle(sum / n);
      long double sum_p = 0, sum_p2 = 0;
      for (std::int32_t j = i - m + 1; j <= i; ++j) {
        const long double p = Slot(buffer, j)[3];
        sum_p += p;
        sum_p2 += p * p;
      }
      // fabs keeps a difference that cancellation made slightly negative out of the square root.
      const long double sd = CheckedSqrt(CheckedDiv(std::fabs(sum_p2 - sum_p * sum_p / m), m - 1));
      s[0] = ToSingle(s[2] + k * sd);
      s[1] = ToSingle(s[2] - k * sd);
    }
  }
};

// ---- Random series of every shape.

enum class Shape { kOneMagnitude, kFarApart, kFlatRuns, kSignsAndZeros, kNotNumbers };

// Close is a random walk floored at 1 and scaled by a power of two between 2^-6 and 2^14. High and
// low lie within 2% either side of it. Each shape then rewrites some bars by a roll of 0–99: 4%
// jumps to far-apart values; steady prices moving on only 20% of bars with high = low; 10% zeros,
// 4% negative zeros and 16% mirrored below zero; or NaN highs, NaN lows and infinite closes.
std::vector<Ohlc> Series(Shape shape, std::mt19937& random, int count) {
  std::uniform_real_distribution<float> step(-0.6f, 0.6f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 99);
  const float scale = std::ldexp(1.0f, std::uniform_int_distribution<int>(-6, 14)(random));
  std::vector<Ohlc> bars;
  float close = 40;
  for (int k = 0; k < count; ++k) {
    if (shape != Shape::kFlatRuns || pick(random) < 20)
      close = std::max(1.0f, close + step(random));
    float c = close * scale / 32;
    float high = c * (1 + unit(random) / 50);
    float low = c * (1 - unit(random) / 50);
    const int roll = pick(random);
    switch (shape) {
      case Shape::kOneMagnitude:
        break;
      case Shape::kFarApart:
        if (roll < 4) c = high = low = (roll % 2 == 0) ? 3e-6f : 7e6f;
        break;
      case Shape::kFlatRuns:
        high = low = c;
        break;
      case Shape::kSignsAndZeros:
        if (roll < 10) c = high = low = 0;
        if (roll >= 10 && roll < 14) c = high = low = -0.0f;
        if (roll >= 14 && roll < 30) {
          c = -c;
          // Swapping before negating keeps high ≥ low after the mirror.
          std::swap(high, low);
          high = -high;
          low = -low;
        }
        break;
      case Shape::kNotNumbers:
        if (roll < 2) high = std::numeric_limits<float>::quiet_NaN();
        if (roll == 2) low = std::numeric_limits<float>::quiet_NaN();
        if (roll == 3) c = std::numeric_limits<float>::infinity();
        break;
    }
    bars.push_back({c, high, low, c});
  }
  return bars;
}

// `buffer` stays null when the run threw; `error` then holds the message.
struct Outcome {
  std::unique_ptr<OscBuffer> buffer;
  std::int32_t shortfall = 0;
  std::string error;
  std::int32_t display_count = 0;
  std::array<float, 4> params{};
};

// DisplayCount and Params are read after either outcome, so the record's state is compared even
// when an error ended the run.
Outcome Run(TOscObj& rec, const std::vector<Ohlc>& bars, std::int32_t display) {
  Outcome outcome;
  try {
    auto run = kind_tests::RunKind(rec, bars, display);
    outcome.buffer = std::move(run.buffer);
    outcome.shortfall = run.shortfall;
  } catch (const EMathError& error) {
    outcome.error = error.what();  // the drawing pass drops the buffer
  }
  outcome.display_count = rec.DisplayCount;
  outcome.params = rec.Params;
  return outcome;
}

// About 16 draws in 21 pick a fixed value, zero, a negative, fractions and 600 among them; the
// rest pick a whole length from 1 to 80.
float RandomLength(std::mt19937& random) {
  static const float kLengths[] = {1, 2, 3, 5, 9, 13, 14, 20, 21, 26, 52, 0, -3, 0.5f, 2.5f, 600};
  std::uniform_int_distribution<int> pick(0, 20);
  const int k = pick(random);
  if (k < 16) return kLengths[k];
  return static_cast<float>(std::uniform_int_distribution<int>(1, 80)(random));
}

// Runs the fast kind and the plain routine on the same series, parameters and display count. It
// then requires equal errors, shortfalls, counts and parameter bytes, and every output slot equal
// byte for byte, so NaNs and signed zeros must match too.
template <typename Plain>
void ExpectSameAsPlain(IndicatorKind kind, int trials) {
  // Seeding from the kind makes every kind's trials repeatable on their own.
  std::mt19937 random(1000 + kind);
  const Shape shapes[] = {Shape::kOneMagnitude, Shape::kFarApart, Shape::kFlatRuns,
                          Shape::kSignsAndZeros, Shape::kNotNumbers};
  int computed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const Shape shape = shapes[trial % 5];
    const int count = trial % 3 == 0 ? 511 : std::uniform_int_distribution<int>(1, 511)(random);
    const std::vector<Ohlc> bars = Series(shape, random, count);
    auto made = CreateIndicator(kind);
    ASSERT_NE(made, nullptr);
    if (trial % 4 != 0) {  // the catalogue's defaults every fourth trial
      for (int j = 0; j < 4; ++j) made->Params[static_cast<std::size_t>(j)] = RandomLength(random);
      // Kind 12 reads Params[2] as the band multiplier, so it stays 2 rather than a random length.
      if (kind == 12) made->Params[2] = 2;
      made->SetNumLines(std::uniform_int_distribution<int>(1, 3)(random));
    }
    const std::int32_t display = std::uniform_int_distribution<int>(1, 511)(random);
    Plain plain;
    // Copies only the base record, so the plain routine starts with the same parameters and line
    // count as the fast one.
    static_cast<TOscObj&>(plain) = *made;
    const Outcome fast = Run(*made, bars, display);
    const Outcome expected = Run(plain, bars, display);
    const std::string where = "kind " + std::to_string(kind) + " trial " + std::to_string(trial);
    ASSERT_EQ(fast.error, expected.error) << where;
    EXPECT_EQ(fast.shortfall, expected.shortfall) << where;
    EXPECT_EQ(fast.display_count, expected.display_count) << where;
    EXPECT_EQ(std::memcmp(fast.params.data(), expected.params.data(), sizeof(fast.params)), 0)
        << where;
    if (!fast.buffer || !expected.buffer) continue;
    ++computed;
    for (std::size_t slot = 0; slot < kOscSlots; ++slot)
      ASSERT_EQ(std::memcmp((*fast.buffer)[slot].data(), (*expected.buffer)[slot].data(),
                            sizeof(OscSlot)),
                0)
          << where << " slot " << slot << ": " << (*fast.buffer)[slot][0] << " "
          << (*fast.buffer)[slot][1] << " " << (*fast.buffer)[slot][2] << " "
          << (*fast.buffer)[slot][3] << " against " << (*expected.buffer)[slot][0] << " "
          << (*expected.buffer)[slot][1] << " " << (*expected.buffer)[slot][2] << " "
          << (*expected.buffer)[slot][3];
  }
  // More than half of the trials must have produced buffers on both sides, so the byte comparison
  // is never carried by errors alone.
  EXPECT_GT(computed, trials / 2);
}

// Each test passes the catalogue number of its kind and 400 trials, which gives 80 per shape.
TEST(FastPaths, ArithmeticAverageEqualsThePlainSums) {
  ExpectSameAsPlain<PlainAriMA>(1, 400);
}

TEST(FastPaths, ExponentialAverageEqualsThePlainLoop) {
  ExpectSameAsPlain<PlainExpMA>(2, 400);
}

TEST(FastPaths, BollingerBandsEqualThePlainSums) {
  ExpectSameAsPlain<PlainBolBand>(12, 400);
}

TEST(FastPaths, WildersRsiEqualsThePlainSplit) {
  ExpectSameAsPlain<PlainRsiW>(15, 400);
}

TEST(FastPaths, MacdEqualsThePlainLoops) {
  ExpectSameAsPlain<PlainMACD>(14, 400);
}

TEST(FastPaths, StochasticsEqualThePlainRanges) {
  ExpectSameAsPlain<PlainStoch>(17, 400);
}

TEST(FastPaths, CciEqualsThePlainSums) {
  ExpectSameAsPlain<PlainCCI>(23, 400);
}

TEST(FastPaths, AdxEqualsThePlainLoops) {
  ExpectSameAsPlain<PlainAdx>(25, 400);
}

// ToSingle looks at the extended value only when the single came out as the largest one, an
// infinity or NaN: it must still raise exactly for the finite values beyond the largest single,
// also those that round down to it.
TEST(FastPaths, ToSingleRaisesExactlyBeyondTheLargestSingle) {
  const long double largest = std::numeric_limits<float>::max();
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    long double value;
    bool raises;
  };
  // Under round-to-nearest, largest × (1 + 2^-40) is finite but still converts to the largest
  // single, so only the extended value shows it must raise. 0x1p-140 is a subnormal single.
  const Case cases[] = {
      {largest, false},
      {-largest, false},
      {largest * (1 + 0x1p-40L), true},  // rounds down to the largest single
      {-largest * (1 + 0x1p-40L), true},
      {largest * (1 - 0x1p-40L), false},  // rounds up to it
      {largest * 2, true},
      {1e39L, true},
      {inf, false},  // infinities and NaN pass through
      {-inf, false},
      {std::numeric_limits<long double>::quiet_NaN(), false},
      {0x1p-140L, false},
      {0.0L, false},
  };
  for (const Case& c : cases) {
    if (c.raises) {
      EXPECT_THROW(ToSingle(c.value), EMathError) << static_cast<double>(c.value);
    } else {
      // Values that must not raise are compared bitwise with the plain conversion, so NaN and the
      // sign of zero also have to match.
      const float single = ToSingle(c.value);
      const float plain = static_cast<float>(c.value);
      EXPECT_EQ(std::memcmp(&single, &plain, sizeof single), 0) << static_cast<double>(c.value);
    }
  }
}

}  // namespace
}  // namespace tickwise
