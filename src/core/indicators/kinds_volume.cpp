#include "core/indicators/kinds_volume.h"

#include <algorithm>
#include <cstdint>

#include "core/indicators/checked_math.h"
#include "core/indicators/kinds_access.h"

namespace tickwise {

using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

namespace {

// The first slot of the kinds that fill the displayed bars and the one below them, held inside
// the window (`lowest` is 1 when the slot before is read).
std::int32_t DisplayedFrom(std::int32_t display_count, std::int32_t lowest) {
  const std::int64_t from = std::int64_t{kLastSlot} - display_count;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(from, lowest, kLastSlot + 1));
}

}  // namespace

// Williams' accumulation/distribution: starts at the first close and adds the close minus the
// true low on an up bar, subtracts the true high minus the close on a down bar.
void TWmsADObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  shortfall = 0;
  const std::int32_t fb = FirstBar();
  if (fb > kLastSlot) return;
  Slot(out, fb)[0] = Bar(w, fb).Close;
  for (std::int32_t i = fb + 1; i <= kLastSlot; ++i) {
    const PriceRec& b = Bar(w, i);
    const float close1 = Bar(w, i - 1).Close;
    OscSlot& v = Slot(out, i);
    const float before = Slot(out, i - 1)[0];
    if (b.Close > close1) {
      v[1] = ToSingle(static_cast<long double>(b.Close) - std::min(b.Low, close1));
      v[0] = ToSingle(static_cast<long double>(before) + v[1]);
    } else if (b.Close < close1) {
      v[2] = ToSingle(static_cast<long double>(std::max(b.High, close1)) - b.Close);
      v[0] = ToSingle(static_cast<long double>(before) - v[2]);
    } else {
      v[0] = before;
    }
  }
}

// Intraday intensity: where the close lies in the bar's range, times the volume, accumulated.
// A bar without range counts the previous bar's contribution again.
void TIntensityObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall,
                         CalcContext&) {
  shortfall = 0;
  const std::int32_t fb = FirstBar();
  if (fb > kLastSlot) return;
  Slot(out, fb - 1)[0] = 0;
  Slot(out, fb - 1)[1] = 0;
  for (std::int32_t i = fb; i <= kLastSlot; ++i) {
    const PriceRec& b = Bar(w, i);
    OscSlot& v = Slot(out, i);
    const OscSlot& prev = Slot(out, i - 1);
    const long double range = static_cast<long double>(b.High) - b.Low;
    if (range > 0) {
      v[1] = ToSingle((2 * static_cast<long double>(b.Close) - b.High - b.Low) / range * b.Volume);
    } else {
      v[1] = prev[1];
    }
    v[0] = ToSingle(static_cast<long double>(prev[0]) + v[1]);
  }
}

// Volume of the displayed bars and the one below them, with +1 for an up bar (an unchanged close
// counts as up) and -1 for a down bar.
void TVolObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  shortfall = 0;
  for (std::int32_t i = DisplayedFrom(DisplayCount, 1); i <= kLastSlot; ++i) {
    OscSlot& v = Slot(out, i);
    v[0] = Bar(w, i).Volume;
    v[1] = Bar(w, i).Close < Bar(w, i - 1).Close ? -1.0f : 1.0f;
  }
}

void TTcBoPObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  shortfall = 0;
  for (std::int32_t i = DisplayedFrom(DisplayCount, 0); i <= kLastSlot; ++i)
    Slot(out, i)[0] = Bar(w, i).TcBop;
}

void TTcMsObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  shortfall = 0;
  for (std::int32_t i = DisplayedFrom(DisplayCount, 0); i <= kLastSlot; ++i)
    Slot(out, i)[0] = Bar(w, i).TcMs;
}

}  // namespace tickwise
