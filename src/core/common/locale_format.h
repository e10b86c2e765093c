// The user's short-date pattern and decimal separator, as a plain value so that tests fix them.
// The desktop program takes them from the system locale.
#pragma once

#include <string>

namespace tickwise {

struct LocaleFormat {
  // Letters d, M (or m) and y give the order of day, month and year; repeated letters give the
  // width when dates are written (d/dd, M/MM/MMM, yy/yyyy). Everything else is a separator.
  std::string ShortDatePattern = "M/d/yyyy";
  char DecimalSeparator = '.';
};

}  // namespace tickwise
