// Moving sums slide only where they are exact: the check itself, and the kinds that use it
// (Bollinger bands, band width, CCI) against the sums taken slot by slot, over prices of one
// magnitude (sliding) and over prices far apart (slot by slot).
#include "core/indicators/exact_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/indicators/checked_math.h"
#include "core/indicators/indicator_factory.h"
#include "kinds_test_support.h"

namespace tickwise {
namespace {

using kind_tests::Ohlc;
using kind_tests::RunKind;

TEST(WindowSums, ExactOnlyForValuesOfOneMagnitude) {
  struct Case {
    std::vector<float> values;
    int terms;
    bool squares;
    bool exact;
  };
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kTiny = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {
      {{10.25f, 11.5f, 9.75f, 0.0f}, 21, true, true},
      {{1.0f, 1000.0f}, 21, false, true},  // 10 binades apart: plain sums stay exact
      {{1.0f, 1000.0f}, 21, true, false},  // their squares do not
      {{0.001f, 100000.0f}, 21, false, true},
      {{1e-9f, 1e9f}, 21, false, false},      // 60 binades apart
      {{1.0f, 65536.0f}, 1000, true, false},  // many terms need headroom
      {{5.0f, kNaN}, 3, false, false},
      {{5.0f, kTiny}, 3, false, false},
      {{-3.0f, 3.5f}, 3, true, true},
  };
  for (const Case& c : cases) {
    OscBuffer buffer{};
    for (std::size_t k = 0; k < c.values.size(); ++k) buffer[100 + k][3] = c.values[k];
    EXPECT_EQ(WindowSumsAreExact(buffer, 100, 100 + static_cast<int>(c.values.size()) - 1, 3,
                                 c.terms, c.squares),
              c.exact)
        << c.values[0] << " " << c.values[1] << " " << c.terms;
  }
}

std::vector<Ohlc> Bars(bool far_apart) {
  std::mt19937 random(far_apart ? 5 : 3);
  std::uniform_real_distribution<float> step(-0.4f, 0.4f);
  std::vector<Ohlc> bars;
  float close = 50;
  for (int k = 0; k < 511; ++k) {
    close = std::max(1.0f, close + step(random));
    float c = close;
    if (far_apart && k % 37 == 0) c = (k % 74 == 0) ? 2e-6f : 4e6f;
    bars.push_back({c, c * 1.005f, c * 0.9975f, c});
  }
  return bars;
}

TEST(WindowSums, BandsAndCciEqualTheSumsTakenSlotBySlot) {
  for (bool far_apart : {false, true}) {
    const std::vector<Ohlc> bars = Bars(far_apart);
    for (IndicatorKind kind : {IndicatorKind{12}, IndicatorKind{13}, IndicatorKind{23}}) {
      auto rec = CreateIndicator(kind);
      ASSERT_NE(rec, nullptr);
      const auto run = RunKind(*rec, bars);
      ASSERT_EQ(run.shortfall, 0);
      const OscBuffer& out = *run.buffer;
      const int n = static_cast<int>(rec->Params[0]);
      // Both ways are taken: sliding over one magnitude, slot by slot over the far-apart prices.
      EXPECT_EQ(WindowSumsAreExact(out, 511 - 300 - n + 1, 511, 3, n, false), !far_apart);
      int checked = 0;
      for (int i = 511 - 300; i <= 511; ++i) {
        long double sum = 0, sum2 = 0;
        for (int k = i - n + 1; k <= i; ++k) {
          const long double p = out[static_cast<std::size_t>(k)][3];
          sum += p;
          sum2 += p * p;
        }
        const auto& s = out[static_cast<std::size_t>(i)];
        EXPECT_EQ(s[2], static_cast<float>(sum / n)) << kind << " slot " << i;
        if (kind == 12) {
          const long double sd = std::sqrt(std::fabs(sum2 - sum * sum / n) / (n - 1));
          const long double k = rec->Params[2];
          EXPECT_EQ(s[0], static_cast<float>(s[2] + k * sd)) << kind << " slot " << i;
          EXPECT_EQ(s[1], static_cast<float>(s[2] - k * sd)) << kind << " slot " << i;
        }
        ++checked;
      }
      EXPECT_EQ(checked, 301);
    }
  }
}

}  // namespace
}  // namespace tickwise
