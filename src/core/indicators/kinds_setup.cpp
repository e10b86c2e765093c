#include "core/indicators/kinds_setup.h"

#include <algorithm>
#include <cstdint>

#include "core/indicators/kinds_access.h"

namespace tickwise {

using kinds::Bar;
using kinds::kLastSlot;
using kinds::Slot;

namespace {

// What the setup scan did on a bar: completed a run, or cleared both runs (a close equal to the
// close four bars earlier).
enum class SetupDone { kNone, kUp, kDown, kCleared };

// The run lengths of the setup scan: U counts closes above the close four bars earlier, D closes
// below it. At most one of them is non-zero at any time.
struct SetupRuns {
  std::int32_t up = 0;
  std::int32_t down = 0;
};

// One bar of the setup scan. A run starts only after a bar that did not itself close beyond the
// close four bars before it (c1 against c5), so a completed run is never continued: the bar
// after it starts nothing, and a new setup needs a new start. Only a counted bar (not the bar
// that starts a run) can complete one.
SetupDone ScanSetupBar(const PriceWindow& w, std::int32_t i, std::int32_t setup_bars,
                       SetupRuns& runs) {
  const float c = Bar(w, i).Close;
  const float c4 = Bar(w, i - 4).Close;
  const float c1 = Bar(w, i - 1).Close;
  const float c5 = Bar(w, i - 5).Close;
  if (c < c4) {
    if (runs.up > 0) {
      if (c1 >= c5) {
        runs.down = 1;
        runs.up = 0;
      }
    } else if (runs.down == 0) {
      if (c1 >= c5) runs.down = 1;
    } else {
      runs.down += 1;
      if (runs.down == setup_bars) return SetupDone::kDown;
    }
  } else if (c > c4) {
    if (runs.down > 0) {
      if (runs.up == 0 && c1 <= c5) {
        runs.up = 1;
        runs.down = 0;
      }
    } else if (runs.up == 0) {
      if (c1 <= c5) runs.up = 1;
    } else {
      runs.up += 1;
      if (runs.up == setup_bars) return SetupDone::kUp;
    }
  } else {
    runs.up = 0;
    runs.down = 0;
    return SetupDone::kCleared;
  }
  return SetupDone::kNone;
}

float HighestHigh(const PriceWindow& w, std::int32_t from, std::int32_t to) {
  float h = Bar(w, from).High;
  for (std::int32_t k = from + 1; k <= to; ++k) h = std::max(h, Bar(w, k).High);
  return h;
}

float LowestLow(const PriceWindow& w, std::int32_t from, std::int32_t to) {
  float l = Bar(w, from).Low;
  for (std::int32_t k = from + 1; k <= to; ++k) l = std::min(l, Bar(w, k).Low);
  return l;
}

// The lengths and the scan range shared by both kinds; false when nothing is to be marked.
struct ScanPlan {
  std::int32_t setup_bars = 0;      // S
  std::int32_t countdown_bars = 0;  // C
  std::int32_t first_slot = 0;      // the first bar with five older bars
};

bool PlanScan(const TOscObj& rec, ScanPlan& plan) {
  plan.setup_bars = TruncLength(rec.Params[0]);
  plan.countdown_bars = TruncLength(rec.Params[1]);
  plan.first_slot = rec.FirstBar() + 5;
  // A setup or countdown of no bars cannot be counted: the line stays empty.
  return plan.setup_bars >= 1 && plan.countdown_bars >= 1;
}

}  // namespace

// " Ceequential". Each side keeps a shown count (Ks, Kb), whose numbers are drawn, and a current
// count (Cs, Cb) that restarts with every setup. Without Recycle a new setup in the direction of
// a running countdown lets the shown count run on while the current count restarts; when the
// shown count signals, it takes over the current one. The 8th countdown bar's close (the constant
// 7 below, whatever C is) is the level the signal bar's high or low must reach.
void TSeqObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  ScanPlan plan;
  if (!PlanScan(*this, plan)) return;
  const std::int32_t S = plan.setup_bars;
  const std::int32_t C = plan.countdown_bars;

  SetupRuns runs;
  bool sell_on = false;
  bool buy_on = false;
  float support_low = 0;  // lowest low of the last up setup
  float resist_high = 0;  // highest high of the last down setup
  std::int32_t ks = 0, kb = 0, cs = 0, cb = 0;
  float e8s = 0, e8b = 0, e8c = 0;

