// Whatever a settings file holds, the computations of kinds 5, 6, 14..19 and 22..30 stay inside
// the window and the weight table: they compute, leave the line empty, or report the
// "Oscillator value too large for data." shortfall. Run under the sanitizers to catch any stray
// read or write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/indicator_factory.h"
#include "kinds_test_support.h"

namespace tickwise {
namespace {

using kind_tests::Ohlc;

constexpr IndicatorKind kKinds[] = {5,  6,  14, 15, 16, 17, 18, 19, 22,
                                    23, 24, 25, 26, 27, 28, 29, 30};

// A wavy positive series with some flat stretches.
std::vector<Ohlc> Series(int count) {
  std::vector<Ohlc> bars;
  for (int k = 0; k < count; ++k) {
    const float c = 50 + 10 * std::sin(static_cast<float>(k) / 5) + static_cast<float>(k % 7 == 0);
    const float range = (k % 11 == 0) ? 0.f : 1.5f;
    bars.push_back({c, c + range, c - range, c, 1000 + static_cast<float>(k)});
  }
  return bars;
}

bool AllFinite(const OscBuffer& out) {
  for (const OscSlot& slot : out)
    for (float v : slot)
      if (!std::isfinite(v)) return false;
  return true;
}

TEST(HostileParams, EveryLengthStaysInsideTheArrays) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {0,   -1,  -5,   0.5f,  1,     2,   3,   50,  51,
                          511, 512, 1e9f, -1e9f, 1e38f, nan, inf, -inf};
  for (const int bar_count : {0, 1, 2, 6, 40, 511}) {
    const std::vector<Ohlc> bars = Series(bar_count);
    const auto window = kind_tests::WindowOf(bars);
    for (IndicatorKind kind : kKinds) {
      const IndicatorInfo* info = FindIndicatorInfo(kind);
      ASSERT_NE(info, nullptr);
      for (std::int32_t num_params : {info->num_params, 0, 4, -3, 100}) {
        for (std::size_t index = 0; index < 4; ++index) {
          for (float value : values) {
            auto rec = CreateIndicator(kind);
            rec->NumParams = num_params;
            rec->Params[index] = value;
            testing::CalcRun run;
            ASSERT_NO_THROW(run = testing::RunPrepared(
                                *rec, *window,
                                {.bar_count = bar_count, .display_count = 200, .data_format = 5},
                                99))
                << "kind " << int{kind} << " bars " << bar_count << " NumParams " << num_params
                << " Params[" << index << "] " << value;
            EXPECT_GE(run.shortfall, -1) << int{kind};
            EXPECT_TRUE(AllFinite(*run.buffer))
                << "kind " << int{kind} << " Params[" << index << "] " << value;
          }
        }
      }
    }
  }
}

TEST(HostileParams, TooLongLengthsReportTheShortfall) {
  // A length no window can serve is reported, not computed (kinds with lengths only).
  for (IndicatorKind kind : {5, 6, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25}) {
    auto rec = CreateIndicator(kind);
    rec->Params[0] = 1e9f;
    const auto run = kind_tests::RunKind(*rec, Series(511));
    EXPECT_EQ(run.shortfall, -1) << int{kind};
  }
}

TEST(HostileParams, DisplayCountsOfTheVolumeKinds) {
  const auto window = kind_tests::WindowOf(Series(100));
  for (IndicatorKind kind : {28, 29, 30}) {
    for (std::int32_t display : {-5, 0, 1, 511, 512, 100000, INT32_MAX, INT32_MIN}) {
      auto rec = CreateIndicator(kind);
      const auto run = testing::RunPrepared(
          *rec, *window, {.bar_count = 100, .display_count = display, .data_format = 5}, 99);
      EXPECT_EQ(run.shortfall, 0);
      EXPECT_EQ(rec->DisplayCount, display);
    }
  }
}

}  // namespace
}  // namespace tickwise
