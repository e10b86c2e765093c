// Oscillators (kinds 14..19, 22..25) and volume kinds (26..30) over small hand-computed series.
// Bars are numbered from the oldest loaded bar (0); bar -1 is the empty slot below it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/common/message_sink.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/kinds_oscillators.h"
#include "core/indicators/osc_calc.h"
#include "kinds_test_support.h"

namespace tickwise {
namespace {

using kind_tests::Closes;
using kind_tests::Flat;
using kind_tests::Ohlc;
using kind_tests::RunKind;

struct Expect {
  int bar;
  int value;
  float expected;
};

struct KindCase {
  const char* what;
  IndicatorKind kind;
  std::vector<float> params;  // Params[0..] to set; the others keep their factory values
  std::vector<Ohlc> bars;
  std::int32_t display;
  std::vector<Expect> expects;
};

void Check(const KindCase& c) {
  auto rec = CreateIndicator(c.kind);
  ASSERT_NE(rec, nullptr) << c.what;
  for (std::size_t k = 0; k < c.params.size(); ++k) rec->Params[k] = c.params[k];
  const auto run = RunKind(*rec, c.bars, c.display);
  EXPECT_GE(run.shortfall, 0) << c.what;
  for (const Expect& e : c.expects) {
    const float got = run.At(e.bar, e.value);
    EXPECT_NEAR(got, e.expected, 1e-4 * std::max(1.0f, std::fabs(e.expected)))
        << c.what << ": bar " << e.bar << ", value " << e.value;
  }
}

// Bars for stochastics and %R: (open, high, low, close).
const std::vector<Ohlc> kSwingBars = {
    {10, 12, 8, 10}, {13, 14, 10, 13}, {12, 15, 11, 12}, {9, 13, 9, 9}};
// Two moving bars, then flat bars at the last close.
const std::vector<Ohlc> kMoveThenFlat = {{10, 11, 9, 10}, {12, 13, 11, 12}, Flat(12),
                                         Flat(12),        Flat(12),         Flat(12)};
// ADX: bar 1 moves up (+DM 2, TR 3), bar 2 down (-DM 2, TR 4), bar 3 is an outside bar whose
// larger move is up (+DM 2, TR 7), bar 4 repeats bar 3 (no movement).
const std::vector<Ohlc> kAdxBars = {
    {9, 10, 8, 9}, {11, 12, 9, 11}, {8, 11, 7, 8}, {12, 13, 6, 12}, {12, 13, 6, 12}};

TEST(Oscillators, HandComputedValues) {
  const KindCase cases[] = {
      // MACD 1/3/3 on constant closes 8: averages 8,8,8 and 4,6,7; MACD 4,2,1; the signal starts
      // at the first MACD value (4 in the empty slot) and runs 4,3,2.
      {"macd",
       14,
       {1, 3, 3},
       Closes({8, 8, 8}),
       1,
       {{-1, 0, 4},
        {-1, 1, 0},
        {0, 0, 4},
        {0, 1, 4},
        {1, 0, 2},
        {1, 1, 3},
        {2, 0, 1},
        {2, 1, 2},
        {2, 2, 1}}},
      // RSI 2: changes +1 +2 -1 0. First value at bar 2: A 1.5, B 0 -> 100; then A 0.75,
      // B -0.5 -> 60; A 0.375, B -0.25 -> 60.
      {"rsi",
       15,
       {2},
       Closes({10, 11, 13, 12, 12}),
       1,
       {{1, 0, 0}, {2, 0, 100}, {3, 0, 60}, {4, 0, 60}}},
      // The same with a display that the bars cannot serve: the first change counts as 0, so
      // A 1 -> 100, then A 0.5, B -0.5 -> 50, then 50.
      {"rsi with shortfall",
       15,
       {2},
       Closes({10, 11, 13, 12, 12}),
       5,
       {{2, 0, 100}, {3, 0, 50}, {4, 0, 50}}},
      // Triangular RSI 4: weights 1/4, 3/4, 3/4 on the newest three changes (-1, +2, +1):
      // 2.25 up against 0.25 down -> 90.
      {"tri rsi 4", 16, {4}, Closes({10, 11, 13, 12}), 1, {{2, 0, 0}, {3, 0, 90}}},
      // Triangular RSI 9: 8 changes weighted 1,2,3,4,5,4,3,2 ninths from the newest back. A rise
      // of 1 on the newest (1/9) against a fall of 1 four changes back (5/9) -> 100/6.
      {"tri rsi 9 newest",
       16,
       {9},
       Closes({10, 10, 10, 10, 9, 9, 9, 9, 10}),
       1,
       {{8, 0, 100.f / 6}}},
      // A rise on the oldest of the 8 changes (2/9) against the same fall (5/9) -> 200/7.
      {"tri rsi 9 oldest",
       16,
       {9},
       Closes({10, 11, 11, 11, 10, 10, 10, 10, 10}),
       1,
       {{8, 0, 200.f / 7}}},
      // Length 3: two changes weighted 0.333 (newest, a rise) and 0.667 (a fall) -> 33.3.
      {"tri rsi 3", 16, {3}, Closes({10, 9, 10}), 1, {{2, 0, 33.3f}}},
      // Stochastics 2 with %D factor 1/2. Raw %K over 3 bars; at bar 1 the window reaches the
      // empty slot (high and low 0): (13 - 0) / 14; then (12 - 8) / 7 and (9 - 9) / 6.
      {"stochastics",
       17,
       {2, 2},
       kSwingBars,
       1,
       {{1, 2, 1300.f / 14},
        {2, 2, 400.f / 7},
        {3, 2, 0},
        {1, 0, 0},
        {2, 0, 200.f / 7},
        {3, 0, 100.f / 7},
        {2, 1, 100.f / 7},
        {3, 1, 100.f / 7}}},
      // TRIX 3/3/3 seeded with the first close: averages 8,8,12 / 8,8,10 / 8,8,9 -> 0, 12.5.
      {"trix",
       18,
       {3, 3, 3},
       Closes({8, 8, 16}),
       1,
       {{-1, 1, 8}, {-1, 3, 8}, {2, 3, 12}, {2, 2, 10}, {2, 1, 9}, {1, 0, 0}, {2, 0, 12.5f}}},
      // Volatility 2: ratios 1.1 and 1.0 have sample variance 0.005; daily x 250 -> sqrt(1.25).
      {"volatility",
       19,
       {2},
       Closes({100, 110, 110}),
       1,
       {{2, 0, std::sqrt(1.25f)}, {0, 3, 100}, {2, 3, 110}}},
      // %R 2 over 3 bars: (14 - 13) / 14, (15 - 12) / 7, (15 - 9) / 6, times -100.
      {"williams r",
       22,
       {2},
       kSwingBars,
       1,
       {{0, 0, 0}, {1, 0, -100.f / 14}, {2, 0, -300.f / 7}, {3, 0, -100}}},
      // CCI 2 on typical prices 10, 12, 11, 14: averages 11.5 and 12.5, mean deviations 0.5 and
      // 1.5 -> -0.5 / 0.0075 and 1.5 / 0.0225.
      {"cci",
       23,
       {2},
       Closes({10, 12, 11, 14}),
       1,
       {{2, 0, -200.f / 3}, {3, 0, 200.f / 3}, {3, 1, 1.5f}, {3, 2, 12.5f}, {3, 3, 14}}},
      {"cci typical price", 23, {2}, {{0, 12, 6, 9}}, 1, {{0, 3, 9}}},
      // Rate of change 1 smoothed over 2: changes 2, 3, -4 (0 below) -> 10, 25, -5.
      {"rate of change",
       24,
       {1, 2},
       Closes({10, 12, 15, 11}),
       1,
       {{1, 1, 2}, {2, 1, 3}, {3, 1, -4}, {1, 0, 10}, {2, 0, 25}, {3, 0, -5}}},
      // ADX 2: first at bar 3 from the ratios of bars 2 and 3: +DI (0 + 200/7) / 2,
      // -DI (50 + 0) / 2, DX |+DI - -DI| / (+DI + -DI) = 3/11; bar 4 halves both DIs.
      {"adx",
       25,
       {2},
       kAdxBars,
       1,
       {{2, 0, 0},
        {3, 1, 100.f / 7},
        {3, 2, 25},
        {3, 3, 300.f / 11},
        {3, 0, 300.f / 11},
        {4, 1, 50.f / 7},
        {4, 2, 12.5f},
        {4, 0, 300.f / 11}}},
  };
  for (const KindCase& c : cases) Check(c);
}

TEST(Oscillators, FactoryFirstSlots) {
  std::vector<Ohlc> rising;
  for (int k = 0; k < 40; ++k)
    rising.push_back({float(k), float(k) + 1, float(k), float(k) + 0.5f});
  // ROC 4/9: the first computed slot (bar 8) holds one ninth of its own change (4) times 10.
  Check({"roc 4/9", 24, {}, rising, 1, {{7, 0, 0}, {8, 0, 40.f / 9}, {8, 1, 4}}});
  // ADX 14: the first ADX value is at FirstBar + 27. Every bar moves up only (+DM 1, TR 1.5),
  // so +DI is 200/3, -DI 0 and DX 100.
  Check({"adx 14", 25, {}, rising, 1, {{26, 0, 0}, {27, 0, 100}, {27, 1, 200.f / 3}, {27, 2, 0}}});
}

// The lookback each kind hands the common prologue, with factory settings: 100 loaded bars
// cannot serve 120 displayed ones plus L, so the shortfall is L + 20 and the display shrinks by
// it. The volume kinds run no prologue.
TEST(Oscillators, PrologueLookbackOfEachKind) {
  const struct {
    IndicatorKind kind;
    std::int32_t lookback;
  } cases[] = {{5, 13},  {6, 13},  {14, 26}, {15, 13}, {16, 9}, {17, 13},
               {18, 11}, {19, 18}, {22, 14}, {23, 20}, {24, 9}, {25, 14},
               {26, -1}, {27, -1}, {28, -1}, {29, -1}, {30, -1}};
  std::vector<Ohlc> bars;
  for (int k = 0; k < 100; ++k) bars.push_back({10, 12, 8, 10 + float(k % 3), 100});
  for (const auto& c : cases) {
    auto rec = CreateIndicator(c.kind);
    const auto run = RunKind(*rec, bars, 120);
    if (c.lookback < 0) {
      EXPECT_EQ(run.shortfall, 0) << int{c.kind};
      EXPECT_EQ(rec->DisplayCount, 120) << int{c.kind};
    } else {
      EXPECT_EQ(run.shortfall, c.lookback + 20) << int{c.kind};
      EXPECT_EQ(rec->DisplayCount, 100 - c.lookback) << int{c.kind};
    }
  }
}

TEST(Oscillators, VolatilityFollowsTheInterval) {
  const float expected[] = {std::sqrt(1.25f), std::sqrt(0.26f), std::sqrt(0.06f)};
  for (std::uint8_t interval = 0; interval < 3; ++interval) {
    auto rec = CreateIndicator(19);
    rec->Params[0] = 2;
    const auto run = RunKind(*rec, Closes({100, 110, 110}), 1, interval);
    EXPECT_NEAR(run.At(2, 0), expected[interval], 1e-5) << int{interval};
  }
}

TEST(Oscillators, TriWeightedRsiRaisesShortLengthsToThreeAndRefusesMoreThanFiftyWeights) {
  TRsi_TObj rsi;
  rsi.Params[0] = 2;  // one change, weight 0.333
  auto run = RunKind(rsi, Closes({10, 11, 10}), 1);
  EXPECT_EQ(rsi.Params[0], 3);
  EXPECT_FLOAT_EQ(run.At(1, 0), 100);
  EXPECT_FLOAT_EQ(run.At(2, 0), 0);

  std::vector<Ohlc> rising;
  for (int k = 0; k < 60; ++k) rising.push_back(Flat(10 + float(k)));
  rsi.Params[0] = 50;
  run = RunKind(rsi, rising, 1);
  EXPECT_EQ(run.shortfall, 0);
  EXPECT_FLOAT_EQ(run.At(49, 0), 100);
  EXPECT_FLOAT_EQ(run.At(48, 0), 0);
  rsi.Params[0] = 51;
  run = RunKind(rsi, rising, 1);
  EXPECT_EQ(run.shortfall, -1);
}

TEST(Oscillators, RsiScratchThatCannotBeAllocatedIsReported) {
  const auto window =
      kind_tests::WindowOf(Closes({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
  const CalcSetup setup = {.bar_count = 14, .display_count = 1, .data_format = 5};
  RecordingMessageSink sink;
  CalcContext failing(&sink);
  failing.SetScratchAllocationFailsForTesting(true);
  CalcContext working(&sink);
  for (IndicatorKind kind : {IndicatorKind{15}, IndicatorKind{16}}) {
    auto rec = CreateIndicator(kind);
    EXPECT_EQ(testing::RunPrepared(*rec, *window, setup, failing).shortfall, -1) << int{kind};
    // The failure belongs to that computation's context only.
    const auto run = testing::RunPrepared(*rec, *window, setup, working);
    EXPECT_EQ(run.shortfall, 0) << int{kind};
    EXPECT_FLOAT_EQ(run[511][0], 100) << int{kind};
  }
  EXPECT_EQ(sink.messages,
            (std::vector<std::string>{"Memory Allocation Problem", "Memory Allocation Problem"}));
  // Without a sink nothing is shown, and the computation still reports the failure.
  CalcContext silent;
  silent.SetScratchAllocationFailsForTesting(true);
  auto rsi = CreateIndicator(15);
  EXPECT_EQ(testing::RunPrepared(*rsi, *window, setup, silent).shortfall, -1);
}

// Each computation has its own scratch buffer: RSI charts computed on two threads at once give
// what they give one after the other.
TEST(Oscillators, RsiComputationsRunOnTwoThreadsAtOnce) {
  std::vector<float> closes;
  for (int k = 0; k < 511; ++k) closes.push_back(50 + 10 * std::sin(k * 0.1f) + (k % 7) * 0.3f);
  const auto window = testing::WindowOf(testing::Closes(closes));
  const CalcSetup setup = {.bar_count = 511, .display_count = 400, .data_format = 5};
  auto compute = [&](IndicatorKind kind) {
    auto rec = CreateIndicator(kind);
    return testing::RunPrepared(*rec, *window, setup);
  };
  const auto wilder = compute(15);
  const auto weighted = compute(16);
  for (int round = 0; round < 20; ++round) {
    testing::CalcRun a, b;
    std::thread first([&] { a = compute(15); });
    std::thread second([&] { b = compute(16); });
    first.join();
    second.join();
    ASSERT_EQ(0, std::memcmp(a.buffer->data(), wilder.buffer->data(), sizeof(OscBuffer)));
    ASSERT_EQ(0, std::memcmp(b.buffer->data(), weighted.buffer->data(), sizeof(OscBuffer)));
  }
}

// Divisions by zero that would end the drawing pass give a value instead.
TEST(Oscillators, FlatBarsDoNotRaise) {
  const KindCase cases[] = {
      // Raw %K: bar 1's window reaches the empty slot (low 0): 12/13; then 3/4 and 1/2; from bar 4
      // the three bars are flat and repeat the slot before.
      {"stochastics flat",
       17,
       {2, 2},
       kMoveThenFlat,
       1,
       {{1, 2, 1200.f / 13}, {2, 2, 75}, {3, 2, 50}, {4, 2, 50}, {5, 2, 50}}},
      // With the lookback raised by the %D length the first window is already flat: 0.
      {"stochastics flat first",
       17,
       {2, 5},
       Closes({5, 5, 5, 5, 5, 5, 5, 5}),
       1,
       {{4, 2, 0}, {7, 2, 0}}},
      {"stochastics zero prices", 17, {2, 2}, Closes({0, 0, 0, 0}), 1, {{1, 2, 0}, {3, 2, 0}}},
      {"williams r flat",
       22,
       {2},
       kMoveThenFlat,
       1,
       {{1, 0, -100.f / 13}, {2, 0, -25}, {3, 0, -50}, {4, 0, -50}, {5, 0, -50}}},
      {"cci flat", 23, {2}, Closes({5, 5, 5}), 1, {{2, 0, 0}, {2, 1, 0}, {2, 2, 5}}},
      {"adx flat", 25, {2}, Closes({5, 5, 5, 5, 5, 5}), 1, {{3, 0, 0}, {3, 3, 0}, {5, 0, 0}}},
      // The first RSI over flat closes repeats the slot before (0); the next change is a rise.
      {"rsi flat first", 15, {2}, Closes({5, 5, 5, 6}), 1, {{2, 0, 0}, {3, 0, 100}}},
      // TRIX 1/1/1 follows the close; over a zero close it repeats the previous value.
      {"trix zero prices",
       18,
       {1, 1, 1},
       Closes({4, 8, 0, 0, 2}),
       1,
       {{1, 0, 100}, {2, 0, -100}, {3, 0, -100}, {4, 0, -100}}},
      {"trix all zero", 18, {}, Closes({0, 0, 0}), 1, {{1, 0, 0}, {2, 0, 0}}},
  };
  for (const KindCase& c : cases) Check(c);
}

TEST(VolumeKinds, HandComputedValues) {
  // Accumulation/distribution: starts at the first close 10; bar 1 up: 11 - min(9, 10) = 2;
  // bar 2 down: max(11, 11) - 9 = 2; bar 3 unchanged; bar 4 up with its low at the previous close:
  // 10 - 9 = 1.
  const std::vector<Ohlc> ad = {
      {10, 11, 9, 10}, {10, 12, 9, 11}, {10, 11, 8, 9}, Flat(9), {9, 10, 9, 10}};
  // Intensity: bar 0 (2*10 - 18) / 2 * 100 = 100; bar 1 has no range and counts 100 again;
  // bar 2 (18 - 20) / 4 * 40 = -20.
  const std::vector<Ohlc> intensity = {
      {9, 10, 8, 10, 100}, {10, 10, 10, 10, 50}, {9, 12, 8, 9, 40}};
  const std::vector<Ohlc> volume = {
      {1, 1, 1, 10, 5}, {1, 1, 1, 11, 6}, {1, 1, 1, 11, 7}, {1, 1, 1, 9, 8}};
  const KindCase cases[] = {
      {"accumulation/distribution",
       26,
       {},
       ad,
       1,
       {{-1, 0, 0},
        {0, 0, 10},
        {1, 0, 12},
        {1, 1, 2},
        {2, 0, 10},
        {2, 2, 2},
        {3, 0, 10},
        {4, 0, 11},
        {4, 1, 1}}},
      {"intensity",
       27,
       {},
       intensity,
       1,
       {{0, 1, 100}, {0, 0, 100}, {1, 1, 100}, {1, 0, 200}, {2, 1, -20}, {2, 0, 180}}},
      // Display 2: slots 511 - 2 = bar 1 up to bar 3 are filled, bar 0 is not.
      {"volume",
       28,
       {},
       volume,
       2,
       {{0, 0, 0}, {0, 1, 0}, {1, 0, 6}, {1, 1, 1}, {2, 0, 7}, {2, 1, 1}, {3, 0, 8}, {3, 1, -1}}},
  };
  for (const KindCase& c : cases) Check(c);
}

TEST(VolumeKinds, ServerFieldsOfTheDisplayedBarsAndTheOneBelow) {
  PriceWindow w{};
  for (std::size_t i = 0; i < w.size(); ++i) {
    w[i].TcBop = static_cast<float>(i);
    w[i].TcMs = -static_cast<float>(i);
  }
  for (IndicatorKind kind : {IndicatorKind{29}, IndicatorKind{30}}) {
    const float sign = kind == 29 ? 1.f : -1.f;
    auto rec = CreateIndicator(kind);
    for (std::int32_t display : {3, 600}) {
      const auto run =
          testing::RunPrepared(*rec, w, {.bar_count = 511, .display_count = display}, 99);
      EXPECT_EQ(run.shortfall, 0);
      EXPECT_EQ(rec->DisplayCount, display);
      const int first = display == 3 ? 508 : 0;
      for (int i = 0; i < 512; ++i)
        EXPECT_EQ(run[i][0], i >= first ? sign * float(i) : 0.f) << int{kind} << " " << i;
    }
  }
}

}  // namespace
}  // namespace tickwise