  for (std::int32_t i = plan.first_slot; i <= kLastSlot; ++i) {
    const PriceRec& bar = Bar(w, i);
    const float high2 = Bar(w, i - 2).High;
    const float low2 = Bar(w, i - 2).Low;
    const bool sell_terminal = bar.Close >= high2 || (Relaxed && bar.Open >= high2);
    const bool buy_terminal = bar.Close <= low2 || (Relaxed && bar.Open <= low2);
    OscSlot& v = Slot(out, i);

    // Setup completion (the completed setup's bars are the S bars ending here).
    const SetupDone done = ScanSetupBar(w, i, S, runs);
    if (done == SetupDone::kDown) {
      resist_high = HighestHigh(w, i - S + 1, i);
      v[1] = static_cast<float>(-S);
      runs = {};
      if (buy_on && kb == C - 1 && bar.Low <= e8b && buy_terminal) {
        kb += 1;
        v[0] = -1;
        v[3] = bar.Low;
        v[2] = static_cast<float>(-kb);
      } else {
        kb = Recycle ? 0 : cb;
      }
      buy_on = true;
      sell_on = false;
      ks = 0;
      cs = 0;
      cb = 0;
    } else if (done == SetupDone::kUp) {
      support_low = LowestLow(w, i - S + 1, i);
      v[1] = static_cast<float>(S);
      runs = {};
      if (sell_on && ks == C - 1 && bar.High >= e8s && sell_terminal) {
        ks += 1;
        v[0] = 1;
        v[3] = bar.High;
        v[2] = static_cast<float>(ks);
      } else {
        ks = Recycle ? 0 : cs;
      }
      sell_on = true;
      buy_on = false;
      kb = 0;
      cs = 0;
      cb = 0;
    }

    // Countdown step; a bar trading entirely beyond the setup's extreme cancels the countdown.
    if (sell_on) {
      if (bar.High < support_low) {
        sell_on = false;
        cs = 0;
        cb = 0;
        ks = 0;
        continue;
      }
      if (bar.Close >= high2 || (cs >= C - 1 && sell_terminal)) {
        if (cs == 7) e8c = bar.Close;
        if (ks == 7) e8s = bar.Close;
        cs += 1;
        if (v[0] != 1) {
          ks += 1;
          v[2] = static_cast<float>(ks);
        }
      }
    } else if (buy_on) {
      if (bar.Low > resist_high) {
        buy_on = false;
        cs = 0;
        cb = 0;
        kb = 0;
        continue;
      }
      if (bar.Close <= low2 || (cb >= C - 1 && buy_terminal)) {
        if (cb == 7) e8c = bar.Close;
        if (kb == 7) e8b = bar.Close;
        cb += 1;
        if (v[0] != -1) {
          kb += 1;
          v[2] = static_cast<float>(-kb);
        }
      }
    }

    // Terminal checks: first the shown count, which then takes over the current count...
    if (sell_on && ks >= C && bar.High >= e8s && sell_terminal) {
      v[0] = 1;
      v[3] = bar.High;
      v[2] = static_cast<float>(ks);
      ks = cs;
      e8s = e8c;
    } else if (buy_on && kb >= C && bar.Low <= e8b && buy_terminal) {
      v[0] = -1;
      v[3] = bar.Low;
      v[2] = static_cast<float>(-kb);
      kb = cb;
      e8b = e8c;
    }
    // ...then, independently, the current count, which ends the countdown.
    if (sell_on && cs >= C && bar.High >= e8c && sell_terminal) {
      v[0] = 1;
      v[3] = bar.High;
      v[2] = static_cast<float>(cs);
      cs = 0;
      ks = 0;
      sell_on = false;
    } else if (buy_on && cb >= C && bar.Low <= e8c && buy_terminal) {
      v[0] = -1;
      v[3] = bar.Low;
      v[2] = static_cast<float>(-cb);
      cb = 0;
      kb = 0;
      buy_on = false;
    }
  }
}

