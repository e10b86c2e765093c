// Every kind the factory creates, with hostile settings and very short series: nothing may read
// or write outside the window or the buffer (run under the sanitizers), and the only errors are
// the floating-point faults of the drawing pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/common/errors.h"
#include "core/indicators/indicator_factory.h"
#include "indicator_test_support.h"

namespace tickwise {
namespace {

using testing::WindowOf;

std::vector<PriceRec> Walk(int count, bool flat, bool zero) {
  std::vector<PriceRec> bars;
  std::uint32_t seed = 12345;
  float close = 50;
  for (int k = 0; k < count; ++k) {
    seed = seed * 1103515245u + 12345u;
    if (!flat) close += static_cast<float>(static_cast<int>((seed >> 16) % 200) - 100) / 50.0f;
    const float c = zero ? 0 : close;
    const float spread = flat || zero ? 0 : 1.5f;
    PriceRec r = testing::Ohlc(c, c + spread, c - spread, c, zero ? 0 : 1000 + k);
    r.TcBop = c / 10;
    r.TcMs = c * 3;
    bars.push_back(r);
  }
  return bars;
}

std::vector<IndicatorKind> FactoryKinds() {
  std::vector<IndicatorKind> kinds;
  for (int k = 1; k <= kIndicatorKindCount; ++k)
    if (CreateIndicator(static_cast<IndicatorKind>(k)))
      kinds.push_back(static_cast<IndicatorKind>(k));
  return kinds;
}

void RunSafely(TOscObj& obj, const PriceWindow& window, std::int32_t bars, std::int32_t display,
               std::uint8_t format) {
  // The buffer is on the heap, so overruns hit a redzone.
  try {
    const auto run = testing::RunPrepared(
        obj, window, {.bar_count = bars, .display_count = display, .data_format = format});
    EXPECT_GE(run.shortfall, -1) << int(obj.Kind);
  } catch (const EMathError&) {
    // reported by the drawing pass
  }
}

TEST(KindSweep, HostileLengthsAndShortSeries) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {0, -1, -1e9f, 1e9f, nan, inf, 1, 2, 3, 510, 511, 512};
  const int bar_counts[] = {0, 1, 2, 3, 4, 6, 9, 30, 511};
  const int displays[] = {0, 200, 1000, -3};
  const int num_params[] = {-1, 0, 4, 99};
  std::vector<std::unique_ptr<PriceWindow>> windows;
  for (int bars : bar_counts) windows.push_back(WindowOf(Walk(bars, false, false)));
  for (IndicatorKind kind : FactoryKinds()) {
    for (float v : values) {
      for (std::size_t b = 0; b < std::size(bar_counts); ++b) {
        for (int display : displays) {
          auto obj = CreateIndicator(kind);
          obj->Params = {v, v, v, v};
          RunSafely(*obj, *windows[b], bar_counts[b], display, dfOHLCV);
          auto mixed = CreateIndicator(kind);
          mixed->Params[0] = v;
          mixed->NumParams = num_params[b % 4];
          mixed->NumLines = num_params[(b + 1) % 4];
          mixed->PriceField = static_cast<std::uint8_t>(b);
          RunSafely(*mixed, *windows[b], bar_counts[b], display, static_cast<std::uint8_t>(b % 9));
        }
      }
    }
  }
}

TEST(KindSweep, CountsOutsideTheirRange) {
  auto window = WindowOf(Walk(511, false, false));
  for (IndicatorKind kind : FactoryKinds()) {
    for (int bars : {-5, 600, 100000}) {
      for (int display : {-100000, 5, 100000, std::numeric_limits<std::int32_t>::max()}) {
        auto obj = CreateIndicator(kind);
        RunSafely(*obj, *window, bars, display, dfTcServer);
      }
    }
  }
}

// Flat and zero prices are common (holidays, suspended stocks): with factory settings no kind
// may fault on them.
TEST(KindSweep, FactorySettingsNeverFaultOnFlatOrZeroPrices) {
  for (bool zero : {false, true}) {
    for (int bars : {5, 40, 511}) {
      auto window = WindowOf(Walk(bars, true, zero));
      for (IndicatorKind kind : FactoryKinds()) {
        auto obj = CreateIndicator(kind);
        EXPECT_NO_THROW(testing::RunPrepared(
            *obj, *window, {.bar_count = bars, .display_count = 200, .data_format = dfTcServer}))
            << "kind " << int(kind) << " bars " << bars << " zero " << zero;
      }
    }
  }
}

TEST(KindSweep, LookbackBeyondTheWindowIsTooLargeForData) {
  auto window = WindowOf(Walk(511, false, false));
  for (IndicatorKind kind : FactoryKinds()) {
    auto obj = CreateIndicator(kind);
    if (obj->NumParams == 0 || kind == 8 || kind == 9) continue;  // no lookback to speak of
    obj->Params = {1e9f, 1e9f, 1e9f, 1e9f};
    const auto run = testing::RunCalc(*obj, *window, 511);
    EXPECT_EQ(run.shortfall, -1) << "kind " << int(kind);
  }
}

}  // namespace
}  // namespace tickwise
