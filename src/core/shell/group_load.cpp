/*
 * Reopens a saved chart group and builds records for saving one. LoadGroup reads the file, closes
 * the open charts only when at least one record was read, and hands the records to
 * OpenGroupCharts. That function checks each chart's data, sets the shared load state, places the
 * window on a work area and opens it through the host, stopping at the first failure.
 * GroupRecordOf and SaveChartGroup go the other way.
 */
#include "core/shell/group_load.h"

#include <filesystem>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/shell/osc_list_file.h"

namespace tickwise {

bool IGroupChartHost::FileExists(const std::string& name) {
  // An empty name is never a file; the name is matched without regard to case, and a filesystem
  // error counts as absent instead of throwing.
  if (name.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(ResolveCaseInsensitive(name), ec);
}

OpenChartArgs GroupChartArgs(const TGroupRecObj& record,
                             const std::vector<IndicatorRequest>& requests) {
  OpenChartArgs args;
  args.first_name = record.FirstName;
  args.second_name = record.SecondName;
  args.interval = record.ChartInterval;
  args.group = ChartGroupLook{record.ChartType, record.Zoom};
  args.requests = requests;
  return args;
}

GroupLoadResult OpenGroupCharts(const TGroupRecList& records, const GroupLoadState& state,
                                const GroupPlacement& placement, IGroupChartHost& host,
                                IMessageSink& messages) {
  GroupLoadResult result;
  auto missing = [&](const std::string& name) {
    messages.ShowMessage(std::string(texts::kCantFindFile) + name);
  };
  bool stopped = false;
  for (const TGroupRecObj& record : records.Items()) {
    // The state is reset and the source set before any check, so a failing chart leaves no
    // indicators from the one before.
    state.next_indicators.clear();
    state.source = record.Source;
    if (record.Source == SourceType::Tc2005Server) {
      if (!host.ConnectTcServer()) {
        stopped = true;
        break;
      }
    } else if (!host.FileExists(record.FirstName)) {
      missing(record.FirstName);
      stopped = true;
      break;
    } else if (!record.SecondName.empty() && !host.FileExists(record.SecondName)) {
      missing(record.SecondName);
      stopped = true;
      break;
    }
    state.new_chart_interval = record.ChartInterval;
    state.next_indicators = record.Items;
    const ScreenRect bounds =
        PlaceOnWorkArea({record.Left, record.Top, record.Width, record.Height},
                        placement.work_areas, placement.below_main_window);
    // A refusal by the host stops the loop; only the charts opened before it are counted in
    // opened.
    if (!host.OpenGroupChart(GroupChartArgs(record, state.next_indicators), bounds)) {
      stopped = true;
      break;
    }
    ++result.opened;
    host.LetMessagesRun();
  }
  // The interval goes back to daily whether or not the loop stopped early.
  state.new_chart_interval = Interval::Daily;
  result.complete = !stopped;
  return result;
}

GroupLoadResult LoadGroup(const std::string& path, const GroupLoadState& state,
                          const GroupPlacement& placement, IGroupChartHost& host,
                          IMessageSink& messages) {
  TGroupRecList records;
  try {
    records = ReadGroupFile(path, messages);
  } catch (const EInOutError&) {
    messages.ShowMessage(std::string(texts::kCantFindFile) + path);
    // A file that cannot be read is reported as not found, and no chart is closed.
    return {};
  }
  // An empty group leaves the open charts as they are.
  if (records.Empty()) return {};
  host.CloseAllCharts();
  return OpenGroupCharts(records, state, placement, host, messages);
}

TGroupRecObj GroupRecordOf(const ChartDocument& chart, const ScreenRect& bounds) {
  TGroupRecObj record;
  record.Caption = chart.Title();
  record.FirstName = chart.FirstName();
  record.SecondName = chart.SecondName();
  record.Source = chart.Source();
  record.Zoom = chart.Zoom();
  record.ChartInterval = chart.ChartInterval();
  record.ChartType = chart.PriceChartType();
  record.Left = bounds.left;
  record.Top = bounds.top;
  record.Width = bounds.width;
  record.Height = bounds.height;
  record.Items = RequestsOfChart(chart.PlotList());
  return record;
}

bool SaveChartGroup(const std::string& path, const TGroupRecList& records, IMessageSink& messages) {
  // An empty list writes nothing and returns false without a message.
  if (records.Empty()) return false;
  try {
    records.SaveToFile(path);
  } catch (const EInOutError& error) {
    messages.ShowMessage(std::string(texts::kGroupNotSaved) + error.what());
    return false;
  }
  return true;
}

}  // namespace tickwise
