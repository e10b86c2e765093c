#include "core/render/chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace tickwise {
namespace {

struct GridCase {
  float lo, hi;
  long double min, max, step;
};

TEST(CalcGrid, WorkedExamples) {
  const GridCase cases[] = {
      {11.3f, 18.7f, 11, 19, 1},
      {0.52375f, 0.57865f, 0.52L, 0.58L, 0.01L},  // worked as 5237 to 5787, range 550
      {2.135f, 4.265f, 2, 4.5L, 0.25L},           // worked as 213 to 427, range 214
      {101.2f, 157.9f, 100, 160, 10},
      {950, 2300, 800, 2400, 200},  // 2300.5 rounds half to even back to 2300
  };
  for (const auto& c : cases) {
    const GridRange g = CalcGrid(c.lo, c.hi);
    // The results are 48-bit reals: compare with the stored form of the expected values.
    EXPECT_EQ(g.Min.Value(), Real48(c.min).Value()) << c.lo << ".." << c.hi;
    EXPECT_EQ(g.Max.Value(), Real48(c.max).Value()) << c.lo << ".." << c.hi;
    EXPECT_EQ(g.Step.Value(), Real48(c.step).Value()) << c.lo << ".." << c.hi;
  }
}

TEST(CalcGrid, WorksOnTheStoredSinglePrices) {
  // 0.52 as a single is slightly less than 0.52, so 10000 times it truncates to 5199: the range
  // 5199..5300 (101) takes step 20, and the bottom becomes 5180.
  const GridRange g = CalcGrid(0.52f, 0.53f);
  EXPECT_EQ(g.Min.Value(), Real48(0.518L).Value());
  EXPECT_EQ(g.Max.Value(), Real48(0.53L).Value());
  EXPECT_EQ(g.Step.Value(), Real48(0.002L).Value());
}

TEST(CalcGrid, StepTableRows) {
  // Ranges after rounding, and the step each gets.
  const std::pair<float, long double> rows[] = {
      {15, 2},    {40, 5},     {80, 10},    {150, 20},    {240, 25},      {400, 50},
      {900, 100}, {1500, 200}, {4000, 500}, {8000, 1000}, {50000, 10000}, {500000, 100000}};
  for (const auto& [range, step] : rows)
    EXPECT_EQ(CalcGrid(100000, 100000 + range - 1).Step.Value(), step) << range;
  // Beyond the table the step stays a power of ten with at most ten grid lines.
  EXPECT_EQ(CalcGrid(0, 5e6f).Step.Value(), 1e6L);
  EXPECT_EQ(CalcGrid(0, 5e7f).Step.Value(), 1e7L);
}

TEST(CalcGrid, AFlatRangeWhoseScaledValueIsEvenHasZeroWidth) {
  // 10.00 worked as 100000: 100000.5 rounds half to even to 100000.
  const GridRange g = CalcGrid(10.0f, 10.0f);
  EXPECT_EQ(g.Min.Value(), g.Max.Value());
}

TEST(DefaultVisibleBars, FitsTheWidthAndKeepsTwoLoadedBarsOff) {
  EXPECT_EQ(DefaultVisibleBars(800, 6, 12, 3, 511), 246);  // (800 - 48 - 12) / 3
  EXPECT_EQ(DefaultVisibleBars(800, 6, 12, 3, 20), 18);
  EXPECT_EQ(DefaultVisibleBars(800, 6, 12, 3, 246), 244);
  EXPECT_EQ(DefaultVisibleBars(800, 6, 12, 3, 247), 246);
}

TEST(PaneBounds, CodesGiveFixedShares) {
  const int H = 582;
  const std::pair<int, PaneBounds> rows[] = {
      {0, {0, 582}},   {1, {0, 436}},  {2, {0, 291}},  {3, {291, 291}}, {4, {436, 145}},
      {5, {291, 145}}, {6, {484, 97}}, {7, {388, 97}}, {8, {291, 97}},  {9, {0, 582}},
  };
  for (const auto& [code, b] : rows) {
    const PaneBounds got = PaneBoundsOf(static_cast<std::uint8_t>(code), H);
    EXPECT_EQ(got.Top, b.Top) << code;
    EXPECT_EQ(got.Height, b.Height) << code;
  }
}

TEST(PaneMapping, ScaleMaxAtTopPlusBandAndScaleMinAtBottomEdge) {
  const Real48 lo = 10, hi = 20;
  const Real48 units = 1080.0L / (hi - lo);
  const PaneMapping m(PaneBoundsOf(4, 582), 6, lo, hi, units);
  EXPECT_EQ(m.Ytop(), 2160);
  EXPECT_EQ(m.Ybot(), 1080);
  EXPECT_EQ(m.DeviceY(2160), 436 + 12);
  EXPECT_EQ(m.DeviceY(1080), 436 + 145);
  EXPECT_EQ(m.DeviceY(1620), 436 + 12 + 67);    // 133 / 2 = 66.5 rounds up
  EXPECT_LT(m.DeviceY(2000), m.DeviceY(1500));  // larger values are higher
  EXPECT_NEAR(static_cast<double>(m.Ratio()), 133.0 / 1080.0, 1e-12);
  const PaneMapping identity;
  EXPECT_EQ(identity.DeviceY(77), 77);
}

TEST(DateLabels, DailyWeeklyMonthly) {
  EXPECT_EQ(DateLabelText(0, 2004, 12, 2005, 1), "2005");
  EXPECT_EQ(DateLabelText(0, 2005, 1, 2005, 2), "Feb");
  EXPECT_EQ(DateLabelText(0, 2005, 6, 2005, 7), "Jly");
  EXPECT_EQ(DateLabelText(0, 2005, 2, 2005, 2), std::nullopt);
  EXPECT_EQ(DateLabelText(1, 2004, 12, 2005, 1), "Jan2005");
  EXPECT_EQ(DateLabelText(1, 2005, 6, 2005, 7), "Jly2005");
  EXPECT_EQ(DateLabelText(1, 2005, 2, 2005, 3), std::nullopt);
  EXPECT_EQ(DateLabelText(2, 2004, 12, 2005, 1), "2005");
  EXPECT_EQ(DateLabelText(2, 2005, 1, 2005, 2), std::nullopt);
  EXPECT_EQ(DateLabelText(3, 2004, 12, 2005, 1), std::nullopt);
}

TEST(ChartRounding, RoundIsHalfToEvenAndTruncDropsTheFraction) {
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(3.5L), 4);
  EXPECT_EQ(RoundHalfEven(-2.5L), -2);
  EXPECT_EQ(TruncToward0(-2.7L), -2);
  EXPECT_EQ(PointsToPixels(8, 96), 11);
  EXPECT_EQ(PointsToPixels(7, 96), 9);
  EXPECT_EQ(ClampCoord(1e30L), 100000000);
}

