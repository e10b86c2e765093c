// Moving averages and regression (kinds 1, 2, 3, 4, 9, 20, 21) on hand-computable series.
#include <gtest/gtest.h>

#include "core/indicators/indicator_factory.h"
#include "indicator_test_support.h"

namespace tickwise {
namespace {

using testing::Closes;
using testing::RunCalc;
using testing::WindowOf;

// Closes 1, 2, 3, ... (bar k has close k + 1).
std::vector<PriceRec> Rising(int count, float first = 1, float step = 1) {
  std::vector<float> closes;
  for (int k = 0; k < count; ++k) closes.push_back(first + step * static_cast<float>(k));
  return Closes(closes);
}

TEST(ArithmeticAverage, AllLinesStartAtTheLongestLength) {
  auto window = WindowOf(Rising(300));  // FirstBar 212; slot s holds close s - 211
  auto sma = CreateIndicator(1);
  sma->SetNumLines(3);
  auto run = RunCalc(*sma, *window, 300);
  EXPECT_EQ(run.shortfall, 0);
  for (int line = 0; line < 3; ++line) EXPECT_EQ(run[263][line], 0) << line;
  // Mean of n rising closes ending at 53 is 53 - (n - 1) / 2.
  EXPECT_FLOAT_EQ(run[264][0], 47.0f);
  EXPECT_FLOAT_EQ(run[264][1], 40.5f);
  EXPECT_FLOAT_EQ(run[264][2], 27.5f);
  EXPECT_FLOAT_EQ(run[511][0], 294.0f);
  EXPECT_FLOAT_EQ(run[264][3], 53.0f);  // the price copied into value 3
  EXPECT_FLOAT_EQ(run[212][3], 1.0f);
}

TEST(ArithmeticAverage, TheOldestBarEntersNoAverage) {
  auto window = WindowOf(Rising(300));
  auto sma = CreateIndicator(1);
  auto run = RunCalc(*sma, *window, 300);
  EXPECT_EQ(run[224][0], 0);
  EXPECT_FLOAT_EQ(run[225][0], 8.0f);  // mean of closes 2..14 (slots 213..225)
}

TEST(ArithmeticAverage, ShortSeriesShortensTheDisplay) {
  auto window = WindowOf(Rising(100));
  auto sma = CreateIndicator(1);
  auto run = RunCalc(*sma, *window, 100, 120);
  EXPECT_EQ(run.shortfall, 33);
  EXPECT_EQ(sma->DisplayCount, 87);
}

TEST(ExponentialAverage, StartsFromTheEmptySlotBelowTheOldestBar) {
  auto window = WindowOf(Rising(50, 10));
  auto ema = CreateIndicator(2);  // length 13: alpha = 1/7
  auto run = RunCalc(*ema, *window, 50);
  const int first = 512 - 50;
  EXPECT_EQ(run[first - 1][0], 0);
  EXPECT_FLOAT_EQ(run[first][0], 10.0f / 7);  // zero seed: alpha x the first price
  EXPECT_FLOAT_EQ(run[first + 1][0], static_cast<float>((6.0L / 7) * (10.0f / 7) + 11.0L / 7));
}

TEST(ExponentialAverage, FullWindowSeedsFromSlotZero) {
  auto window = WindowOf(Rising(600, 10));
  (*window)[0].Close = 70;  // whatever the chart left in the slot below the oldest bar
  auto ema = CreateIndicator(2);
  ema->SetParam(0, 1);  // alpha = 1: each value is the price itself
  auto run = RunCalc(*ema, *window, 511);
  EXPECT_EQ(run[0][0], 70);
  EXPECT_EQ(run[1][0], (*window)[1].Close);
  ema->SetParam(0, 3);  // alpha = 1/2
  run = RunCalc(*ema, *window, 511);
  EXPECT_FLOAT_EQ(run[1][0], (70 + (*window)[1].Close) / 2);
}

TEST(RegressionAverage, StraightLineAndConstant) {
  auto line = WindowOf(Rising(60, 2, 0.5f));
  auto regr = CreateIndicator(3);
  regr->SetNumLines(2);  // lengths 13 and 21: windows of 14 and 22 bars
  auto run = RunCalc(*regr, *line, 60);
  const int first = 512 - 60;
  EXPECT_EQ(run[first + 20][1], 0);
  for (int slot : {first + 21, 480, 511}) {
    const float expected = 2 + 0.5f * static_cast<float>(slot - first);
    EXPECT_FLOAT_EQ(run[slot][0], expected) << slot;
    EXPECT_FLOAT_EQ(run[slot][1], expected) << slot;
  }
  auto flat = WindowOf(Closes(std::vector<float>(60, 7.25f)));
  run = RunCalc(*regr, *flat, 60);
  EXPECT_FLOAT_EQ(run[511][0], 7.25f);
}

TEST(RegressionAverage, WindowHoldsNPlusOneBars) {
  // Closes ..., 0, 0, 0, 3 with length 2: the fit over (1,0), (2,0), (3,3) gives 2.5 at x = 3.
  auto window = WindowOf(Closes({0, 0, 0, 0, 0, 3}));
  auto regr = CreateIndicator(3);
  regr->SetParam(0, 2);
  auto run = RunCalc(*regr, *window, 6, 3);
  EXPECT_FLOAT_EQ(run[511][0], 2.5f);
}

TEST(Envelope, BandsAtTwoPercent) {
  auto window = WindowOf(Rising(40, 50));
  auto env = CreateIndicator(4);
  auto run = RunCalc(*env, *window, 40);
  for (int slot : {472, 500, 511}) {
    EXPECT_FLOAT_EQ(run[slot][0], static_cast<float>(1.02L * run[slot][2]));
    EXPECT_FLOAT_EQ(run[slot][1], static_cast<float>(0.98L * run[slot][2]));
  }
  EXPECT_FLOAT_EQ(run[472][2], 50.0f / 7);
}

TEST(RegressionLines, LengthsClampToTheLoadedBars) {
  struct Case {
    int bars;
    int first_slot[3];  // 511 - n for each line
  };
  const Case cases[] = {
      {20, {492, 492, 492}},  // every line becomes a fit over the last 20 bars
      {30, {482, 482, 482}},  // the 30-bar line is fitted over those 30 bars
      {31, {481, 481, 481}},  // with 31 bars each line spans 31 bars
      {200, {481, 451, 421}},
  };
  for (const Case& c : cases) {
    auto window = WindowOf(Rising(c.bars, 5, 0.25f));
    auto regr = CreateIndicator(9);
    auto run = RunCalc(*regr, *window, c.bars);
    EXPECT_EQ(run.shortfall, 0);
    for (int line = 0; line < 3; ++line) {
      const int s = c.first_slot[line];
      EXPECT_EQ(run[s - 1][line], 0) << c.bars << " line " << line;
      EXPECT_FLOAT_EQ(run[s][line], (*window)[s].Close) << c.bars << " line " << line;
      EXPECT_FLOAT_EQ(run[511][line], (*window)[511].Close) << c.bars << " line " << line;
    }
  }
}

TEST(RegressionLines, FitsTheLeastSquaresLine) {
  // Points (1,1), (2,3), (3,2): slope 0.5, intercept 1; fitted 1.5, 2, 2.5.
  auto window = WindowOf(Closes({9, 9, 1, 3, 2}));
  auto regr = CreateIndicator(9);
  regr->SetNumLines(1);
  regr->SetParam(0, 2);
  auto run = RunCalc(*regr, *window, 5);
  EXPECT_EQ(run[508][0], 0);
  EXPECT_FLOAT_EQ(run[509][0], 1.5f);
  EXPECT_FLOAT_EQ(run[510][0], 2.0f);
  EXPECT_FLOAT_EQ(run[511][0], 2.5f);
}

TEST(Detrended, CloseOnlySeriesFillsValueTwoAndThree) {
  auto window = WindowOf(Rising(30));
  auto det = CreateIndicator(20);
  det->SetParam(0, 4);
  auto run = RunCalc(*det, *window, 30, 200, dfClose);
  const int first = 512 - 30;
  EXPECT_EQ(run[first + 4][3], 0);           // first computed slot is FirstBar + L + 1
  EXPECT_FLOAT_EQ(run[first + 5][3], 4.5f);  // closes 3..6
  EXPECT_FLOAT_EQ(run[first + 5][2], 1.5f);
  EXPECT_EQ(run[first + 5][0], 0);
  EXPECT_EQ(run[first + 5][1], 0);
}

TEST(Detrended, HighLowCloseAgainstTheAverageOfThePriceField) {
  std::vector<PriceRec> bars;
  for (int k = 0; k < 10; ++k) bars.push_back(testing::Ohlc(0, 12 + k, 8 + k, 10 + k));
  auto window = WindowOf(bars);
  auto det = CreateIndicator(20);
  det->SetParam(0, 2);
  det->PriceField = kPriceHigh;
  auto run = RunCalc(*det, *window, 10, 5, dfHLC);
  // Slot 511: high 21, low 17, close 19; average of the highs 20 and 21.
  EXPECT_FLOAT_EQ(run[511][3], 20.5f);
  EXPECT_FLOAT_EQ(run[511][0], 0.5f);
  EXPECT_FLOAT_EQ(run[511][1], -3.5f);
  EXPECT_FLOAT_EQ(run[511][2], -1.5f);
  auto none = RunCalc(*det, *window, 10, 5, dfNone);
  EXPECT_EQ(none[511][3], 0);
}

TEST(RegressionSlope, RisingByHalfABar) {
  auto window = WindowOf(Rising(40, 3, 0.5f));
  auto slope = CreateIndicator(21);
  auto run = RunCalc(*slope, *window, 40);
  const int first = 512 - 40;
  EXPECT_EQ(run[first + 16][0], 0);
  EXPECT_FLOAT_EQ(run[first + 17][0], 0.5f);
  EXPECT_FLOAT_EQ(run[511][0], 0.5f);
  auto flat = WindowOf(Closes(std::vector<float>(40, 4.0f)));
  EXPECT_EQ(RunCalc(*slope, *flat, 40)[511][0], 0);
}

}  // namespace
}  // namespace tickwise
