// Floating-point operations with the faults of the computations reported as errors, the way the
// drawing pass expects them: a division by zero, 0/0 and overflow end the pass with a message.
// Arithmetic runs in long double (x87 extended precision); results are stored as singles.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended type");

// a / b; b = 0 raises "Floating point division by zero", or "Invalid floating point operation"
// when a is 0 (or not a number) as well.
inline long double CheckedDiv(long double a, long double b) {
  if (b == 0.0L) {
    if (a == 0.0L || std::isnan(a)) throw EMathError(std::string(texts::kFloatInvalid));
    throw EMathError(std::string(texts::kFloatDivideByZero));
  }
  return a / b;
}

// Square root; a negative argument is an invalid operation.
inline long double CheckedSqrt(long double v) {
  if (v < 0.0L) throw EMathError(std::string(texts::kFloatInvalid));
  return std::sqrt(v);
}

// Stores an extended value as a single, raising "Floating point overflow" when it does not fit.
// Values that are not numbers pass through unchanged (they came from the data, not from a fault).
// The conversion is made first and the extended value looked at only when it gave the largest
// single, an infinity or NaN: the check then costs a compare of the single's bits.
inline float ToSingle(long double v) {
  const float single = static_cast<float>(v);
  constexpr std::uint32_t kLargestBits = 0x7F7FFFFF;  // std::numeric_limits<float>::max()
  if ((std::bit_cast<std::uint32_t>(single) & 0x7FFFFFFF) >= kLargestBits && std::isfinite(v) &&
      std::fabs(v) > static_cast<long double>(std::numeric_limits<float>::max()))
    throw EMathError(std::string(texts::kFloatOverflow));
  return single;
}

// A value read from a file or typed by a user as a single: beyond the range of a single it becomes
// an infinity of its sign (never an undefined conversion); lengths of that size are refused later.
inline float SaturateToSingle(long double v) {
  constexpr auto kMax = static_cast<long double>(std::numeric_limits<float>::max());
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

}  // namespace tickwise
