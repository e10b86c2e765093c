// Kinds 15 (Wilder's RSI) and 16 (triangular-weighted RSI). Both split the bar-to-bar changes of
// the PriceField price into gains (scratch value 0) and losses (scratch value 1, negative) held in
// the scratch buffer of the computation's context.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/indicators/checked_math.h"
#include "core/indicators/kinds_access.h"
#include "core/indicators/kinds_oscillators.h"
#include "core/indicators/osc_calc.h"

namespace tickwise {

using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

namespace {

// Holds the computation's scratch buffer, zero-filled, and gives it back on every way out of the
// computation.
class RsiScratch {
 public:
  explicit RsiScratch(CalcContext& context)
      : context_(context), buffer_(context.AcquireScratch()) {}
  ~RsiScratch() { context_.ReleaseScratch(); }
  RsiScratch(const RsiScratch&) = delete;
  RsiScratch& operator=(const RsiScratch&) = delete;

  // False when the allocation failed: the context has told the user, and shortfall is -1.
  bool Ready(std::int32_t& shortfall) const {
    if (buffer_ != nullptr) return true;
    shortfall = -1;
    return false;
  }
  OscBuffer& Buffer() const { return *buffer_; }

 private:
  CalcContext& context_;
  OscBuffer* buffer_;
};

// The gain and loss of slot k: value 0 the rise (0 on a fall), value 1 the fall as a negative
// number (0 on a rise or no change). Chosen without a branch: rises and falls follow the prices,
// which no predictor can.
void SplitChange(const TOscObj& rec, const PriceWindow& w, std::int32_t k, OscBuffer& scratch) {
  const long double d = static_cast<long double>(PriceOf(Bar(w, k), rec.PriceField)) -
                        PriceOf(Bar(w, k - 1), rec.PriceField);
  const float change = ToSingle(d);
  const bool rise = d >= 0;
  OscSlot& s = Slot(scratch, k);
  s[0] = rise ? change : 0.0f;
  s[1] = rise ? 0.0f : change;
}

// Gains and losses of every slot from FirstBar + 1.
void SplitChanges(const TOscObj& rec, const PriceWindow& w, std::int32_t first_bar,
                  OscBuffer& scratch) {
  for (std::int32_t k = first_bar + 1; k <= kLastSlot; ++k) SplitChange(rec, w, k, scratch);
}

// The RSI of average gain a and average loss b (negative).
long double Rsi(long double a, long double b) {
  return a * 100 / (a - b);
}

// Kind 16 holds its weights in a table of this size; longer lengths are refused.
constexpr std::int32_t kMaxTriWeights = 50;

}  // namespace

// Wilder's RSI: simple averages of the first n changes, then Wilder's smoothing.
void TRsi_WObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall,
                     CalcContext& context) {
  const std::int32_t n = TruncLength(Params[0]);
  // The lookback always covers the n changes averaged, whatever NumParams a record holds.
  const std::int32_t lookback = std::max(TruncLength(MaxParam()), n);
  if (!Prologue(lookback, shortfall)) return;
  if (n < 1) return;
  const std::int32_t fb = FirstBar();
  RsiScratch scratch(context);
  if (!scratch.Ready(shortfall)) return;
  OscBuffer& changes = scratch.Buffer();
  // The changes of the first average are split first; the later ones inside the smoothing loop,
  // where they fill the time the smoothing chains wait. The smoothing cannot fail (an RSI lies
  // between 0 and 100), so a failing change fails as before.
  const std::int32_t s = fb + lookback;
  for (std::int32_t k = fb + 1; k <= std::min(s, kLastSlot); ++k) SplitChange(*this, w, k, changes);
  // With too few bars the oldest loaded bar counts as equal to the next one.
  if (shortfall > 0 && fb + 1 <= kLastSlot) Slot(changes, fb + 1) = {};
  if (s > kLastSlot) return;
  long double a = 0;
  long double b = 0;
  for (std::int32_t k = s - n + 1; k <= s; ++k) {
    a += Slot(changes, k)[0];
    b += Slot(changes, k)[1];
  }
  a /= n;
  b /= n;
  // Flat prices give no first value: it repeats the slot before (0), as later slots keep 0.
  Slot(out, s)[0] = (a - b != 0) ? ToSingle(Rsi(a, b)) : Slot(out, s - 1)[0];
  for (std::int32_t i = s + 1; i <= kLastSlot; ++i) {
    SplitChange(*this, w, i, changes);
    a = ((n - 1) * a + Slot(changes, i)[0]) / n;
    b = ((n - 1) * b + Slot(changes, i)[1]) / n;
    if (a - b != 0) Slot(out, i)[0] = ToSingle(Rsi(a, b));
  }
}

// Triangular-weighted RSI: the last n - 1 changes weighted 1, 2, ... up to the middle and back
// down, in n-ths (only the first n - 1 of the n weights are used).
void TRsi_TObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall,
                     CalcContext& context) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  const std::int32_t n = TruncLength(Params[0]);
  // The number of weighted changes follows the length as the record held it, even when a short
  // length is raised to 3 below.
  const std::int32_t terms = n - 1;
  std::array<long double, kMaxTriWeights> weights{};
  if (n < 4) {
    Params[0] = 3;
    weights[0] = 0.333L;
    weights[1] = 0.667L;
    weights[2] = 0.333L;
  } else if (n > kMaxTriWeights) {
    shortfall = -1;  // more weights than the table holds
    return;
  } else {
    for (std::int32_t k = 0; k <= n / 2; ++k) {
      const long double wk = static_cast<long double>(k + 1) / n;
      weights[static_cast<std::size_t>(k)] = wk;
      weights[static_cast<std::size_t>(n - 1 - k)] = wk;
    }
  }
  if (terms < 1) return;  // no change to average
  const std::int32_t fb = FirstBar();
  RsiScratch scratch(context);
  if (!scratch.Ready(shortfall)) return;
  OscBuffer& changes = scratch.Buffer();
  SplitChanges(*this, w, fb, changes);

  long double weight_sum = 0;
  for (std::int32_t k = 0; k < terms; ++k) weight_sum += weights[static_cast<std::size_t>(k)];
  for (std::int32_t i = fb + terms; i <= kLastSlot; ++i) {
    long double up = 0;
    long double down = 0;
    for (std::int32_t k = 0; k < terms; ++k) {
      up += weights[static_cast<std::size_t>(k)] * Slot(changes, i - k)[0];
      down += weights[static_cast<std::size_t>(k)] * Slot(changes, i - k)[1];
    }
    const long double a = up / weight_sum;
    const long double b = down / weight_sum;
    if (a - b != 0) Slot(out, i)[0] = ToSingle(Rsi(a, b));
  }
}

}  // namespace tickwise
