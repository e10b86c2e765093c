// Conversions that several readers share.
#pragma once

#include <cstdint>
#include <optional>

namespace tickwise {

// A Microsoft Binary Format single, bytes in file order. Exponent byte (b3) 0 is the value 0.
// The value is exact in extended precision; the caller stores it as a single.
long double MbfToFloat(const std::uint8_t bytes[4]);
float MbfToSingle(const std::uint8_t bytes[4]);

// The reverse, for writing fixtures and sample folders: the nearest MBF single of `value`.
void FloatToMbf(double value, std::uint8_t bytes[4]);

// A number in YYMMDD, YYYMMDD (year - 1900) or YYYYMMDD form to a day number. The year part
// 0..8 is 2000..2008, 9..99 is 1909..1999, 100..199 is 1900 + part (YYYMMDD, so 105 is 2005),
// and larger parts are the year itself. Throws EConvertError for an impossible date.
double YymmddToDate(double x);

// YymmddToDate for whole numbers from 0 to 999,999,999, remembering the month of the last date:
// the dates of a price file run through each month in turn. nullopt where YymmddToDate throws.
class YymmddDates {
 public:
  std::optional<double> Date(std::int32_t yymmdd) {
    if (yymmdd / 100 != month_key_ && !RememberMonth(yymmdd)) return std::nullopt;
    // The days of a month are consecutive day numbers.
    const int day = yymmdd % 100;
    if (day < 1 || day > days_) return std::nullopt;
    return static_cast<double>(day_before_first_ + day);
  }

 private:
  // False for a month YymmddToDate refuses.
  bool RememberMonth(std::int32_t yymmdd);

  std::int32_t month_key_ = -1;  // yymmdd / 100 of the remembered month
  std::int32_t day_before_first_ = 0;
  int days_ = 0;
};

}  // namespace tickwise
