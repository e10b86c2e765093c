/*
 * Holds the main window's logic without the windows: MainState keeps the registry values, the
 * chart list walked through ChartListPos, NextIndicators, NewChartInterval and ChartOption, and
 * turns a data-pick result into the first chart to open while the rest of the pick waits in the
 * chart list. The constructor settles the folders and copies the registry's source into the
 * application; ApplyPickResult clears the list and requests of the previous pick before filling
 * them again; Close saves the settings index, writes the registry and closes the application. Free
 * functions map mode buttons, indicator list entries and the command line.
 */
#include "core/shell/main_state.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/chartwin/chart_interaction.h"
#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/texts.h"
#include "core/indicators/indicator_catalogue.h"

namespace tickwise {
namespace {

// Ordering of a sorted string list: letters without regard to case.
bool LessIgnoreCase(const std::string& a, const std::string& b) {
  // The same case-blind order must hold for lower_bound in SetChartList; a shorter prefix sorts
  // first, so "ab" comes before "ABC".
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<ChartId> SelectedChart::Resolve(const std::vector<ChartId>& open) const {
  // No selection, or a selected chart that is no longer open, resolves to nothing.
  if (!current_ || std::find(open.begin(), open.end(), *current_) == open.end())
    return std::nullopt;
  return current_;
}

ChartMode ModeButtons::Click(ChartMode mode, bool have_chart) {
  // Clicking the button that is down, or any button while no chart is open, raises every button.
  if (mode == down_ || !have_chart)
    down_ = ChartMode::None;
  else
    down_ = mode;
  return down_;
}

int ChartCursorOf(ChartMode mode) {
  return CursorOf(mode);
}

std::vector<std::string> IndicatorListTexts(bool server_source) {
  std::vector<std::string> texts;
  for (const IndicatorInfo& info : IndicatorCatalogue()) {
    // This filter must match the one in IndicatorKindOfListEntry, so that a list index names the
    // same catalogue entry in both.
    if (info.kind == 0 || (info.main_list_server_only && !server_source)) continue;
    texts.emplace_back(info.main_list_text);
  }
  return texts;
}

int IndicatorKindOfListEntry(int index, bool server_source) {
  int seen = 0;
  for (const IndicatorInfo& info : IndicatorCatalogue()) {
    if (info.kind == 0 || (info.main_list_server_only && !server_source)) continue;
    // Only shown entries are counted; an index past the list, or a negative one, gives kind 0.
    if (seen++ == index) return info.kind;
  }
  return 0;
}

int KeptIndicatorSelection(const std::vector<std::string>& old_texts, int old_index,
                           const std::vector<std::string>& new_texts) {
  // The selection follows its text: old {"A","B","C"} at index 2 and new {"A","C"} give 1; an old
  // index out of range or a text no longer listed gives 0.
  if (old_index < 0 || old_index >= static_cast<int>(old_texts.size())) return 0;
  const auto it =
      std::find(new_texts.begin(), new_texts.end(), old_texts[static_cast<std::size_t>(old_index)]);
  return it == new_texts.end() ? 0 : static_cast<int>(it - new_texts.begin());
}

MainState::MainState(AppState& app, RegistryValues registry, IMessageSink& messages)
    : Registry(std::move(registry)), app_(app) {
  // The message is shown and setup goes on anyway.
  if (!SettleFolders(Registry, app_.ProgramDir()))
    messages.ShowMessage(std::string(texts::kCannotCreateGroupsFolder) + Registry.GroupDir);
  app_.Source = Registry.Source;
  app_.DefaultScrollStep = 1;
}

DataPickStart MainState::PickStart() const {
  DataPickStart start;
  start.ProgramDir = app_.ProgramDir();
  start.Source = app_.Source;
  start.DataDirs = {Registry.AsciiDataDir, Registry.EquisDataDir, Registry.Tc2000DataDir,
                    Registry.CsiDataDir};
  start.NewChartInterval = NewChartInterval;
  start.ChartOption = ChartOption;
  return start;
}

void MainState::SetChartList(const std::vector<std::string>& entries) {
  ChartList.clear();
  // An unsorted list takes the entries as given, duplicates included.
  if (!ChartListSorted) {
    ChartList = entries;
    return;
  }
  for (const std::string& entry : entries) {
    const auto at = std::lower_bound(ChartList.begin(), ChartList.end(), entry, LessIgnoreCase);
    // A duplicate in any case is dropped and the first spelling kept: {"b","A","a"} becomes
    // {"A","b"}.
    if (at != ChartList.end() && EqualsIgnoreCase(*at, entry)) continue;  // no duplicates
    ChartList.insert(at, entry);
  }
}

int MainState::IndexInChartList(const std::string& entry) const {
  for (std::size_t i = 0; i < ChartList.size(); ++i)
    if (EqualsIgnoreCase(ChartList[i], entry)) return static_cast<int>(i);
  return -1;
}

std::vector<IndicatorRequest> MainState::RequestsForOption(int chart_option) const {
  // Option 2 charts relative strength alone, option 1 the saved indicator list of the program
  // folder, and any other option, like an unreadable or empty saved list, the price chart alone.
  if (chart_option == 2) return {kRelativeStrengthRequest};
  if (chart_option == 1) {
    const std::string path = ResolveInFolder(app_.ProgramDir(), kIndicatorListFileName);
    try {
      auto saved = ReadIndicatorRequests(path);
      if (!saved.empty()) return saved;
    } catch (const EInOutError&) {
      // No saved list: the price chart alone.
    }
  }
  return {kPriceChartRequest};
}

std::optional<ChartToOpen> MainState::ApplyPickResult(const DataPickResult& result,
                                                      const WindowRect& main_frame) {
  ChartListPos = 0;
  app_.Source = result.Source;
  Registry.Source = result.Source;
  // DataDirOf may give no folder for a source, and an empty directory leaves the stored one as it
  // was.
  if (std::string* dir = DataDirOf(Registry, result.Source); dir && !result.Directory.empty())
    *dir = result.Directory;
  if (result.Source == SourceType::Tc2005Server) ChartListSorted = false;

  ChartList.clear();
  NextIndicators.clear();
  std::string first = result.ChartFile1;
  std::string second;
  // Favorites fill the list with their source paths; a second file makes a pair chart and leaves
  // the list empty; otherwise the picked sources fill the list.
  if (result.UseFavList) {
    std::vector<std::string> paths;
    for (const TParamRecObj& entry : FavoritesList.Items()) paths.push_back(entry.SourcePath);
    SetChartList(paths);
  } else if (!result.ChartFile2.empty()) {
    second = result.ChartFile2;
  } else {
    SetChartList(result.ListSources);
    // A chart missing from its own list starts the walk at the top rather than nowhere.
    ChartListPos = std::max(0, IndexInChartList(result.ChartFile1));
  }
  NextIndicators = RequestsForOption(result.ChartOption);
  NewChartInterval = result.ChartInterval;
  ChartOption = result.ChartOption;
  // With no first file, the list, requests, interval and option are still set, but nothing opens.
  if (first.empty()) return std::nullopt;

  ChartToOpen chart;
  chart.args.first_name = first;
  chart.args.second_name = second;
  chart.args.interval = NewChartInterval;
  chart.args.requests = NextIndicators;
  chart.bounds = NewChartBounds(main_frame, WorkAreaBottom);
  return chart;
}

std::optional<ChartToOpen> MainState::DuplicateCurrentEntry(
    std::optional<Interval> selected_interval, const WindowRect& main_frame,
    DuplicateKey key) const {
  if (ChartList.empty() || !selected_interval) return std::nullopt;
  // ChartListPos is clamped into the list: with 3 entries a position of 5 gives 2 and -1 gives 0.
  const std::size_t pos =
      std::min(static_cast<std::size_t>(std::max(ChartListPos, 0)), ChartList.size() - 1);
  ChartToOpen chart;
  chart.args.first_name = ChartList[pos];
  chart.args.interval = *selected_interval;
  chart.args.requests =
      NextIndicators.empty() ? std::vector<IndicatorRequest>{kPriceChartRequest} : NextIndicators;
  chart.bounds = DuplicateChartBounds(main_frame, key);
  return chart;
}

void MainState::Close(ISettingsStore& store, const WindowRect& main_frame, IMessageSink& messages) {
  // A failed save of the settings index is only reported, so the registry is still written.
  try {
    app_.SaveSettingsIndex();
  } catch (const std::exception& error) {
    messages.ShowMessage(error.what());
  }
  FavoritesList.Clear();
  ChartList.clear();
  NextIndicators.clear();
  // The registry keeps the frame's left, top and width and the source in use.
  Registry.Left = main_frame.left;
  Registry.Top = main_frame.top;
  Registry.Width = main_frame.width;
  Registry.Source = app_.Source;
  WriteRegistryValues(store, Registry);
  try {
    app_.Close(false);
  } catch (const std::exception&) {
    // Leftovers are removed at the next start.
  }
}

CommandLineRequest ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineRequest request;
  bool options_end = false;
  for (const std::string& arg : args) {
    // After "--" every argument is a file, even "-x" or "--help".
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--help" || arg == "-h")) {
      request.help = true;
    } else if (!options_end && (arg == "--version" || arg == "-v")) {
      request.version = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      // Options of the windowing system (-platform, -display, ...) are taken before this.
      if (request.unknown_option.empty()) request.unknown_option = arg;
    } else if (MatchesMask(arg, "*.grp")) {
      request.group_files.push_back(arg);
    } else {
      request.price_files.push_back(arg);
    }
  }
  return request;
}

DataPickResult PickResultForFile(const std::string& path, const std::vector<std::string>& all_files,
                                 Interval interval) {
  DataPickResult result;
  result.Source = SourceType::Ascii;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // When the path cannot be made absolute it is used as given, and Directory is its parent.
  const std::filesystem::path used = ec ? std::filesystem::path(path) : absolute;
  result.Directory = used.parent_path().string();
  result.ChartFile1 = used.string();
  result.ChartInterval = interval;
  for (const std::string& file : all_files) {
    // Each list file is made absolute on its own; one that fails stays as given.
    const auto full = std::filesystem::absolute(file, ec);
    result.ListSources.push_back(ec ? file : full.string());
  }
  return result;
}

}  // namespace tickwise
