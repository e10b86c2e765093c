// The rules of a chart window's interaction as plain functions: the cursor of each mode, the
// scroll offsets, the step choice and its pop-up, the slot under a client x and its read-out
// caption, the pane an indicator drop goes to and the panes after it, and the pane policy of a
// list of indicators given without panes. ChartDocument applies them to its state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/chartwin/chart_mode.h"
#include "core/chartwin/indicator_request.h"
#include "core/common/locale_format.h"
#include "core/data/price_rec.h"

namespace tickwise {

// Cursor numbers of the program's cursors; 0 is the default arrow.
inline constexpr int kDefaultCursor = 0;
int CursorOf(ChartMode mode);

// A key pressed in a chart while Ctrl is the only modifier held (the Ctrl key itself included)
// makes the chart the current one and gives the keyboard focus to the main window.
inline bool KeyGoesToMainWindow(bool ctrl, bool shift, bool alt, bool meta) {
  return ctrl && !shift && !alt && !meta;
}

// Scrolling. BarOffset 1 shows the newest record; larger offsets show older bars.
std::int32_t ScrollBackOffset(std::int32_t bar_offset, std::int32_t scroll_step,
                              std::int64_t record_count, bool to_oldest);
std::int32_t ScrollForwardOffset(std::int32_t bar_offset, std::int32_t scroll_step, bool to_newest);

// The step pop-up: six items giving steps 1, 2, 5, 10, 20 and 50 bars.
inline constexpr std::array<std::int32_t, 6> kScrollSteps = {1, 2, 5, 10, 20, 50};
// The item that gets the check mark for a step, or none for a step no item gives.
std::optional<std::size_t> CheckedStepItem(std::int32_t scroll_step);
// Where the pop-up is centred, in client coordinates: the middle of the chart window.
struct ClientPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ClientPoint&, const ClientPoint&) = default;
};
ClientPoint StepPopupCentre(int client_width, int client_height);

// The slot of the bar under client x: trunc((x - 12) / spacing) + (511 - visible bars) + 2. None
// when the chart drew no bars (spacing 0) or the slot holds no loaded bar.
std::optional<int> ValueSlot(int x, int bar_spacing, int visible_bars, const PriceWindow& prices);
// The read-out of one bar: short date, then O=, H=, L= (each left out when zero) and C=.
std::string ValuesCaption(const PriceRec& bar, const LocaleFormat& locale);

// Indicator drops. List index i stands for kind i + 1.
// Oscillators (kinds 13..30) are drawn in panes below the prices; overlays over them.
bool IsOscillatorKind(int kind);
// Kinds a drop refuses on a series without high, low and close prices.
bool DropNeedsHighLowClose(int kind);
// The pane of a dropped oscillator from the count of oscillators already shown and the drop's
// height y in a client area of height `client_height`.
std::uint8_t DropTargetPane(int oscillators, int y, int client_height);

// Panes of indicators given by kind alone (in the order given): overlays share the price pane;
// oscillators get 4 (one), 5 and 4 (two) or 8, 7 and 6 (three) unless a pane is given. The
// first request is the price record's. At most three oscillators.
struct KindAndPane {
  int kind = 0;
  std::optional<std::uint8_t> pane;  // oscillators only
};
inline constexpr int kMaxOscillatorPanes = 3;
std::vector<IndicatorRequest> RequestsForIndicators(const std::vector<KindAndPane>& indicators);

}  // namespace tickwise
