/*
 * Turns the number and date texts a user types into values, and day numbers back into date texts.
 * Every parse first drops blanks and control bytes at both ends with TrimView. A float goes first
 * through an exact fast path; only when that declines is it copied into a buffer with '.' as
 * separator and given to std::from_chars. A date is split into three numeric runs, ordered by the
 * locale's short-date pattern (or year-month-day when the first run has four digits), then encoded
 * by TryEncodeDate. Each throwing Parse function wraps its Try function and quotes the text
 * through QuoteForMessage.
 */
#include "core/common/text_convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

std::string_view TrimView(std::string_view s) {
  // An all-blank text leaves b equal to e, so the result is an empty view.
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimChar(s[b])) ++b;
  while (e > b && IsTrimChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}

namespace {
// Clinger's fast path: a decimal whose digits make an integer of at most 2^53 and that has at most
// 22 fraction digits is exactly the quotient of two doubles, so one division gives the correctly
// rounded value, the same value the general parser finds. Returns false (and leaves the text to
// the general parser) for everything else.
bool FastParseDecimal(std::string_view text, char decimal, double& out) {
  static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  // A lone sign leaves digits at 0, which the check below refuses.
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t mantissa = 0;
  const char* const whole = p;
  // Casting *p - '0' to unsigned char makes every byte below '0' wrap high, so one comparison
  // tests for a digit.
  while (p != end && static_cast<unsigned char>(*p - '0') <= 9)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  std::ptrdiff_t digits = p - whole;
  std::ptrdiff_t fraction = 0;
  // Only the caller's separator counts: "1.5" with ',' stops p at '.', so p != end and the text
  // goes on to the general parser.
  if (p != end && *p == decimal) {
    const char* const first = ++p;
    while (p != end && static_cast<unsigned char>(*p - '0') <= 9)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    fraction = p - first;
    digits += fraction;
  }
  // 19 digits cannot wrap the 64-bit mantissa.
  if (p != end || digits == 0 || digits > 19 || fraction > 22 ||
      mantissa > (std::uint64_t{1} << 53))
    return false;
  // Example "12,34" with ',': mantissa 1234, fraction 2, giving 1234 / 100. Both operands are
  // exact doubles (2^53 and 1e22 are both exactly representable), so the single division rounds
  // once.
  const double v = static_cast<double>(mantissa) / kPow10[fraction];
  out = negative ? -v : v;
  return true;
}

// The power of ten of the first significant digit of a plain decimal text ("123" 3, "0.05" -1,
// "1e400" 401), saturated far beyond every double; decides whether a value out of range is too
// large or too small (from_chars leaves the value alone in both cases).
long DecimalMagnitude(std::string_view text) {
  constexpr long kFar = 100000;
  const std::size_t e = text.find('e');
  const std::string_view mantissa = text.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // The buffer here holds only digits, '.', 'e' and signs. std::min saturates the exponent at
    // kFar, so a huge exponent text cannot overflow the long.
    for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), kFar);
    if (negative) exponent = -exponent;
  }
  // With no '.', point is the mantissa's length.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return -kFar;  // zero
  // "0.05": point 1, first 3, so -(3-1-1) = -1. "123": point 3, first 0, so 3.
  const long lead =
      first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
  return lead + exponent;
}

// Exponents, long mantissas and everything the fast path turns down; kept out of line so that the
// common call does not pay for its buffer.
[[gnu::noinline]] std::optional<double> ParseFloatGeneral(std::string_view text, char decimal) {
  // No input byte adds more than one byte to buf (the leading sign adds none), so 400 input bytes
  // always fit in 401.
  if (text.empty() || text.size() > 400) return std::nullopt;
  char buf[401];
  std::size_t n = 0;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  bool digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      buf[n++] = c;
    } else if (c == decimal) {
      buf[n++] = '.';
    } else if (c == 'e' || c == 'E') {
      // An exponent needs a digit before it, so "e5" and ".e5" are refused.
      if (!digits) return std::nullopt;
      buf[n++] = 'e';
      if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) buf[n++] = text[++i];
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(buf, buf + n, value, std::chars_format::general);
  // A second '.' or 'e' is copied through unchanged; from_chars then stops early and the text is
  // refused here.
  if (ptr != buf + n) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow is not a number we can chart; underflow is zero.
    if (DecimalMagnitude(std::string_view(buf, n)) > 0) return std::nullopt;
    value = 0;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  // The sign is applied last, so "-1e-400" gives -0.0.
  return negative ? -value : value;
}
}  // namespace

std::optional<double> TryParseFloat(std::string_view text, char decimal) {
  text = TrimView(text);
  if (double fast; FastParseDecimal(text, decimal, fast)) return fast;
  return ParseFloatGeneral(text, decimal);
}

double ParseFloat(std::string_view text, char decimal) {
  if (auto v = TryParseFloat(text, decimal)) return *v;
  throw EConvertError(QuoteForMessage(text) + std::string(texts::kNotAFloat));
}

std::optional<float> TryParseSingle(std::string_view text, char decimal) {
  const std::optional<double> v = TryParseFloat(text, decimal);
  // A value above the largest float is refused, so a finite double never becomes a float infinity.
  if (!v || !(std::fabs(*v) <= static_cast<double>(std::numeric_limits<float>::max())))
    return std::nullopt;
  return static_cast<float>(*v);
}

float ParseSingle(std::string_view text, char decimal) {
  if (auto v = TryParseSingle(text, decimal)) return *v;
  throw EConvertError(QuoteForMessage(text) + std::string(texts::kNotAFloat));
}

