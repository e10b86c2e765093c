// Sequential (kind 5) and Combo (kind 6) over hand-built series. Bars are numbered from the oldest
// loaded bar (0); the scan starts at bar 5, the first bar with five older bars. Unless a bar says
// otherwise it opens at its close with high = close + 1 and low = close - 1 (`Around`).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/indicators/kinds_setup.h"
#include "kinds_test_support.h"

namespace tickwise {
namespace {

using kind_tests::Around;
using kind_tests::Ohlc;
using kind_tests::RunKind;

// Expected non-zero values of one slot value, by bar; every other bar must hold 0.
using Marks = std::map<int, float>;

void ExpectMarks(const kind_tests::CalcRun& run, int bar_count, int value, const Marks& marks,
                 const char* what) {
  for (int k = 0; k < bar_count; ++k) {
    const auto it = marks.find(k);
    const float expected = it == marks.end() ? 0.0f : it->second;
    EXPECT_EQ(run.At(k, value), expected) << what << ": bar " << k << ", value " << value;
  }
}

// Bars 0..5 close at 100, then bar k closes at `start + step * (k - 6)` up to bar `last`.
std::vector<Ohlc> FlatThenRun(float start, float step, int last) {
  std::vector<Ohlc> bars(6, Around(100));
  for (int k = 6; k <= last; ++k) bars.push_back(Around(start + step * static_cast<float>(k - 6)));
  return bars;
}

// Buy side of the Sequential with the factory 9 and 13.
// Bars 6..14 close at 99..91, each below the close four bars earlier; bar 5's close equals its own
// close four bars back, so the run starts at bar 6 and completes at bar 14: -9 there, and
// ResistHigh = the highest high of bars 6..14 = 100. The falling closes keep closing at or below
// the low two bars back, so bars 14..21 are countdown bars -1..-8; bar 21 (the 8th) closes at 70,
// which the 13th bar's low must reach. Bars 22 and 23 bounce to 88 and 89 and do not count.
// Bars 24..28 close at 86..82, each at or below the low two bars back: -9..-13. Bar 28 is the
// 13th, but its low 81 is above 70: no signal, counting goes on. Bar 29 (81) is -14, low 80: still
// none. Bar 30 closes at 68 with low 66: -15, and the low reaches 70, so it is the buy signal.
// The new down closes from bar 26 on start a run again (bar 25 closed above its close four bars
// back), which reaches only 5 bars by bar 30.
TEST(Sequential, BuySetupCountdownRunsPastThirteenUntilTheLowReachesTheEighthClose) {
  std::vector<Ohlc> bars = FlatThenRun(99, -1, 20);
  bars.push_back({84, 85, 69, 70});
  for (float c : {88.f, 89.f, 86.f, 85.f, 84.f, 83.f, 82.f, 81.f}) bars.push_back(Around(c));
  bars.push_back({75, 76, 66, 68});
  TSeqObj seq;
  const auto run = RunKind(seq, bars);
  const int n = static_cast<int>(bars.size());
  ExpectMarks(run, n, 1, {{14, -9}}, "setup");
  Marks counts;
  for (int k = 14; k <= 21; ++k) counts[k] = static_cast<float>(-(k - 13));
  for (int k = 24; k <= 30; ++k) counts[k] = static_cast<float>(-(k - 15));
  ExpectMarks(run, n, 2, counts, "countdown");
  ExpectMarks(run, n, 0, {{30, -1}}, "signal");
  ExpectMarks(run, n, 3, {{30, 66}}, "signal low");
  EXPECT_EQ(run.At(-1, 1), 0);
}

// Sell side with a cancellation. Bars 6..14 close at 101..109: an up setup, +9 at bar 14, with
// SupportLow = the lowest low of bars 6..14 = 100. Bars 14..17 close at or above the high two bars
// back: countdown 1..4. Bar 18 trades entirely below 100 (high 99): the countdown is cancelled and
// the bar shows no number; bars 19 and 20 rise again but no countdown runs any more.
TEST(Sequential, SellCountdownIsCancelledByABarBelowTheSetupLow) {
  std::vector<Ohlc> bars = FlatThenRun(101, 1, 17);
  bars.push_back({95, 99, 90, 92});
  bars.push_back(Around(112));
  bars.push_back(Around(113));
  TSeqObj seq;
  const auto run = RunKind(seq, bars);
  const int n = static_cast<int>(bars.size());
  ExpectMarks(run, n, 1, {{14, 9}}, "setup");
  ExpectMarks(run, n, 2, {{14, 1}, {15, 2}, {16, 3}, {17, 4}}, "countdown");
  ExpectMarks(run, n, 0, {}, "signal");
}

// Countdown of 3 after an up setup at bar 14: bars 14 and 15 count 1 and 2. Bar 16 closes at 106,
// below the high two bars back (110), but opens at 111: with Relaxed that completes the countdown
// (sell signal, the high 111.5 in value 3), without it the bar is not even a countdown bar.
TEST(Sequential, RelaxedLetsTheOpenCompleteTheCountdown) {
  std::vector<Ohlc> bars = FlatThenRun(101, 1, 15);
  bars.push_back({111, 111.5f, 105, 106});
  const int n = static_cast<int>(bars.size());
  for (bool relaxed : {true, false}) {
    TSeqObj seq;
    seq.Params[1] = 3;
    seq.Relaxed = relaxed;
    const auto run = RunKind(seq, bars);
    ExpectMarks(run, n, 1, {{14, 9}}, "setup");
    if (relaxed) {
      ExpectMarks(run, n, 2, {{14, 1}, {15, 2}, {16, 3}}, "relaxed countdown");
      ExpectMarks(run, n, 0, {{16, 1}}, "relaxed signal");
      EXPECT_EQ(run.At(16, 3), 111.5f);
    } else {
      ExpectMarks(run, n, 2, {{14, 1}, {15, 2}}, "strict countdown");
      ExpectMarks(run, n, 0, {}, "strict signal");
    }
  }
}

// Two up setups of S = 2 with C = 6. Bars 6 and 7 (101, 102) complete the first at bar 7
// (SupportLow 100). Bar 9 dips to 99.5 (high 100.5, no cancellation), so bar 10 (104) may start a
// new run, and bar 11 (105) completes the second setup (SupportLow 103). Bars 12..16 rise by 1.
std::vector<Ohlc> TwoUpSetups() {
  std::vector<Ohlc> bars(6, Around(100));
  for (float c : {101.f, 102.f, 103.f, 99.5f, 104.f, 105.f, 106.f, 107.f, 108.f, 109.f, 110.f})
    bars.push_back(Around(c));
  return bars;
}

struct RecycleCase {
  bool recycle;
  Marks counts, signals, signal_highs;
};

// Sequential: countdown bars are those closing at or above the high two bars back: 7, 8, 10 and
// 11..16. Without Recycle the second setup lets the shown count run on (3 -> 4 at bar 11) while
// the current count restarts; the shown count reaches 6 at bar 13 and signals, then takes over
// the current count (3) and goes 4, 5, 6: a second signal at bar 16, where the current count
// reaches 6 as well. With Recycle both counts restart at bar 11: one signal, at bar 16.
TEST(Sequential, RecycleRestartsTheShownCount) {
  const RecycleCase cases[] = {
      {false,
       {{7, 1}, {8, 2}, {10, 3}, {11, 4}, {12, 5}, {13, 6}, {14, 4}, {15, 5}, {16, 6}},
       {{13, 1}, {16, 1}},
       {{13, 108}, {16, 111}}},
      {true,
       {{7, 1}, {8, 2}, {10, 3}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}, {16, 6}},
       {{16, 1}},
       {{16, 111}}},
  };
  const std::vector<Ohlc> bars = TwoUpSetups();
  const int n = static_cast<int>(bars.size());
  for (const RecycleCase& c : cases) {
    TSeqObj seq;
    seq.Params = {2, 6, 0, 0};
    seq.Recycle = c.recycle;
    const auto run = RunKind(seq, bars);
    const char* what = c.recycle ? "recycle" : "continue";
    ExpectMarks(run, n, 1, {{7, 2}, {11, 2}}, what);
    ExpectMarks(run, n, 2, c.counts, what);
    ExpectMarks(run, n, 0, c.signals, what);
    ExpectMarks(run, n, 3, c.signal_highs, what);
  }
}

// Combo on the same bars: the first setup's look-back labels bars 6 and 7; bars 8 and 10 count
// 3 and 4 (from 3 on a close above LastCD is enough). Without Recycle the second setup leaves the
// countdown running: bar 11 is 5 and bar 12, closing above LastCD, the 6th: signal at bar 12.
// With Recycle the countdown restarts at bar 11 and its look-back relabels bar 10 as 1 and bar 11
// as 2; bars 12..15 count 3..6 and bar 15 signals.
TEST(Combo, RecycleRestartsTheCountdownAndRelabelsTheSetup) {
  const RecycleCase cases[] = {
      {false, {{6, 1}, {7, 2}, {8, 3}, {10, 4}, {11, 5}, {12, 6}}, {{12, 1}}, {{12, 107}}},
      {true,
       {{6, 1}, {7, 2}, {8, 3}, {10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}, {15, 6}},
       {{15, 1}},
       {{15, 110}}},
  };
  const std::vector<Ohlc> bars = TwoUpSetups();
  const int n = static_cast<int>(bars.size());
  for (const RecycleCase& c : cases) {
    TComboObj combo;
    combo.Params = {2, 6, 0, 0};
    combo.Recycle = c.recycle;
    const auto run = RunKind(combo, bars);
    const char* what = c.recycle ? "recycle" : "continue";
    ExpectMarks(run, n, 1, {{7, 2}, {11, 2}}, what);
    ExpectMarks(run, n, 2, c.counts, what);
    ExpectMarks(run, n, 0, c.signals, what);
    ExpectMarks(run, n, 3, c.signal_highs, what);
  }
}

// Combo with C = 5 on the same bars: bars 6..10 count 1, 2, 3 and 4, so the second setup at bar
// 11 finds the countdown at C - 1 with a close above LastCD: a signal on the setup bar itself,
// labelled 5. The setup then starts a new countdown whose look-back relabels bar 10 as 1 and
// passes over bar 11, which keeps its 5. Bars 12..14 count 3..5: a second signal at bar 14.
TEST(Combo, SignalOnASetupBarThenANewCountdown) {
  const std::vector<Ohlc> bars = TwoUpSetups();
  const int n = static_cast<int>(bars.size());
  TComboObj combo;
  combo.Params = {2, 5, 0, 0};
  const auto run = RunKind(combo, bars);
  ExpectMarks(run, n, 1, {{7, 2}, {11, 2}}, "setups");
  ExpectMarks(run, n, 2, {{6, 1}, {7, 2}, {8, 3}, {10, 1}, {11, 5}, {12, 3}, {13, 4}, {14, 5}},
              "countdown");
  ExpectMarks(run, n, 0, {{11, 1}, {14, 1}}, "signals");
  ExpectMarks(run, n, 3, {{11, 106}, {14, 109}}, "signal highs");
}

// The setup scan, shared by both kinds.
TEST(SetupScan, RunsNeedAStartAndAreClearedByAnEqualClose) {
  struct Case {
    const char* what;
    std::vector<float> closes;
    Marks setups;
  };
  std::vector<float> falling_from_start;  // every bar already closes below its close 4 back
  for (int k = 0; k < 20; ++k) falling_from_start.push_back(120.f - static_cast<float>(k));
  // Bars 6..12 fall to 93 (a run of 7); bar 13 closes at 96, the close of bar 9, which clears
  // the run. Bar 14 starts a new run (bar 13 was no down close) that completes at bar 22.
  std::vector<float> cleared(6, 100.f);
  for (float c : {99.f, 98.f, 97.f, 96.f, 95.f, 94.f, 93.f, 96.f}) cleared.push_back(c);
  for (int k = 14; k <= 22; ++k) cleared.push_back(105.f - static_cast<float>(k));
  const Case cases[] = {
      {"no bar before the run closed at or above its close 4 back", falling_from_start, {}},
      {"an equal close clears the run", cleared, {{22, -9}}},
  };
  for (const Case& c : cases) {
    std::vector<Ohlc> bars;
    for (float v : c.closes) bars.push_back(Around(v));
    TSeqObj seq;
    TComboObj combo;
    ExpectMarks(RunKind(seq, bars), static_cast<int>(bars.size()), 1, c.setups, c.what);
    ExpectMarks(RunKind(combo, bars), static_cast<int>(bars.size()), 1, c.setups, c.what);
  }
}

TEST(SetupScan, TooFewBarsMarkNothing) {
  // S + 5 = 14 bars would be needed for the first possible setup.
  const std::vector<Ohlc> bars = FlatThenRun(99, -1, 12);
  TSeqObj seq;
  TComboObj combo;
  ExpectMarks(RunKind(seq, bars), 13, 1, {}, "sequential");
  ExpectMarks(RunKind(combo, bars), 13, 1, {}, "combo");
}

// Buy side of the Combo with the factory 9 and 13. The down setup completes at bar 14 (-9,
// ResistHigh 100). Counting starts by looking back over the setup's nine bars: each of bars 6..14
// closes at or below the low two bars back, the previous close and LastCD, with a low at or below
// the previous low, so they are labelled -1..-9 in their own slots. Bar 15's low equals bar 14's
// low: below count C - 3 the buy side needs a strictly lower low, so it does not count. Bar 16
// (-10) does; from count 10 on only a close below LastCD is asked: bars 17 and 18 are -11 and -12,
// and bar 19 (close 86 below LastCD 87) is the 13th: buy signal with its low 85.
TEST(Combo, BuyCountdownLabelsTheSetupBarsAndNeedsLowerLows) {
  std::vector<Ohlc> bars = FlatThenRun(99, -1, 14);
  bars.push_back({90, 91, 90, 90});
  for (float c : {89.f, 88.f, 87.f, 86.f}) bars.push_back(Around(c));
  TComboObj combo;
  const auto run = RunKind(combo, bars);
  const int n = static_cast<int>(bars.size());
  ExpectMarks(run, n, 1, {{14, -9}}, "setup");
  Marks counts;
  for (int k = 6; k <= 14; ++k) counts[k] = static_cast<float>(-(k - 5));
  for (int k = 16; k <= 19; ++k) counts[k] = static_cast<float>(-(k - 6));
  ExpectMarks(run, n, 2, counts, "countdown");
  ExpectMarks(run, n, 0, {{19, -1}}, "signal");
  ExpectMarks(run, n, 3, {{19, 85}}, "signal low");
}

// Sell side of the Combo: the up setup of bars 6..14 (+9, SupportLow 100) labels bars 6..14 with
// 1..9. Bar 15's high equals bar 14's: on the sell side that still counts (10). Bar 16 trades
// below 100 and cancels the countdown; it shows no number and bar 17 counts nothing.
TEST(Combo, SellCountdownCountsAnEqualHighAndIsCancelledBelowTheSetupLow) {
  std::vector<Ohlc> bars = FlatThenRun(101, 1, 14);
  bars.push_back({109, 110, 108, 110});
  bars.push_back({95, 99, 90, 92});
  bars.push_back(Around(111));
  TComboObj combo;
  const auto run = RunKind(combo, bars);
  const int n = static_cast<int>(bars.size());
  ExpectMarks(run, n, 1, {{14, 9}}, "setup");
  Marks counts;
  for (int k = 6; k <= 15; ++k) counts[k] = static_cast<float>(k - 5);
  ExpectMarks(run, n, 2, counts, "countdown");
  ExpectMarks(run, n, 0, {}, "signal");
}

}  // namespace
}  // namespace tickwise
