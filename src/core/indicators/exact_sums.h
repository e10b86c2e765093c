// Moving sums that slide without changing a bit of the per-slot sums, and the facts about the
// binades of a column that tell when a sum is exact whatever the order of its terms.
#pragma once

#include <bit>
#include <cstdint>

#include "core/indicators/osc_obj.h"

namespace tickwise {

// What a single's bits say about it: 0 for zeros, -1 for denormals, infinities and NaN (no sum
// of those is known to be exact), otherwise frexp's exponent e: 2^(e-1) <= |v| < 2^e.
inline constexpr int kNotExactTerm = -1000;
inline int BinadeOf(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  const auto biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0) return (bits & 0x7FFFFFFF) == 0 ? 0 : kNotExactTerm;
  if (biased == 0xFF) return kNotExactTerm;
  return biased - 126;
}

// The lowest and highest binades of the nonzero values of column `column` over slots [from, to].
// `usable` is false when a value is not finite or a single denormal.
struct Binades {
  bool usable = true;
  bool any = false;  // a nonzero value was seen
  int lowest = 0;
  int highest = 0;

  void Add(float v) {
    if (v == 0) return;
    const int binade = BinadeOf(v);
    if (binade == kNotExactTerm) {
      usable = false;
      return;
    }
    if (!any || binade < lowest) lowest = binade;
    if (!any || binade > highest) highest = binade;
    any = true;
  }
};

inline Binades BinadesOf(const OscBuffer& buffer, std::int32_t from, std::int32_t to,
                         std::size_t column) {
  Binades binades;
  for (std::int32_t k = from; k <= to && binades.usable; ++k)
    binades.Add(buffer[static_cast<std::size_t>(k)][column]);
  return binades;
}

// ceil(log2(terms)): how many bits a sum of `terms` values can grow beyond its largest term.
inline int GrowthBits(std::int64_t terms) {
  int bits = 0;
  while ((std::int64_t{1} << bits) < terms) ++bits;
  return bits;
}

// Whether every sum of up to `terms` + 1 values of these binades (or of their squares) is exact
// in long double.
inline bool SumsAreExact(const Binades& binades, std::int32_t terms, bool squares) {
  if (!binades.usable || terms < 1) return false;
  const int sum_bits = GrowthBits(std::int64_t{terms} + 1);
  const int spread = binades.highest - binades.lowest;
  // All terms are multiples of the smallest quantum; the sum must fit in 64 significand bits.
  return squares ? 2 * spread + 48 + sum_bits <= 64 : spread + 24 + sum_bits <= 64;
}

// Whether every sum of up to `terms` + 1 of the values in column `column` of slots [from, to] (or
// of their squares) is exact in long double. Sums of floats whose exponents lie close together
// need no rounding at all, so such a sum is the same whatever the order of its terms: a moving
// sum can then slide from slot to slot and still give each slot's own sum to the last bit.
// Values that are not finite, single denormals and wide ranges answer false.
inline bool WindowSumsAreExact(const OscBuffer& buffer, std::int32_t from, std::int32_t to,
                               std::size_t column, std::int32_t terms, bool squares) {
  if (from < 0 || to >= kOscSlots || from > to || terms < 1) return false;
  return SumsAreExact(BinadesOf(buffer, from, to, column), terms, squares);
}

}  // namespace tickwise
