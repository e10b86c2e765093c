/*
 * Converts Microsoft Binary Format singles to and from floating values, and YYMMDD-style date
 * numbers to day numbers. MbfToFloat rebuilds the value from a 23-bit mantissa with a hidden
 * leading 1 and an exponent byte biased by 129, and FloatToMbf runs the same layout backwards with
 * rounding. YymmddToDate picks the century from the size of the year part, and
 * YymmddDates::RememberMonth applies the same year rule once per month so that Date only has to
 * add the day.
 */
#include "core/data/conversions.h"

#include <cmath>
#include <string>

#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

long double MbfToFloat(const std::uint8_t b[4]) {
  // An exponent byte of 0 is zero whatever the mantissa and sign bits hold.
  if (b[3] == 0) return 0.0L;
  const bool negative = (b[2] & 0x80) != 0;
  const std::uint32_t mantissa =
      (std::uint32_t(b[2] & 0x7F) << 16) | (std::uint32_t(b[1]) << 8) | std::uint32_t(b[0]);
  const long double fraction = 1.0L + static_cast<long double>(mantissa) / 8388608.0L;
  // For the bytes 00 00 00 81, the mantissa is 0, the fraction is 1 and the exponent is 129 - 129
  // = 0, so the value is 1.0.
  const long double value = std::ldexp(fraction, static_cast<int>(b[3]) - 129);
  return negative ? -value : value;
}

float MbfToSingle(const std::uint8_t bytes[4]) {
  return static_cast<float>(MbfToFloat(bytes));
}

void FloatToMbf(double value, std::uint8_t b[4]) {
  b[0] = b[1] = b[2] = b[3] = 0;
  if (value == 0 || !std::isfinite(value)) return;
  const bool negative = value < 0;
  int exp = 0;
  double frac = std::frexp(std::fabs(value), &exp);  // frac in [0.5, 1)
  // MBF: value = 1.m * 2^(e - 129)  ->  frac*2 = 1.m, so e = exp - 1 + 129.
  auto mantissa = static_cast<std::uint64_t>(std::llround((frac * 2.0 - 1.0) * 8388608.0));
  // Rounding can carry the mantissa up to 2^23 when frac lies just below 1. The value is then
  // exactly the next power of two, so the mantissa drops to 0 and the exponent goes up by one.
  if (mantissa >= 8388608) {
    mantissa = 0;
    ++exp;
  }
  int e = exp - 1 + 129;
  if (e <= 0) return;  // too small: zero
  // A value too large for the exponent byte saturates to the largest magnitude and keeps its sign.
  if (e > 255) e = 255, mantissa = 0x7FFFFF;
  b[0] = static_cast<std::uint8_t>(mantissa & 0xFF);
  b[1] = static_cast<std::uint8_t>((mantissa >> 8) & 0xFF);
  b[2] = static_cast<std::uint8_t>(((mantissa >> 16) & 0x7F) | (negative ? 0x80 : 0));
  b[3] = static_cast<std::uint8_t>(e);
}

double YymmddToDate(double x) {
  if (!std::isfinite(x) || std::fabs(x) > 2147483647.0)
    throw EConvertError(std::string(texts::kInvalidDate));
  const auto n = static_cast<std::int32_t>(std::trunc(x));
  // For example, 990315 gives year part 99, which is 1999, March 15. 1050315 gives year part 105,
  // which is 2005.
  const auto yy = static_cast<std::uint16_t>(n / 10000);
  const int month = (n / 100) % 100;
  const int day = n % 100;
  int year;
  if (yy < 9)
    year = yy + 2000;
  else if (yy <= 99)
    year = yy + 1900;
  else if (yy <= 199)
    year = yy + 1900;  // YYYMMDD: the year counted from 1900
  else
    year = yy;
  return EncodeDate(year, month, day);
}

bool YymmddDates::RememberMonth(std::int32_t yymmdd) {
  const auto yy = static_cast<std::uint16_t>(yymmdd / 10000);
  const int month = (yymmdd / 100) % 100;
  // This is the same year rule as YymmddToDate, written as one expression.
  const int year = yy < 9 ? yy + 2000 : (yy <= 199 ? yy + 1900 : yy);
  const std::optional<std::int32_t> first = TryEncodeDate(year, month, 1);
  if (!first) return false;
  // The remembered month changes only on success, so after a refused month the previous one stays
  // cached.
  month_key_ = yymmdd / 100;
  day_before_first_ = *first - 1;
  days_ = DaysInMonth(year, month);
  return true;
}

}  // namespace tickwise
