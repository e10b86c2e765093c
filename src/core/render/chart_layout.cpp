/*
 * Holds the chart's layout arithmetic, with no drawing surface involved. CalcGrid turns a value
 * range into a rounded range and step through the GridStepFor table. PaneBoundsOf places a pane
 * within the shared height, and PaneMapping carries logical y values into its device rows.
 * DateLabelText decides which bar boundaries get a date label.
 */
#include "core/render/chart_layout.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tickwise {
namespace {

using layout_detail::kCoordLimit;

// NaN becomes 0 and values beyond plus or minus kCoordLimit are held at it, so the integer cast
// after it gets a bounded number.
long double Held(long double v) {
  if (std::isnan(v)) return 0;
  if (v > kCoordLimit) return kCoordLimit;
  if (v < -kCoordLimit) return -kCoordLimit;
  return v;
}

// Limits and steps of the grid table: row 0 for r <= 5, row i for limit[i] < r <= limit[i + 1].
constexpr std::array<long double, 14> kGridLimits = {5,   10,   20,   50,   100,   200,    250,
                                                     500, 1000, 2000, 5000, 10000, 100000, 1000000};
constexpr std::array<long double, 14> kGridSteps = {1,   2,   5,   10,   20,    25,     50,
                                                    100, 200, 500, 1000, 10000, 100000, 1000000};

// Example: r = 36 falls in 20 < r <= 50 and gets step 5. r = 3e7 lies beyond the table, so 1e6
// grows to 1e7, leaving three grid lines.
long double GridStepFor(long double r) {
  if (r <= kGridLimits[0]) return kGridSteps[0];
  for (std::size_t i = 0; i + 1 < kGridLimits.size(); ++i)
    if (kGridLimits[i] < r && r <= kGridLimits[i + 1]) return kGridSteps[i];
  // Beyond the table: the last step, times ten until at most ten grid lines remain.
  long double step = kGridSteps.back();
  while (r / step > 10 && step < 1e36L) step *= 10;
  return step;
}

long double Frac(long double v) {
  return v - std::trunc(v);
}

}  // namespace

std::int64_t TruncToward0(long double v) {
  return static_cast<std::int64_t>(std::trunc(Held(v)));
}

// Rounds to the nearest pixel for non-negative input: 8 points at 96 dpi give 804 / 72 = 11.
int PointsToPixels(int points, int dpi) {
  return (points * dpi + 36) / 72;
}

// Example: 1.2 to 1.9 has r 0.7, so factor 10000 gives 12000 to 19000 and step 1000, returned as
// 1.2 to 1.9 with step 0.1. 12.3 to 47.8 keeps factor 1 and widens to 10 to 50 with step 5.
GridRange CalcGrid(Real48 scale_min, Real48 scale_max) {
  Real48 lo = scale_min;
  Real48 hi = scale_max;
  Real48 r = hi - lo;
  long double factor = 1;
  if (r <= 1)
    factor = 10000;
  else if (r <= 5)
    factor = 100;
  if (factor != 1) {
    lo = lo * factor;
    hi = hi * factor;
  }
  // Adding 0.5 and rounding to even lifts a fraction to the next integer: 12.3 gives 13 and 12
  // stays 12, but 13 gives 14.
  hi = std::nearbyint(hi + 0.5L);  // half to even
  lo = std::trunc(static_cast<long double>(lo));
  r = hi - lo;
  const Real48 s = GridStepFor(r);
  lo = lo - std::fabs(Frac(lo / s) * s);
  if (Frac(hi / s) * s > 0) hi = hi - Frac(hi / s) * s + s;
  return GridRange{Real48(lo / factor), Real48(hi / factor), Real48(s / factor)};
}

// The result is the room left after eight character widths and the margin, divided by the spacing
// and capped at bar_count - 2. It is negative when bar_count is below 2 or the room is negative.
// Example: 800, 8, 12, 3 and 100 bars give 241, held to 98.
std::int32_t DefaultVisibleBars(std::int32_t width, std::int32_t char_width,
                                std::int32_t left_margin, std::int32_t bar_spacing,
                                std::int32_t bar_count) {
  const long double room = static_cast<long double>(width) - 8.0L * char_width - left_margin;
  std::int32_t n = static_cast<std::int32_t>(
      TruncToward0(room / static_cast<long double>(bar_spacing < 1 ? 1 : bar_spacing)));
  if (n >= bar_count) n = bar_count - 2;
  return n;
}

// Values are truncated. Example: at a shared height of 400, code 4 is the bottom quarter (top 300,
// height 100) and code 6 starts at 333.
PaneBounds PaneBoundsOf(std::uint8_t pane_code, std::int32_t shared_height) {
  const long double h = shared_height;
  auto part = [](long double v) { return static_cast<std::int32_t>(std::trunc(v)); };
  switch (pane_code) {
    case 1:
      return {0, part(0.75L * h)};
    case 2:
      return {0, part(0.5L * h)};
    case 3:
      return {part(0.5L * h), part(0.5L * h)};
    case 4:
      return {part(0.75L * h), part(0.25L * h)};
    case 5:
      return {part(0.5L * h), part(0.25L * h)};
    case 6:
      return {part(0.833L * h), part(0.167L * h)};
    case 7:
      return {part(0.667L * h), part(0.167L * h)};
    case 8:
      return {part(0.5L * h), part(0.167L * h)};
    default:  // 0, and codes without a pane of their own: the whole chart
      return {0, shared_height};
  }
}

PaneMapping::PaneMapping(PaneBounds bounds, std::int32_t half_text, Real48 scale_min,
                         Real48 scale_max, Real48 units_per_value)
    : identity_(false),
      top_(bounds.Top),
      height_(bounds.Height),
      band_(2 * half_text),
      ytop_(RoundHalfEven(scale_max * units_per_value)),
      ybot_(TruncToward0(scale_min * units_per_value)) {}

// Logical ytop_ lands band_ rows below the pane's top and ybot_ on its bottom row; a zero span
// counts as 1. Example: top 0, height 300, band 20, ytop 1000, ybot 0 puts 500 at 20 + 500 x 280 /
// 1000 = 160.
int PaneMapping::DeviceY(long double logical_y) const {
  if (identity_) return ClampCoord(logical_y);
  const long double span = ytop_ != ybot_ ? static_cast<long double>(ytop_ - ybot_) : 1.0L;
  return ClampCoord(top_ + band_ + (ytop_ - logical_y) * (height_ - band_) / span);
}

long double PaneMapping::Ratio() const {
  if (identity_) return 1;
  const long double span = ytop_ != ybot_ ? static_cast<long double>(ytop_ - ybot_) : 1.0L;
  return static_cast<long double>(height_ - band_) / span;
}

const char* MonthName(int month) {
  static const char* const kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jly", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

// Interval 0 labels each month change, naming the year at January. Interval 1 labels only changes
// into January or July, as in Jan2014. Interval 2 labels year changes, and other intervals get
// none.
std::optional<std::string> DateLabelText(int interval, int y1, int m1, int y2, int m2) {
  switch (interval) {
    case 0:
      if (m1 == m2) return std::nullopt;
      return m2 == 1 ? std::to_string(y2) : std::string(MonthName(m2));
    case 1:
      if (m1 == m2 || (m2 != 1 && m2 != 7)) return std::nullopt;
      {
        char year[16];
        std::snprintf(year, sizeof year, "%04d", y2);
        return std::string(MonthName(m2)) + year;
      }
    case 2:
      if (y1 < y2) return std::to_string(y2);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace tickwise
