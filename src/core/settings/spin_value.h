// The rules of the editor's number fields (integer and decimal spin fields): what a typed text
// means, how a step moves the value, and how a value is shown. Kept free of any toolkit so that
// the refusals are tested here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickwise {

struct SpinRange {
  double min = 0;
  double max = 0;
  double increment = 1;
  int decimals = 0;  // 0: an integer field
};

// The value of a typed text, or nullopt when it must be refused: empty, not a plain number
// (letters, "nan", "inf", exponents, a second separator), more decimals than the field holds, or
// outside min..max. Leading and trailing blanks are allowed; the decimal separator may be `.` or
// `decimal_separator`.
std::optional<double> ParseSpinText(std::string_view text, const SpinRange& range,
                                    char decimal_separator = '.');

// `value` moved by `steps` increments, rounded to the field's decimals and held within the
// range. A value outside the range (read from a file) first comes back into it.
double StepSpinValue(double value, int steps, const SpinRange& range);

// `value` rounded half away from zero to `decimals` places.
double RoundTo(double value, int decimals);

// The text a field shows: rounded to its decimals, zeros at the end of the fraction dropped
// ("13", "2.5", "0.025").
std::string FormatSpinValue(double value, int decimals, char decimal_separator = '.');

}  // namespace tickwise
