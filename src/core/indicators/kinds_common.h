// Small pieces the computations of several kinds share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/indicators/checked_math.h"
#include "core/indicators/exact_sums.h"
#include "core/indicators/kinds_access.h"
#include "core/indicators/osc_obj.h"

namespace tickwise {

// Least-squares line through the points (1, y(1)) .. (m, y(m)): y = a + b x.
struct LineFit {
  long double a = 0;
  long double b = 0;
};

template <typename YOfX>
LineFit FitLine(std::int32_t m, YOfX y_of_x) {
  long double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (std::int32_t x = 1; x <= m; ++x) {
    const long double y = y_of_x(x);
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += static_cast<long double>(x) * x;
  }
  LineFit fit;
  fit.b = CheckedDiv(sxy - sx * sy / m, sxx - sx * sx / m);
  fit.a = sy / m - fit.b * sx / m;
  return fit;
}

// How many of Params hold lines of a multi-line kind: NumParams held to the three output lines.
inline std::int32_t LineCount(std::int32_t num_params) {
  return std::clamp(num_params, 0, 3);
}

}  // namespace tickwise
