#include "core/indicators/real48.h"

#include <cmath>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {
constexpr int kFractionBits = 39;
constexpr int kExponentBias = 129;
}  // namespace

long double Real48::Round(long double value) {
  if (std::isnan(value) || std::isinf(value)) throw EMathError(std::string(texts::kFloatInvalid));
  if (value == 0.0L) return 0.0L;
  int exp2 = 0;
  const long double m = std::frexp(std::fabs(value), &exp2);  // m in [0.5, 1)
  // 40 significant bits (implicit 1 + 39 fraction bits), rounded to nearest, ties to even.
  long double significand = std::ldexp(m, kFractionBits + 1);
  const long double rounded = significand - std::floor(significand) == 0.5L
                                  ? 2.0L * std::round(significand / 2.0L)
                                  : std::round(significand);
  significand = rounded;
  if (significand >= std::ldexp(1.0L, kFractionBits + 1)) {
    significand /= 2.0L;
    ++exp2;
  }
  // value = 1.f x 2^(exp2 - 1); the exponent byte is exp2 - 1 + 129.
  const int exponent_byte = exp2 - 1 + kExponentBias;
  if (exponent_byte > 255) throw EMathError(std::string(texts::kFloatOverflow));
  if (exponent_byte < 1) return 0.0L;
  const long double magnitude = std::ldexp(significand, exp2 - kFractionBits - 1);
  return value < 0 ? -magnitude : magnitude;
}

long double Real48::Max() {
  return std::ldexp(2.0L - std::ldexp(1.0L, -kFractionBits), 255 - kExponentBias);
}

std::array<std::uint8_t, 6> Real48::ToBytes() const {
  std::array<std::uint8_t, 6> bytes{};
  if (value_ == 0.0L) return bytes;
  int exp2 = 0;
  const long double m = std::frexp(std::fabs(value_), &exp2);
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
  if (bytes[0] == 0) return r;
  std::uint64_t raw = 0;
  for (int k = 0; k < 5; ++k)
    raw |= std::uint64_t{bytes[static_cast<std::size_t>(k + 1)]} << (8 * k);
  const bool negative = (raw >> kFractionBits) & 1;
  const std::uint64_t fraction = raw & ((std::uint64_t{1} << kFractionBits) - 1);
  const long double significand =
      static_cast<long double>((std::uint64_t{1} << kFractionBits) | fraction);
  const long double magnitude = std::ldexp(significand, bytes[0] - kExponentBias - kFractionBits);
  r.value_ = negative ? -magnitude : magnitude;
  return r;
}

}  // namespace tickwise
