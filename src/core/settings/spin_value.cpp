/*
 * Parses, steps and formats the numeric text of spin fields against a SpinRange with its min, max,
 * increment and decimals. ParseSpinText accepts only an optional sign, digits and one separator,
 * and refuses text with too many decimals or a value outside the range. StepSpinValue moves by
 * whole increments and clamps, while FormatSpinValue prints at most the given decimals without
 * trailing zeros. Both use RoundTo, so stepped and displayed values agree.
 */
#include "core/settings/spin_value.h"

#include <cmath>
#include <cstdio>

namespace tickwise {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

double RoundTo(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  // Example: RoundTo(1.26, 1) gives round(12.6) = 13, which divides to 1.3.
  return std::round(value * scale) / scale;
}

std::optional<double> ParseSpinText(std::string_view text, const SpinRange& range,
                                    char decimal_separator) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  bool negative = false;
  std::size_t pos = 0;
  // A sign is allowed only first, so "--1" or "1-" fails in the loop below.
  if (text[pos] == '+' || text[pos] == '-') {
    negative = text[pos] == '-';
    ++pos;
  }
  // Digits are gathered as text and converted once, so that "2.5" is exactly strtod's 2.5.
  std::string digits;
  int int_digits = 0;
  int frac_digits = 0;
  bool separator = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsDigit(c)) {
      digits += c;
      (separator ? frac_digits : int_digits)++;
    } else if ((c == '.' || c == decimal_separator) && !separator) {
      separator = true;
      digits += '.';
    } else {
      return std::nullopt;
    }
  }
  // A bare "-" or "." has no digits and is refused.
  if (int_digits + frac_digits == 0) return std::nullopt;
  // With 1 decimal, "2.55" is refused instead of being rounded.
  if (frac_digits > range.decimals) return std::nullopt;
  if (int_digits > 15) return std::nullopt;  // beyond any range a field has
  double value = std::strtod(digits.c_str(), nullptr);
  if (negative) value = -value;
  if (!std::isfinite(value) || value < range.min || value > range.max) return std::nullopt;
  return value;
}

double StepSpinValue(double value, int steps, const SpinRange& range) {
  // A non-finite current value restarts at range.min instead of stepping.
  double next = std::isfinite(value) ? value + steps * range.increment : range.min;
  // Rounding removes drift from repeated increments, so 0.1 + 0.2 gives 0.3 with 1 decimal.
  next = RoundTo(next, range.decimals);
  if (next < range.min) next = range.min;
  if (next > range.max) next = range.max;
  return next;
}

std::string FormatSpinValue(double value, int decimals, char decimal_separator) {
  if (!std::isfinite(value)) return "0";
  char buf[64];
  // Negative decimals print as 0 decimals.
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, RoundTo(value, decimals));
  std::string text = buf;
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.')
      text.pop_back();
    else
      text[dot] = decimal_separator;
  }
  // With 1 decimal, -0.04 rounds to -0.0, prints as "-0.0" and is trimmed to "-0", so it is shown
  // as "0".
  if (text == "-0") text = "0";
  return text;
}

}  // namespace tickwise