std::string QuoteForMessage(std::string_view text) {
  std::string out = "'";
  if (text.size() <= kMaxQuotedChars) {
    out.append(text);
  } else {
    std::size_t cut = kMaxQuotedChars;
    // Never cut a UTF-8 sequence in two: step back over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out.append(text.substr(0, cut));
    out += "...";
  }
  out += "'";
  return out;
}

std::optional<std::int32_t> TryParseInt(std::string_view text) {
  text = TrimView(text);
  if (text.empty()) return std::nullopt;
  std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  std::int64_t v = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    char c = text[k];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // The cap 2147483648 lets "-2147483648" through while keeping v far from the int64 limit;
    // "+2147483648" is then refused by the check after negation.
    if (v > 2147483648LL) return std::nullopt;
  }
  if (text[0] == '-') v = -v;
  if (v > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

namespace {
// Order of day (d), month (m) and year (y) as they first appear in the pattern.
void PatternOrder(const std::string& pattern, char order[3]) {
  // Letters are case-insensitive and each kind counts once, at its first appearance: "dd.MM.yyyy"
  // gives d, m, y.
  int n = 0;
  for (char c : pattern) {
    char k = 0;
    if (c == 'd' || c == 'D') k = 'd';
    if (c == 'M' || c == 'm') k = 'm';
    if (c == 'y' || c == 'Y') k = 'y';
    if (!k) continue;
    bool seen = false;
    for (int j = 0; j < n; ++j) seen |= order[j] == k;
    if (!seen && n < 3) order[n++] = k;
  }
  if (n != 3) {  // an unusable pattern: month/day/year
    order[0] = 'm';
    order[1] = 'd';
    order[2] = 'y';
  }
}
}  // namespace

std::optional<DateParts> TryParseDateParts(std::string_view text, const LocaleFormat& locale) {
  text = TrimView(text);
  int values[3] = {0, 0, 0};
  int widths[3] = {0, 0, 0};
  int parts = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // A fourth numeric run makes the text no date.
    if (parts == 3) return std::nullopt;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int v = 0, w = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // At most six digits per part, so v stays at or below 999999 and never overflows int.
      if (w >= 6) return std::nullopt;
      v = v * 10 + (text[i] - '0');
      ++w;
      ++i;
    }
    values[parts] = v;
    widths[parts] = w;
    ++parts;
    if (i < text.size()) {
      char sep = text[i];
      if (sep == ' ' || (sep >= '0' && sep <= '9')) return std::nullopt;
      // Separators may be mixed: "1/2-2020" is accepted.
      if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
      ++i;
      if (i == text.size()) return std::nullopt;  // a trailing separator
    }
  }
  if (parts != 3) return std::nullopt;
  char order[3];
  // "2024-03-05" is read as 2024, 3, 5 whatever the locale pattern.
  if (widths[0] == 4) {
    order[0] = 'y';
    order[1] = 'm';
    order[2] = 'd';
  } else {
    PatternOrder(locale.ShortDatePattern, order);
  }
  DateParts out{0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (order[k] == 'd') out.day = values[k];
    if (order[k] == 'm') out.month = values[k];
    if (order[k] == 'y') {
      out.year = values[k];
      // Two-digit "49" becomes 2049 and "50" becomes 1950; "05" becomes 2005. A three-digit year
      // is kept as it stands.
      if (widths[k] <= 2) out.year += out.year < 50 ? 2000 : 1900;
    }
  }
  return out;
}

std::optional<double> TryParseDate(std::string_view text, const LocaleFormat& locale) {
  auto parts = TryParseDateParts(text, locale);
  if (!parts) return std::nullopt;
  // The parts are not range-checked above; month 13 or day 0 is left to TryEncodeDate.
  auto n = TryEncodeDate(parts->year, parts->month, parts->day);
  if (!n) return std::nullopt;
  return *n;
}

double ParseDate(std::string_view text, const LocaleFormat& locale) {
  if (auto v = TryParseDate(text, locale)) return *v;
  throw EConvertError(QuoteForMessage(text) + std::string(texts::kNotADate));
}

std::string FormatIsoDate(double day_number) {
  CivilDate d = DecodeDate(day_number);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::string FormatShortDate(double day_number, const LocaleFormat& locale) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  CivilDate d = DecodeDate(day_number);
  std::string out;
  const std::string& p = locale.ShortDatePattern;
  // The pattern is read in runs of one repeated character (case-sensitive, so "dD" is two runs).
  // With "dd/MM/yyyy" and 5 March 2024 the result is "05/03/2024"; with "d-MMM-yy" it is
  // "5-Mar-24".
  for (std::size_t i = 0; i < p.size();) {
    char c = p[i];
    std::size_t run = 1;
    while (i + run < p.size() && p[i + run] == c) ++run;
    char buf[16];
    if (c == 'd' || c == 'D') {
      std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", d.day);
      out += buf;
    } else if (c == 'M' || c == 'm') {
      if (run >= 3) {
        out += kMonths[d.month - 1];
      } else {
        std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", d.month);
        out += buf;
      }
    } else if (c == 'y' || c == 'Y') {
      if (run <= 2)
        std::snprintf(buf, sizeof buf, "%02d", ((d.year % 100) + 100) % 100);
      else
        std::snprintf(buf, sizeof buf, "%04d", d.year);
      out += buf;
    } else {
      // Any other character, letters included, is copied as its whole run.
      out.append(run, c);
    }
    i += run;
  }
  return out;
}

}  // namespace tickwise
