// Day numbers: days since 1899-12-30 in the proleptic Gregorian calendar (so 1900-01-01 is 2).
#pragma once

#include <cstdint>
#include <optional>

namespace tickwise {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// False for month or day out of range, or a year outside 1..9999.
bool IsValidDate(int year, int month, int day);

// The day number of a valid date; std::nullopt for an impossible one.
std::optional<std::int32_t> TryEncodeDate(int year, int month, int day);
// The day number of a valid date; throws EConvertError for an impossible one.
std::int32_t EncodeDate(int year, int month, int day);
// The calendar date of a day number (the fraction of a day is dropped).
CivilDate DecodeDate(double day_number);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(double day_number);

}  // namespace tickwise
