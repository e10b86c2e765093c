#include "core/indicators/kinds_averages.h"

#include <algorithm>

#include "core/indicators/kinds_common.h"

namespace tickwise {

using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

// Every length below 1 gives an empty line, and every window stays within the loaded bars:
// a loop never starts below FirstBar + its own length, whatever NumParams says.

void TAriMAObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                     CalcContext&) {
  const std::int32_t lookback = TruncLength(MaxParam());
  if (!Prologue(lookback, shortfall)) return;
  const std::int32_t first = FirstBar();
  CopyPriceToValue3(prices, buffer);
  for (std::int32_t j = 0; j < LineCount(NumParams); ++j) {
    const std::int32_t n = TruncLength(Params[static_cast<std::size_t>(j)]);
    if (n < 1 || n > kMaxLookback) continue;
    const std::int32_t start = first + std::max(lookback, n);
    if (start > kLastSlot) continue;
    // Prices of one magnitude (the usual case) are summed exactly, so the sum can slide.
    if (WindowSumsAreExact(buffer, start - n + 1, kLastSlot, 3, n, false)) {
      long double sum = 0;
      for (std::int32_t k = start - n + 1; k < start; ++k) sum += Slot(buffer, k)[3];
      for (std::int32_t i = start; i <= kLastSlot; ++i) {
        sum += Slot(buffer, i)[3];
        Slot(buffer, i)[static_cast<std::size_t>(j)] = ToSingle(sum / n);
        sum -= Slot(buffer, i - n + 1)[3];
      }
      continue;
    }
    for (std::int32_t i = start; i <= kLastSlot; ++i) {
      long double sum = 0;
      for (std::int32_t k = i - n + 1; k <= i; ++k) sum += Slot(buffer, k)[3];
      Slot(buffer, i)[static_cast<std::size_t>(j)] = ToSingle(sum / n);
    }
  }
}

// Each average starts from the empty slot below the oldest bar and approaches the prices from
// there, as users of the program know it.
void TExpMAObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                     CalcContext&) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  const std::int32_t first = FirstBar();
  if (first > kLastSlot) return;
  for (std::int32_t j = 0; j < LineCount(NumParams); ++j) {
    const auto line = static_cast<std::size_t>(j);
    const float length = Params[line];
    if (TruncLength(length) < 1) continue;
    const long double alpha = CheckedDiv(2.0L, static_cast<long double>(length) + 1);
    float average = P(prices, first - 1);
    Slot(buffer, first - 1)[line] = average;
    for (std::int32_t i = first; i <= kLastSlot; ++i) {
      average = ToSingle((1 - alpha) * average + alpha * P(prices, i));
      Slot(buffer, i)[line] = average;
    }
  }
}

// The fit runs over n + 1 bars (p[i-n] .. p[i]) and gives the fitted value at the newest one.
void TRegrLineMAObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                          CalcContext&) {
  const std::int32_t lookback = TruncLength(MaxParam());
  if (!Prologue(lookback, shortfall)) return;
  const std::int32_t first = FirstBar();
  CopyPriceToValue3(prices, buffer);
  for (std::int32_t j = 0; j < LineCount(NumParams); ++j) {
    const std::int32_t n = TruncLength(Params[static_cast<std::size_t>(j)]);
    if (n < 1 || n > kMaxLookback) continue;
    const std::int32_t m = n + 1;
    for (std::int32_t i = first + std::max(lookback, n); i <= kLastSlot; ++i) {
      const LineFit fit =
          FitLine(m, [&](std::int32_t x) -> long double { return Slot(buffer, i - n + x - 1)[3]; });
      Slot(buffer, i)[static_cast<std::size_t>(j)] = ToSingle(fit.a + fit.b * m);
    }
  }
}

void TMAEnvlObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                      CalcContext&) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  const std::int32_t first = FirstBar();
  if (first > kLastSlot || TruncLength(Params[0]) < 1) return;
  const long double alpha = CheckedDiv(2.0L, static_cast<long double>(Params[0]) + 1);
  Slot(buffer, first - 1)[2] = P(prices, first - 1);
  for (std::int32_t i = first; i <= kLastSlot; ++i) {
    OscSlot& s = Slot(buffer, i);
    s[2] = ToSingle((1 - alpha) * Slot(buffer, i - 1)[2] + alpha * P(prices, i));
    s[0] = ToSingle((1 + static_cast<long double>(Params[1])) * s[2]);
    s[1] = ToSingle((1 - static_cast<long double>(Params[2])) * s[2]);
  }
}

// Straight segments through the newest n + 1 bars; a length that reaches below the oldest loaded
// bar is shortened to the bars there are.
void TRegrObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                    CalcContext&) {
  shortfall = 0;
  const std::int32_t bars = std::min(BarCount, kMaxWindowBars);
  for (std::int32_t j = 0; j < LineCount(NumParams); ++j) {
    std::int32_t n = TruncLength(Params[static_cast<std::size_t>(j)]);
    if (n >= bars) n = bars - 1;
    if (n < 1) continue;
    const std::int32_t s = kLastSlot - n;
    const std::int32_t m = n + 1;
    const LineFit fit =
        FitLine(m, [&](std::int32_t x) -> long double { return P(prices, s + x - 1); });
    for (std::int32_t k = s; k <= kLastSlot; ++k)
      Slot(buffer, k)[static_cast<std::size_t>(j)] = ToSingle(fit.a + fit.b * (k - s + 1));
  }
}

// The average is of the PriceField price; the differences are of the bar's own high, low and
// close (high and low only when the series carries them).
void TDeTrendObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                       CalcContext&) {
  shortfall = 0;
  const std::int32_t n = TruncLength(Params[0]);
  if (n < 1) return;
  if (!Prologue(n, shortfall)) return;
  const std::int32_t first = FirstBar();
  if (Format < 1 || Format > 7) return;
  std::array<float, kOscSlots> scratch{};
  for (std::int32_t i = first; i <= kLastSlot; ++i)
    scratch[static_cast<std::size_t>(i)] = P(prices, i);
  const bool with_high_low = Format >= 3;
  for (std::int32_t i = first + n + 1; i <= kLastSlot; ++i) {
    long double sum = 0;
    for (std::int32_t k = i - n + 1; k <= i; ++k) sum += scratch[static_cast<std::size_t>(k)];
    OscSlot& s = Slot(buffer, i);
    s[3] = ToSingle(sum / n);
    const PriceRec& bar = Bar(prices, i);
    if (with_high_low) {
      s[0] = ToSingle(static_cast<long double>(bar.High) - s[3]);
      s[1] = ToSingle(static_cast<long double>(bar.Low) - s[3]);
    }
    s[2] = ToSingle(static_cast<long double>(bar.Close) - s[3]);
  }
}

// The slope per bar of the least-squares line through the newest n prices (n >= 2: one point
// has no slope).
void TRegrSlpObj::Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                       CalcContext&) {
  shortfall = 0;
  const std::int32_t n = TruncLength(Params[0]);
  if (n < 2) return;
  if (!Prologue(n, shortfall)) return;
  for (std::int32_t i = FirstBar() + n - 1; i <= kLastSlot; ++i) {
    const LineFit fit =
        FitLine(n, [&](std::int32_t x) -> long double { return P(prices, i - n + x); });
    Slot(buffer, i)[0] = ToSingle(fit.b);
  }
}

}  // namespace tickwise