// The rounding without a library call agrees with nearbyint (and ClampCoord with floor) on ties of
// both parities, values a hair either side of them, fractions of every size, the clamp at 2^40 and
// NaN.
TEST(ChartRounding, RoundAgreesWithNearbyint) {
  const long double tiny = std::ldexp(1.0L, -60);
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     0.5L,
                                     -0.5L,
                                     1.5L,
                                     -1.5L,
                                     1e12L + 0.5L,
                                     std::ldexp(1.0L, 40),
                                     -std::ldexp(1.0L, 40),
                                     1e300L,
                                     -1e300L,
                                     std::ldexp(1.0L, 40) - 0.5L};
  for (int k = -40; k <= 40; ++k) {
    const long double half = k + 0.5L;
    for (long double v : {half, half - tiny, half + tiny, k + 0.1L, k - 0.9999L, k * 1.37L})
      values.push_back(v * 1021.0L);
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i)
    values.push_back(std::ldexp(static_cast<long double>(random()) - 0x1p63L,
                                static_cast<int>(random() % 90) - 80));
  for (long double v : values) {
    const long double held = std::max(-std::ldexp(1.0L, 40), std::min(v, std::ldexp(1.0L, 40)));
    EXPECT_EQ(RoundHalfEven(v), static_cast<std::int64_t>(std::nearbyint(held)))
        << static_cast<double>(v);
    if (std::fabs(v) <= 1e8L) {
      EXPECT_EQ(ClampCoord(v), static_cast<int>(std::floor(v + 0.5L))) << static_cast<double>(v);
    }
  }
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<long double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace tickwise
