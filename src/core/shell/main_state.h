// The main window's state and rules: the folders and window values kept between runs, the lists
// walked by the chart commands, the indicators of new charts, the selected chart, the chart mode
// buttons and the indicator list. The desktop main window forwards its commands here and shows
// what comes back; nothing here knows of windows beyond numbers and rectangles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/chartwin/chart_document.h"
#include "core/chartwin/chart_mode.h"
#include "core/chartwin/indicator_request.h"
#include "core/common/message_sink.h"
#include "core/settings/param_rec.h"
#include "core/shell/app_state.h"
#include "core/shell/data_pick.h"
#include "core/shell/registry_values.h"
#include "core/shell/window_placement.h"

namespace tickwise {

// A chart window as the main window knows it: a number that is never reused in one run.
using ChartId = std::uint64_t;

// The selected chart. Set when a chart window is activated or Ctrl is pressed in it; when a chart
// window is destroyed the active window becomes the selected chart if it is a chart, else the old
// value stays (and may name a chart that no longer exists, which counts as none).
class SelectedChart {
 public:
  void Activated(ChartId id) { current_ = id; }
  void CtrlPressed(ChartId id) { current_ = id; }
  void Destroyed(std::optional<ChartId> active_chart) {
    if (active_chart) current_ = active_chart;
  }
  // The selected chart when it is among the open ones, else none.
  std::optional<ChartId> Resolve(const std::vector<ChartId>& open) const;
  std::optional<ChartId> Stored() const { return current_; }

 private:
  std::optional<ChartId> current_;
};

// The chart mode buttons, in the order of the button bar.
inline constexpr ChartMode kChartModes[] = {ChartMode::RemoveIndicators, ChartMode::ReadValues,
                                            ChartMode::Expand,           ChartMode::Compress,
                                            ChartMode::TrendLine,        ChartMode::ChannelLine,
                                            ChartMode::Pitchfork,        ChartMode::Fibonacci};

// One group: at most one button down; a second click releases it; without a selected chart a
// pressed button springs back at once.
class ModeButtons {
 public:
  // The button down after a click on `mode`.
  ChartMode Click(ChartMode mode, bool have_chart);
  void Release() { down_ = ChartMode::None; }
  ChartMode Down() const { return down_; }

 private:
  ChartMode down_ = ChartMode::None;
};

// The cursor number a chart shows in a mode (numbers of the cursor table; 0 the default arrow).
int ChartCursorOf(ChartMode mode);

// The indicator list of the main window: the catalogue's list texts of kinds 1..28, and 29 and
// 30 too while the TC2005 server is the source.
std::vector<std::string> IndicatorListTexts(bool server_source);
// The kind of the list entry at `index`, or 0 when there is no such entry.
int IndicatorKindOfListEntry(int index, bool server_source);
// The entry to select after the list changed from `old_texts` (entry `old_index` selected) to
// `new_texts`: the same text when it is still there, else the first.
int KeptIndicatorSelection(const std::vector<std::string>& old_texts, int old_index,
                           const std::vector<std::string>& new_texts);

// The chart a command asks for.
struct ChartToOpen {
  OpenChartArgs args;
  WindowRect bounds;
};

class MainState {
 public:
  // Start steps after the window is placed: the folders of `registry` settled (group folder,
  // empty folders = the program folder), the source type of the next chart taken over into
  // `app`, the lists empty. A group folder that cannot be created is reported through `messages`.
  MainState(AppState& app, RegistryValues registry, IMessageSink& messages);

  AppState& App() { return app_; }
  const AppState& App() const { return app_; }
  SourceType Source() const { return app_.Source; }

  // What the data pick dialog starts from.
  DataPickStart PickStart() const;
  // The steps after OK in the data pick dialog: folders, list sorting, ChartList, ChartListPos,
  // NextIndicators, interval and option of new charts. Returns the chart to build (below the
  // main window, `main_frame`), or none when the dialog named no chart.
  std::optional<ChartToOpen> ApplyPickResult(const DataPickResult& result,
                                             const WindowRect& main_frame);
  // Ctrl+F8 / Ctrl+F9: the current ChartList entry once more, with the selected chart's interval
  // (`selected_interval`, none when there is no selected chart). None when ChartList is empty or
  // no chart is selected.
  std::optional<ChartToOpen> DuplicateCurrentEntry(std::optional<Interval> selected_interval,
                                                   const WindowRect& main_frame,
                                                   DuplicateKey key) const;

  // Close steps 1 to 3: the settings index saved, the window values and folders written to
  // `store`, the temporary data files deleted. A failure to save the index is reported.
  void Close(ISettingsStore& store, const WindowRect& main_frame, IMessageSink& messages);

  RegistryValues Registry;  // the folders and the source type as they stand
  TParamRecList FavoritesList;
  std::vector<std::string> ChartList;
  bool ChartListSorted = true;  // sorted without regard to case, duplicates left out
  int ChartListPos = 0;
  std::vector<IndicatorRequest> NextIndicators;
  Interval NewChartInterval = Interval::Daily;
  int ChartOption = 0;     // 0 price chart only, 1 + saved oscillators, 2 relative strength
  int WorkAreaBottom = 0;  // lower limit of new charts
  SelectedChart Selected;
  ModeButtons Modes;

  // Fills ChartList (sorted when ChartListSorted).
  void SetChartList(const std::vector<std::string>& entries);
  // The index of `entry` in ChartList, paths compared without regard to case; -1 when absent.
  int IndexInChartList(const std::string& entry) const;
  // The requests of a new chart for a chart option: {0, 1}; the saved list of Osc_List.osl (or
  // {0, 1} when it holds none or cannot be read); {0, 0}.
  std::vector<IndicatorRequest> RequestsForOption(int chart_option) const;

 private:
  AppState& app_;
};

// What the command line asks for: price files to chart, chart group files (".grp") to load.
struct CommandLineRequest {
  bool help = false;
  bool version = false;
  std::vector<std::string> price_files;
  std::vector<std::string> group_files;
  std::string unknown_option;  // set when an option is not understood
};
CommandLineRequest ParseCommandLine(const std::vector<std::string>& args);
// A price file of the command line as if it had been picked in the data dialog (ASCII, its
// folder, the price chart of the current interval); `all_files` become the list walked.
DataPickResult PickResultForFile(const std::string& path, const std::vector<std::string>& all_files,
                                 Interval interval);

}  // namespace tickwise
