// The 48-bit real: byte 0 the exponent with bias 129 (0 stands for the value 0), bytes 1 to 5 a
// 39-bit fraction below an implicit leading 1, the sign in the top bit of byte 5. Arithmetic runs
// in extended precision; every store into a Real48 rounds to the nearest representable value
// (ties to even). Values too large for the format raise "Floating point overflow", values too
// small become 0.
#pragma once

#include <array>
#include <cstdint>

namespace tickwise {

class Real48 {
 public:
  Real48() = default;
  Real48(long double value) : value_(Round(value)) {}  // NOLINT: stores round implicitly
  Real48& operator=(long double value) {
    value_ = Round(value);
    return *this;
  }
  operator long double() const { return value_; }  // NOLINT: reads widen implicitly
  long double Value() const { return value_; }

  std::array<std::uint8_t, 6> ToBytes() const;
  static Real48 FromBytes(const std::array<std::uint8_t, 6>& bytes);

  // `value` rounded to the nearest 48-bit real (throws EMathError for overflow, NaN or infinity).
  static long double Round(long double value);

  // Largest finite value: (2 - 2^-39) x 2^126.
  static long double Max();

 private:
  long double value_ = 0;  // always exactly representable as a 48-bit real
};

}  // namespace tickwise
