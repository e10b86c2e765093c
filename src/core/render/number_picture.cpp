#include "core/render/number_picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tickwise {
namespace {

// A non-negative value as decimal digits: `digits` (no leading zeros, may be empty) with the
// point after the first `point` of them (point may be <= 0 or beyond the digits).
struct Decimal {
  std::string digits;
  int point = 0;
};

// The value with 18 significant digits, the precision the extended type carries.
Decimal ToDecimal(long double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", value);
  Decimal d;
  const char* p = buf;
  while (*p && *p != 'e') {
    if (*p >= '0' && *p <= '9') d.digits += *p;
    ++p;
  }
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  d.point = exponent + 1;
  const auto first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return Decimal{};
  return d;
}

// Rounds half away from zero to `decimals` places after the point; returns the integer digits
// (no leading zeros) and exactly `decimals` fraction digits.
void RoundDecimal(const Decimal& d, int decimals, std::string& int_part, std::string& frac_part) {
  // The digits of value * 10^decimals before its point, then one step of rounding.
  const int keep = d.point + decimals;
  std::string n;
  for (int i = 0; i < keep; ++i)
    n += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
  if (keep >= 0 && keep < static_cast<int>(d.digits.size()) &&
      d.digits[static_cast<std::size_t>(keep)] >= '5') {
    int i = static_cast<int>(n.size()) - 1;
    while (i >= 0 && n[static_cast<std::size_t>(i)] == '9') n[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0)
      ++n[static_cast<std::size_t>(i)];
    else
      n.insert(n.begin(), '1');
  }
  if (static_cast<int>(n.size()) < decimals)
    n.insert(0, static_cast<std::size_t>(decimals) - n.size(), '0');
  const std::size_t int_len = n.size() - static_cast<std::size_t>(decimals);
  int_part = n.substr(0, int_len);
  frac_part = n.substr(int_len);
  const auto nz = int_part.find_first_not_of('0');
  int_part = nz == std::string::npos ? std::string() : int_part.substr(nz);
}

struct SectionShape {
  int int_placeholders = 0;
  int min_int_digits = 0;  // placeholders from the first "0" before the point up to the point
  int decimals = 0;        // placeholders after the point
  int min_decimals = 0;    // up to and including the last "0" after the point
};

SectionShape ShapeOf(std::string_view section) {
  SectionShape s;
  bool after_point = false;
  int first_zero = -1;
  for (char c : section) {
    if (c == '.' && !after_point) {
      after_point = true;
    } else if (c == '0' || c == '#') {
      if (after_point) {
        ++s.decimals;
        if (c == '0') s.min_decimals = s.decimals;
      } else {
        if (c == '0' && first_zero < 0) first_zero = s.int_placeholders;
        ++s.int_placeholders;
      }
    }
  }
  if (first_zero >= 0) s.min_int_digits = s.int_placeholders - first_zero;
  return s;
}

bool IsZero(const std::string& int_part, const std::string& frac_part) {
  return int_part.empty() && frac_part.find_first_not_of('0') == std::string::npos;
}

std::string Apply(std::string_view section, const std::string& int_digits_in,
                  const std::string& frac_in, char decimal) {
  const SectionShape shape = ShapeOf(section);
  std::string int_digits = int_digits_in;
  while (static_cast<int>(int_digits.size()) < shape.min_int_digits)
    int_digits.insert(int_digits.begin(), '0');
  std::string frac = frac_in;
  while (static_cast<int>(frac.size()) > shape.min_decimals && !frac.empty() && frac.back() == '0')
    frac.pop_back();

  std::string out;
  const int n = shape.int_placeholders;
  const int len = static_cast<int>(int_digits.size());
  int int_index = 0, frac_index = 0;
  bool after_point = false;
  for (char c : section) {
    if (c == '.' && !after_point) {
      after_point = true;
      if (n == 0 && len > 0) out += int_digits;  // no integer placeholder: digits go before it
      if (!frac.empty()) out += decimal;
    } else if (c == '0' || c == '#') {
      if (after_point) {
        if (frac_index < static_cast<int>(frac.size()))
          out += frac[static_cast<std::size_t>(frac_index)];
        ++frac_index;
      } else {
        // Placeholder k shows digit k - (n - len); the first one shows every extra digit.
        const int digit = int_index - (n - len);
        if (int_index == 0 && digit > 0)
          out += int_digits.substr(0, static_cast<std::size_t>(digit));
        if (digit >= 0) out += int_digits[static_cast<std::size_t>(digit)];
        ++int_index;
      }
    } else {
      out += c;
    }
  }
  if (n == 0 && !after_point && len > 0) out += int_digits;
  return out;
}

std::vector<std::string_view> SplitSections(std::string_view picture) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (out.size() < 2) {
    const auto semi = picture.find(';', start);
    if (semi == std::string_view::npos) break;
    out.push_back(picture.substr(start, semi - start));
    start = semi + 1;
  }
  out.push_back(picture.substr(start));
  return out;
}

}  // namespace

std::string FormatGeneral(long double value, char decimal) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14Le", value);  // 15 significant digits
  const double rounded = std::strtod(buf, nullptr);
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  std::string out;
  if (exponent >= 15 || std::fabs(rounded) < 0.00001) {
    std::string mantissa(buf, std::strchr(buf, 'e'));
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    out = mantissa + "E" + (exponent < 0 ? "-" : "") + std::to_string(std::abs(exponent));
  } else {
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), rounded);
    out = buf;
    if (out.find('.') != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  }
  for (char& c : out)
    if (c == '.') c = decimal;
  return out;
}

std::string FormatPicture(std::string_view picture, long double value, char decimal) {
  if (picture.empty()) return FormatGeneral(value, decimal);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  const auto sections = SplitSections(picture);
  const bool negative = value < 0;
  std::string_view section = sections[0];
  bool own_sign_section = false;
  if (negative && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    own_sign_section = true;
  }
  const Decimal d = ToDecimal(std::fabs(value));
  std::string int_part, frac_part;
  RoundDecimal(d, ShapeOf(section).decimals, int_part, frac_part);

  if (IsZero(int_part, frac_part)) {
    // A value that rounds to zero is shown by the zero section, without a sign.
    std::string_view zero = sections[0];
    if (sections.size() > 2 && !sections[2].empty()) zero = sections[2];
    RoundDecimal(Decimal{}, ShapeOf(zero).decimals, int_part, frac_part);
    return Apply(zero, int_part, frac_part, decimal);
  }
  std::string out = Apply(section, int_part, frac_part, decimal);
  if (negative && !own_sign_section) out.insert(out.begin(), '-');
  return out;
}

long double PictureStep(std::string_view picture) {
  const std::string_view first = picture.substr(0, picture.find(';'));
  const auto point = first.find('.');
  if (point == std::string_view::npos) return 1;
  long double step = 1;
  for (char c : first.substr(point + 1))
    if (c == '0' || c == '#') step /= 10;
  return step;
}

}  // namespace tickwise
