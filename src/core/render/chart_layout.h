// The pure arithmetic of the chart layout: grid steps, pane positions, the value-to-pixel mapping
// of a pane, the default number of visible bars and the date-axis labels. The renderer draws with
// these; tests check them without drawing.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/indicators/real48.h"

namespace tickwise {

// Rounding of the chart arithmetic: Round is half to even, Trunc drops the fraction. Results are
// held within +-2^40 so that huge or broken values never overflow a coordinate.
std::int64_t TruncToward0(long double v);

namespace layout_detail {
inline constexpr long double kCoordLimit = 1099511627776.0L;  // 2^40
inline constexpr long double kRoundShift = 0x1.8p63L;         // 1.5 x 2^63: its last bit is worth 1
}  // namespace layout_detail

// Every coordinate of a chart passes through these two, so they are inline. Adding and taking
// away 1.5 x 2^63 leaves the nearest whole number, ties to even, exactly as nearbyint does in the
// default rounding mode (the sum's last significand bit is worth 1), without a library call.
inline std::int64_t RoundHalfEven(long double v) {
  using namespace layout_detail;
  if (std::isnan(v)) return 0;
  if (v > kCoordLimit) v = kCoordLimit;
  if (v < -kCoordLimit) v = -kCoordLimit;
  return static_cast<std::int64_t>((v + kRoundShift) - kRoundShift);
}

// A device coordinate from a wide value (NaN gives 0, the far out are held at +-10^8).
inline int ClampCoord(long double v) {
  using namespace layout_detail;
  if (std::isnan(v)) return 0;
  if (v > 1e8L) return 100000000;
  if (v < -1e8L) return -100000000;
  // floor(v + 0.5) through the nearest whole number, without a library call.
  const long double x = v + 0.5L;
  long double nearest = (x + kRoundShift) - kRoundShift;
  if (nearest > x) nearest -= 1;
  return static_cast<int>(nearest);
}

// Points to pixels at a resolution, rounded as the platform's font sizes are: 8 pt at 96 dpi is
// 11 pixels, 7 pt is 9.
int PointsToPixels(int points, int dpi);

// `CalcGrid`: rounds a value range outward to a grid. All working values are 48-bit reals.
struct GridRange {
  Real48 Min, Max, Step;
};
GridRange CalcGrid(Real48 scale_min, Real48 scale_max);

// `DefaultVisibleBars`: how many bars fit the width, at most the loaded bars less two.
std::int32_t DefaultVisibleBars(std::int32_t width, std::int32_t char_width,
                                std::int32_t left_margin, std::int32_t bar_spacing,
                                std::int32_t bar_count);

// A pane's top and height in pixels for a pane code, within the shared height H.
struct PaneBounds {
  std::int32_t Top = 0;
  std::int32_t Height = 0;
};
PaneBounds PaneBoundsOf(std::uint8_t pane_code, std::int32_t shared_height);

// The mapping of one pane from logical units (about RefHeight units for the pane's value range)
// to device pixels: ScaleMax lands on top + 2m, ScaleMin on the pane's bottom edge.
class PaneMapping {
 public:
  // The identity: logical units are device pixels.
  PaneMapping() = default;
  PaneMapping(PaneBounds bounds, std::int32_t half_text, Real48 scale_min, Real48 scale_max,
              Real48 units_per_value);

  bool Identity() const { return identity_; }
  // Device y of a logical y, rounded to the nearest pixel.
  int DeviceY(long double logical_y) const;
  // Pixels per logical unit (1 for the identity); text drawn under the mapping scales by it.
  long double Ratio() const;
  std::int64_t Ytop() const { return ytop_; }
  std::int64_t Ybot() const { return ybot_; }

 private:
  bool identity_ = true;
  std::int32_t top_ = 0;
  std::int32_t height_ = 0;
  std::int32_t band_ = 0;  // 2m: the band at the pane top kept free of values
  std::int64_t ytop_ = 0;
  std::int64_t ybot_ = 0;
};

// The label of the date axis at the first bar of a new period, given the dates of the bar before
// (y1, m1) and of the bar (y2, m2); nullopt when the bar starts no labelled period.
// Interval 0 daily: a new month (the year at January); 1 weekly: a new January or July
// ("Jan2005", "Jly2005"); 2 monthly: a new year.
std::optional<std::string> DateLabelText(int interval, int y1, int m1, int y2, int m2);

// "Jan" .. "Dec", with July as "Jly".
const char* MonthName(int month);

}  // namespace tickwise
