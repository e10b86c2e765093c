/*
 * Converts between calendar dates and day numbers with integer civil algorithms, and gives leap
 * years, month lengths and weekdays. Encoding validates first, so DaysFromCivil only sees valid
 * dates; decoding and DayOfWeek floor their argument, so any double yields a date.
 */
#include "core/common/day_number.h"

#include <cmath>
#include <string>

#include "core/common/errors.h"

namespace tickwise {

namespace {
// Days from 0000-03-01 style civil algorithm (H. Hinnant), shifted so that 1899-12-30 is day 0.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, so a leap day is the last day of
  // its year: 2000-02-29 is treated as year 1999.
  y -= m <= 2;
  // Floor division, so year -1 falls in era -1, not era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from March 1: March 1 gives (0+2)/5+0 = 0, January 1 gives
  // (153*10+2)/5+0 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
constexpr std::int64_t kUnixToDayNumber = 25569;  // 1970-01-01 is day 25569
// Checked at compile time, so a wrong shift fails the build.
static_assert(DaysFromCivil(1899, 12, 30) + kUnixToDayNumber == 0);
}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 gives 0, so IsValidDate's day check fails for it.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

std::optional<std::int32_t> TryEncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return static_cast<std::int32_t>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kUnixToDayNumber);
}

std::int32_t EncodeDate(int year, int month, int day) {
  if (auto n = TryEncodeDate(year, month, day)) return *n;
  throw EConvertError("Invalid argument to date encode");
}

CivilDate DecodeDate(double day_number) {
  // Civil-from-days (H. Hinnant).
  std::int64_t z = static_cast<std::int64_t>(std::floor(day_number)) - kUnixToDayNumber + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int DayOfWeek(double day_number) {
  // Day 0 (1899-12-30) was a Saturday.
  std::int64_t n = static_cast<std::int64_t>(std::floor(day_number));
  // The double modulo keeps negative days in 0..6: day 0 gives 6, returned as 7 (Saturday); day -1
  // gives 5, so 6 (Friday).
  std::int64_t r = ((n + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(r) + 1;
}

}  // namespace tickwise
