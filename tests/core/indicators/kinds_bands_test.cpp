// Bands, channels, SAR and support/resistance (kinds 7, 8, 10, 11, 12, 13).
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/errors.h"
#include "core/indicators/indicator_factory.h"
#include "indicator_test_support.h"

namespace tickwise {
namespace {

using testing::Closes;
using testing::Ohlc;
using testing::RunCalc;
using testing::WindowOf;

// 20 bars from slot 492; all have high 10, low 9, close 9.5 except the ones `shape` changes.
std::unique_ptr<PriceWindow> SwingWindow() {
  std::vector<PriceRec> bars(20, Ohlc(9.5f, 10, 9, 9.5f));
  auto at = [&](int slot) -> PriceRec& { return bars[static_cast<std::size_t>(slot - 492)]; };
  at(498).Low = 8;     // swing low; breaks the support of 9
  at(501).High = 12;   // swing high; breaks the resistance of 10
  at(502).Low = 8.5f;  // swing low
  at(503).High = 13;   // new high: support moves up to the latest swing low
  at(505).Low = 8;     // below the support: resistance is the latest swing high
  at(508).High = 11;   // swing high and swing low on one bar
  at(508).Low = 8;
  return WindowOf(bars);
}

TEST(SupportResistance, SwingClassesAndModes) {
  auto window = SwingWindow();
  auto swing = CreateIndicator(7);
  auto run = RunCalc(*swing, *window, 20, 17);  // D = 17: slots 496..511, origin slot 494
  EXPECT_EQ(run.shortfall, 0);
  // Pass 1.
  EXPECT_EQ(run[498][1], 2);
  EXPECT_EQ(run[498][0], 8);
  EXPECT_EQ(run[501][1], 1);
  EXPECT_EQ(run[501][0], 12);
  EXPECT_EQ(run[508][1], 3);
  EXPECT_EQ(run[508][0], 0);  // both: no value 0
  EXPECT_EQ(run[500][1], 0);
  // Pass 2: (slot, mode, level).
  const struct {
    int slot, mode;
    float level;
  } want[] = {
      {496, 1, 9},    {497, 1, 9},    {498, 2, 10},  // low 8 < support 9; no swing high yet
      {500, 2, 10},   {501, 1, 8},                   // high 12 > 10: support = swing low of 498
      {502, 1, 8},    {503, 1, 8.5f},                // new high: latest swing low 8.5
      {504, 1, 8.5f}, {505, 2, 13},                  // low 8 < 8.5: latest swing high 13
      {511, 2, 13},
  };
  for (const auto& w : want) {
    EXPECT_EQ(run[w.slot][2], w.mode) << w.slot;
    EXPECT_EQ(run[w.slot][3], w.level) << w.slot;
  }
}

TEST(ParabolicSar, StartsLongAndReversesAtTheHighestHigh) {
  std::vector<PriceRec> bars = {Ohlc(0, 10.5f, 9.5f, 10), Ohlc(0, 11, 10, 10.8f),
                                Ohlc(0, 12, 11, 11.8f),   Ohlc(0, 13, 12, 12.8f),
                                Ohlc(0, 14, 13, 13.5f),   Ohlc(0, 12, 9, 9.5f),
                                Ohlc(0, 11, 8, 8.5f),     Ohlc(0, 9, 7, 8)};
  auto window = WindowOf(bars);  // FirstBar 504
  auto sar = CreateIndicator(8);
  auto run = RunCalc(*sar, *window, 8);
  EXPECT_EQ(run.shortfall, 0);
  EXPECT_EQ(run[506][0], 0);
  EXPECT_FLOAT_EQ(run[507][0], 10);         // lowest of the first close and the next two lows
  EXPECT_FLOAT_EQ(run[508][0], 10.075f);    // 10 + 0.025 x (13 - 10)
  EXPECT_FLOAT_EQ(run[509][0], 10.27125f);  // new high 14: AF 0.05
  EXPECT_FLOAT_EQ(run[510][0], 14);         // low 9 < SAR: short at the highest high
  EXPECT_FLOAT_EQ(run[511][0], 13.7f);      // 14 - 0.05 x (14 - 8)
}

TEST(ParabolicSar, NeverAboveTheLowerOfTodaysAndYesterdaysLowsWhileLong) {
  std::vector<PriceRec> bars;
  for (int k = 0; k < 60; ++k) {
    const float h = 20 + 2.0f * static_cast<float>(k);
    bars.push_back(Ohlc(0, h, h - 1.9f, h - 1));
  }
  auto window = WindowOf(bars);
  auto sar = CreateIndicator(8);
  sar->SetParam(0, 0.15f);
  auto run = RunCalc(*sar, *window, 60);
  for (int i = 512 - 60 + 4; i <= 511; ++i)
    EXPECT_LE(run[i][0], std::min((*window)[i - 1].Low, (*window)[i - 2].Low)) << i;
}

// The acceleration factor implied by two SARs of a long trend without clamping.
float ImpliedFactor(const testing::CalcRun& run, const PriceWindow& w, int i) {
  return (run[i + 1][0] - run[i][0]) / (w[i].High - run[i][0]);
}

TEST(ParabolicSar, CapIsTestedBeforeTheIncrement) {
  std::vector<PriceRec> bars;
  for (int k = 0; k < 40; ++k) {
    const float h = 100 + static_cast<float>(k);
    bars.push_back(Ohlc(0, h, h - 0.5f, h - 0.2f));
  }
  bars[0] = Ohlc(0, 100, 10, 50);  // a far-away start keeps the SAR clear of the lows
  auto window = WindowOf(bars);
  struct Case {
    float step, cap;
  };
  for (const Case& c : {Case{0.025f, 0.2f}, Case{0.1f, 0.2f}, Case{0.15f, 0.3f}}) {
    auto sar = CreateIndicator(8);
    sar->SetParam(0, c.step);
    auto run = RunCalc(*sar, *window, 40);
    float largest = 0;
    for (int i = 512 - 40 + 4; i < 505; ++i)
      largest = std::max(largest, ImpliedFactor(run, *window, i));
    EXPECT_NEAR(largest, c.cap, 1e-3) << c.step;
  }
}

TEST(StdDevBands, ShortLengthBecomesThreeAndIsStored) {
  auto window = WindowOf(Closes(std::vector<float>(40, 5)));
  auto sd = CreateIndicator(10);
  sd->SetParam(0, 2);
  auto run = RunCalc(*sd, *window, 40);
  EXPECT_EQ(sd->Params[0], 3);
  // Weights 0.333, 0.667, 0.333 of constant prices give the price.
  EXPECT_NEAR(run[511][2], 5, 1e-6);
  EXPECT_NEAR(run[511][0], run[511][2], 1e-6);  // ratios all 1: no deviation
}

TEST(StdDevBands, TriangularWeightsAndRatioDeviation) {
  // Weights for N = 4 are 1/4, 3/4, 3/4, 1/4. Ratios over the last three bars: 2, 2, 0.5,
  // sample variance 0.75.
  auto window = WindowOf(Closes({1, 1, 1, 1, 1, 2, 4, 2}));
  auto sd = CreateIndicator(10);
  sd->Params = {4, 3, 1, 2};
  auto run = RunCalc(*sd, *window, 8, 3);
  const double dev = std::sqrt(0.75);
  EXPECT_FLOAT_EQ(run[511][2], 2.625f);  // (2/4 + 4 x 3/4 + 2 x 3/4 + 1/4) / 2
  EXPECT_NEAR(run[511][0], (1 + dev) * 2.625, 1e-5);
  EXPECT_NEAR(run[511][1], (1 - 2 * dev) * 2.625, 1e-5);
  EXPECT_EQ(run[511][3], 2);
  // Value 2 from FirstBar + L (slot 508), the bands one slot later.
  EXPECT_NE(run[508][2], 0);
  EXPECT_EQ(run[508][0], 0);
  EXPECT_NE(run[509][0], 0);
}

TEST(StdDevBands, ZeroPreviousPriceGivesARatioOfZero) {
  auto window = WindowOf(Closes({3, 3, 3, 0, 3, 3, 3, 3}));
  auto sd = CreateIndicator(10);
  sd->Params = {4, 3, 1, 1};
  EXPECT_NO_THROW(RunCalc(*sd, *window, 8, 3));
}

TEST(BreakoutChannel, TheBarItselfIsNotIncluded) {
  std::vector<PriceRec> bars(20, Ohlc(0, 10, 9, 9.5f));
  bars.push_back(Ohlc(0, 12, 9.5f, 11));
  bars.push_back(Ohlc(0, 11, 10, 10.5f));
  auto window = WindowOf(bars);  // FirstBar 490, first computed slot 510
  auto channel = CreateIndicator(11);
  auto run = RunCalc(*channel, *window, 22, 2);
  EXPECT_EQ(run[509][0], 0);
  EXPECT_EQ(run[510][0], 10);  // the old high
  EXPECT_EQ(run[510][1], 9);
  EXPECT_EQ(run[511][0], 12);  // the new one
  EXPECT_EQ(run[511][1], 9);
}

TEST(Bollinger, ConstantPricesAndAHandCase) {
  auto flat = WindowOf(Closes(std::vector<float>(60, 10.1f)));
  auto bands = CreateIndicator(12);
  auto run = RunCalc(*bands, *flat, 60);
  EXPECT_EQ(run[511][0], run[511][2]);
  EXPECT_EQ(run[511][1], run[511][2]);
  EXPECT_FLOAT_EQ(run[511][2], 10.1f);

  auto window = WindowOf(Closes({5, 1, 2, 3}));  // mean 2, sample deviation 1
  bands->Params = {3, 3, 2, 0};
  run = RunCalc(*bands, *window, 4, 1);
  EXPECT_FLOAT_EQ(run[511][2], 2);
  EXPECT_FLOAT_EQ(run[511][0], 4);
  EXPECT_FLOAT_EQ(run[511][1], 0);
  EXPECT_EQ(run[510][2], 0);  // first computed slot FirstBar + L = 511

  auto width = CreateIndicator(13);
  width->Params = {3, 3, 2, 0};
  run = RunCalc(*width, *window, 4, 1);
  EXPECT_FLOAT_EQ(run[511][0], 4);
  EXPECT_FLOAT_EQ(run[511][2], 2);
  EXPECT_EQ(run[511][1], 0);
}

TEST(Bollinger, DeviationLookbackOfOneIsTheDocumentedFault) {
  auto window = WindowOf(Closes({5, 1, 2, 3}));
  auto bands = CreateIndicator(12);
  bands->Params = {2, 1, 2, 0};
  try {
    RunCalc(*bands, *window, 4, 1);
    FAIL();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
}

}  // namespace
}  // namespace tickwise
