// Number and date texts as the user writes them. The conversions take string views and build
// no strings on their success paths; failures throw EConvertError with the message a user sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/locale_format.h"

namespace tickwise {

// True for the characters that trimming removes: every byte up to and including the space.
inline bool IsTrimChar(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
std::string_view TrimView(std::string_view s);

// A decimal number with `decimal` as separator (optional sign, digits, fraction, exponent;
// surrounding blanks allowed). nullopt when the text is not a number.
std::optional<double> TryParseFloat(std::string_view text, char decimal);
// The same; throws EConvertError "'text' is not a valid floating point value".
double ParseFloat(std::string_view text, char decimal);
// A number stored as a single (a price field): as TryParseFloat, and nullopt as well when the
// value is beyond the range of a single (1e308), which would be stored as infinity.
std::optional<float> TryParseSingle(std::string_view text, char decimal);
// The same; throws EConvertError "'text' is not a valid floating point value".
float ParseSingle(std::string_view text, char decimal);
// An integer in 32 bits (optional sign, digits). nullopt when the text is not one.
std::optional<std::int32_t> TryParseInt(std::string_view text);

// A date with separators, read in the order of the short-date pattern; a text whose first part
// has four digits is read as year-month-day (ISO) whatever the pattern. A year of one or two
// digits is 2000 + yy when yy < 50, else 1900 + yy. Returns the day number, or nullopt for a
// text that is not a possible date.
std::optional<double> TryParseDate(std::string_view text, const LocaleFormat& locale);
// The same; throws EConvertError "'text' is not a valid date".
double ParseDate(std::string_view text, const LocaleFormat& locale);
// The calendar parts of a date with separators, before the two-digit-year rule is applied to a
// year of three or more digits (so "1/4/0005" gives year 5).
struct DateParts {
  int year, month, day;
};
std::optional<DateParts> TryParseDateParts(std::string_view text, const LocaleFormat& locale);

// The text in single quotes for an error message, cut to its first kMaxQuotedChars bytes (and
// "..." after them) so that one huge field cannot make a message huge.
inline constexpr std::size_t kMaxQuotedChars = 40;
std::string QuoteForMessage(std::string_view text);

// yyyy-mm-dd, for the command-line tool and logs.
std::string FormatIsoDate(double day_number);
// A date in the user's short-date pattern.
std::string FormatShortDate(double day_number, const LocaleFormat& locale);

}  // namespace tickwise