// " Kombo". One count per side; LastCD (the close of the last countdown bar counted) is shared by
// both sides. A completed run only raises a flag for the bar; the setup completion step clears it.
// Counting starts by looking back over the last S bars, so the first numbers can be written into
// slots of the setup itself. The buy side's early steps are deliberately not the mirror image of
// the sell side's: strict comparisons and no test against the previous close.
void TComboObj::Calc(const PriceWindow& w, OscBuffer& out, std::int32_t& shortfall, CalcContext&) {
  if (!Prologue(TruncLength(MaxParam()), shortfall)) return;
  ScanPlan plan;
  if (!PlanScan(*this, plan)) return;
  const std::int32_t S = plan.setup_bars;
  const std::int32_t C = plan.countdown_bars;
  const auto count_label = static_cast<float>(C);

  SetupRuns runs;
  bool up_done = false;
  bool down_done = false;
  bool sell_on = false;
  bool buy_on = false;
  float support_low = 0;
  float resist_high = 0;
  std::int32_t ks = 0, kb = 0;
  float last_cd = 0;

  for (std::int32_t i = plan.first_slot; i <= kLastSlot; ++i) {
    const PriceRec& bar = Bar(w, i);
    // The terminal tests compare with LastCD as it stands when they are asked.
    auto sell_terminal = [&] { return bar.Close > last_cd || (Relaxed && bar.Open > last_cd); };
    auto buy_terminal = [&] { return bar.Close < last_cd || (Relaxed && bar.Open < last_cd); };
    OscSlot& v = Slot(out, i);

    // Setup scan: a completed run raises the bar's flag instead of being reset.
    const SetupDone done = ScanSetupBar(w, i, S, runs);
    if (done == SetupDone::kUp) {
      up_done = true;
      support_low = LowestLow(w, i - S + 1, i);
    } else if (done == SetupDone::kDown) {
      down_done = true;
      resist_high = HighestHigh(w, i - S + 1, i);
    } else if (done == SetupDone::kCleared) {
      up_done = false;
      down_done = false;
    }

    // Signal on a setup bar.
    if (up_done && sell_on && ks == C - 1 && sell_terminal()) {
      v[0] = 1;
      v[3] = bar.High;
      v[2] = count_label;
      ks = 0;
      sell_on = false;
      buy_on = false;
    } else if (down_done && buy_on && kb == C - 1 && buy_terminal()) {
      v[0] = -1;
      v[3] = bar.Low;
      v[2] = -count_label;
      kb = 0;
      sell_on = false;
      buy_on = false;
    }

    // Setup completion; without Recycle a running countdown of the same side simply continues.
    if (up_done && ks < C) {
      v[1] = static_cast<float>(S);
      runs.up = 0;
      up_done = false;
      if (!(sell_on && !Recycle)) {
        runs.down = 0;
        down_done = false;
        sell_on = true;
        buy_on = false;
        ks = 0;
        kb = 0;
      }
    } else if (down_done && kb < C) {
      v[1] = static_cast<float>(-S);
      runs.down = 0;
      down_done = false;
      if (!(buy_on && !Recycle)) {
        runs.up = 0;
        up_done = false;
        buy_on = true;
        sell_on = false;
        ks = 0;
        kb = 0;
      }
    }

    // Countdowns. Both sides never run at once.
    if (sell_on) {
      if (ks == 0) {
        for (std::int32_t j = std::max(i - S + 1, plan.first_slot); j <= i; ++j) {
          const PriceRec& b = Bar(w, j);
          const PriceRec& b1 = Bar(w, j - 1);
          const float high2 = Bar(w, j - 2).High;
          if (ks == 0) {
            if (b.Close >= high2 && b.Close >= b1.Close && b.High >= b1.High) {
              last_cd = b.Close;
              ks = 1;
              Slot(out, j)[2] = 1;
            }
          } else if (b.Close >= high2 && b.High >= b1.High && b.Close >= b1.Close &&
                     b.Close >= last_cd) {
            last_cd = b.Close;
            ks += 1;
            if (Slot(out, j)[2] != count_label) Slot(out, j)[2] = static_cast<float>(ks);
          }
        }
      } else {
        const PriceRec& b1 = Bar(w, i - 1);
        bool counts = false;
        if (ks < C - 3) {
          counts = bar.Close >= Bar(w, i - 2).High && bar.High >= b1.High &&
                   bar.Close >= b1.Close && bar.Close >= last_cd;
        } else if (ks < C - 1) {
          counts = bar.Close > last_cd;
        } else if (ks == C - 1) {
          counts = sell_terminal();
        }
        if (counts) {
          last_cd = bar.Close;
          ks += 1;
          v[2] = static_cast<float>(ks);
        }
      }
    }
    if (buy_on) {
      if (kb == 0) {
        for (std::int32_t j = std::max(i - S + 1, plan.first_slot); j <= i; ++j) {
          const PriceRec& b = Bar(w, j);
          const PriceRec& b1 = Bar(w, j - 1);
          const float low2 = Bar(w, j - 2).Low;
          if (kb == 0) {
            if (b.Close <= low2 && b.Close <= b1.Close && b.Low <= b1.Low) {
              last_cd = b.Close;
              kb = 1;
              Slot(out, j)[2] = -1;
            }
          } else if (b.Close <= low2 && b.Low <= b1.Low && b.Close <= b1.Close &&
                     b.Close <= last_cd) {
            last_cd = b.Close;
            kb += 1;
            if (Slot(out, j)[2] != -count_label) Slot(out, j)[2] = static_cast<float>(-kb);
          }
        }
      } else {
        bool counts = false;
        if (kb < C - 3) {
          counts =
              bar.Close <= Bar(w, i - 2).Low && bar.Low < Bar(w, i - 1).Low && bar.Close < last_cd;
        } else if (kb < C - 1) {
          counts = bar.Close < last_cd;
        } else if (kb == C - 1) {
          counts = buy_terminal();
        }
        if (counts) {
          last_cd = bar.Close;
          kb += 1;
          v[2] = static_cast<float>(-kb);
        }
      }
    }

    // Cancellation and signal.
    if (buy_on && bar.Low > resist_high) {
      buy_on = false;
      up_done = false;
      down_done = false;
      ks = 0;
      kb = 0;
    } else if (sell_on && bar.High < support_low) {
      sell_on = false;
      up_done = false;
      down_done = false;
      ks = 0;
      kb = 0;
    } else if (ks == C) {
      v[0] = 1;
      v[3] = bar.High;
      ks = 0;
      kb = 0;
      sell_on = false;
      buy_on = false;
    } else if (kb == C) {
      v[0] = -1;
      v[3] = bar.Low;
      ks = 0;
      kb = 0;
      sell_on = false;
      buy_on = false;
    }
  }
}

}  // namespace tickwise
