// Moving sums that slide without changing a bit of the per-slot sums.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/indicators/osc_obj.h"

namespace tickwise {

// Whether every sum of up to `terms` + 1 of the values in column `column` of slots [from, to] (or
// of their squares) is exact in long double. Sums of floats whose exponents lie close together
// need no rounding at all, so such a sum is the same whatever the order of its terms: a moving
// sum can then slide from slot to slot and still give each slot's own sum to the last bit.
// Values that are not finite, single denormals and wide ranges answer false.
inline bool WindowSumsAreExact(const OscBuffer& buffer, std::int32_t from, std::int32_t to,
                               std::size_t column, std::int32_t terms, bool squares) {
  if (from < 0 || to >= kOscSlots || from > to || terms < 1) return false;
  int lowest = 0, highest = 0;
  bool any = false;
  for (std::int32_t k = from; k <= to; ++k) {
    const float v = buffer[static_cast<std::size_t>(k)][column];
    if (v == 0) continue;
    if (!std::isfinite(v) || std::fabs(v) < std::numeric_limits<float>::min()) return false;
    int exponent = 0;
    std::frexp(v, &exponent);  // |v| < 2^exponent, a multiple of 2^(exponent - 24)
    if (!any || exponent < lowest) lowest = exponent;
    if (!any || exponent > highest) highest = exponent;
    any = true;
  }
  int sum_bits = 0;  // ceil(log2(terms + 1)): the growth of a sum of terms + 1 values
  while ((std::int64_t{1} << sum_bits) < std::int64_t{terms} + 1) ++sum_bits;
  const int spread = highest - lowest;
  // All terms are multiples of the smallest quantum; the sum must fit in 64 significand bits.
  return squares ? 2 * spread + 48 + sum_bits <= 64 : spread + 24 + sum_bits <= 64;
}

}  // namespace tickwise
