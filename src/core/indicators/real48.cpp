/*
 * Converts between long double and the six-byte real. Round cuts an x87 extended value's 64-bit
 * significand to 40 bits and moves its exponent to bias 129. ToBytes and FromBytes pack and unpack
 * the stored value with frexp and ldexp, relying on every store having passed through Round.
 */
#include "core/indicators/real48.h"

#include <cmath>
#include <cstring>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {
constexpr int kFractionBits = 39;
constexpr int kExponentBias = 129;
}  // namespace

long double Real48::Round(long double value) {
  // Works on the bits of the x87 extended value: a 64-bit significand with an explicit leading
  // bit, a 15-bit exponent with bias 16383 and the sign. The significand is cut to 40 bits,
  // rounding to nearest with ties to even.
  std::uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, &value, sizeof(long double));
  std::uint64_t significand = 0;
  std::memcpy(&significand, raw, 8);
  const auto sign_exponent = static_cast<std::uint16_t>(raw[8] | raw[9] << 8);
  int exponent = sign_exponent & 0x7FFF;
  if (exponent == 0x7FFF) throw EMathError(std::string(texts::kFloatInvalid));  // NaN, infinity
  // Zero of either sign becomes +0.0, and any value whose exponent field is zero is flushed to 0.
  if (exponent == 0 || significand == 0) return 0.0L;  // zero and extended denormals
  constexpr int kDropped = 64 - (kFractionBits + 1);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDropped - 1);
  const std::uint64_t rest = significand & ((std::uint64_t{1} << kDropped) - 1);
  significand >>= kDropped;
  // Example: a rest of exactly 0x800000 rounds up only when the kept low bit is 1.
  if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) ++significand;
  if (significand >> (kFractionBits + 1)) {  // rounded up into the next power of two
    significand >>= 1;
    ++exponent;
  }
  // Both formats read as 1.f x 2^(e - bias), so only the bias changes: 1.0 has exponent 16383 and
  // becomes byte 129.
  const int exponent_byte = exponent - 16383 + kExponentBias;
  if (exponent_byte > 255) throw EMathError(std::string(texts::kFloatOverflow));
  // Nothing below 2^-128 is representable, since byte 0 stands for zero; the sign is dropped with
  // it.
  if (exponent_byte < 1) return 0.0L;
  significand <<= kDropped;
  std::memcpy(raw, &significand, 8);
  raw[8] = static_cast<std::uint8_t>(exponent);
  raw[9] = static_cast<std::uint8_t>(((exponent >> 8) & 0x7F) | (sign_exponent & 0x8000) >> 8);
  long double result = 0;
  std::memcpy(&result, raw, sizeof(long double));
  return result;
}

long double Real48::Max() {
  return std::ldexp(2.0L - std::ldexp(1.0L, -kFractionBits), 255 - kExponentBias);
}

std::array<std::uint8_t, 6> Real48::ToBytes() const {
  std::array<std::uint8_t, 6> bytes{};
  if (value_ == 0.0L) return bytes;
  int exp2 = 0;
  const long double m = std::frexp(std::fabs(value_), &exp2);
  // frexp gives m in [0.5, 1), so this is an integer in [2^39, 2^40) whose bit 39 is the implicit
  // 1. Example: 1.0 gives m 0.5, exp2 1, exponent byte 129 and fraction 0.
  const auto significand = static_cast<std::uint64_t>(std::ldexp(m, kFractionBits + 1));
  std::uint64_t fraction = significand & ((std::uint64_t{1} << kFractionBits) - 1);
  if (value_ < 0) fraction |= std::uint64_t{1} << kFractionBits;
  bytes[0] = static_cast<std::uint8_t>(exp2 - 1 + kExponentBias);
  for (int k = 0; k < 5; ++k)
    bytes[static_cast<std::size_t>(k + 1)] = static_cast<std::uint8_t>(fraction >> (8 * k));
  return bytes;
}

Real48 Real48::FromBytes(const std::array<std::uint8_t, 6>& bytes) {
  Real48 r;
  // A zero byte 0 means 0, whatever the other five bytes hold.
  if (bytes[0] == 0) return r;
  std::uint64_t raw = 0;
  for (int k = 0; k < 5; ++k)
    raw |= std::uint64_t{bytes[static_cast<std::size_t>(k + 1)]} << (8 * k);
  const bool negative = (raw >> kFractionBits) & 1;
  const std::uint64_t fraction = raw & ((std::uint64_t{1} << kFractionBits) - 1);
  const long double significand =
      static_cast<long double>((std::uint64_t{1} << kFractionBits) | fraction);
  // Example: byte 0 of 129 with fraction 0 gives 2^39 x 2^-39 = 1.
  const long double magnitude = std::ldexp(significand, bytes[0] - kExponentBias - kFractionBits);
  r.value_ = negative ? -magnitude : magnitude;
  return r;
}

}  // namespace tickwise
