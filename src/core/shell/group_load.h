// Loading and saving chart groups: the sequence that rebuilds the charts of a group file one by
// one, and the records a group is saved from. The desktop program supplies the windows through
// IGroupChartHost; the command-line tool supplies images instead.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/chartwin/chart_document.h"
#include "core/chartwin/indicator_request.h"
#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/shell/group_file.h"
#include "core/shell/tiling.h"

namespace tickwise {

// What a group load asks of the program.
class IGroupChartHost {
 public:
  virtual ~IGroupChartHost() = default;
  // Closes every chart window (as "&Close All Charts").
  virtual void CloseAllCharts() = 0;
  // Connects to the TC2005 server unless it is connected; false after the connection's own
  // message when the server cannot be reached.
  virtual bool ConnectTcServer() = 0;
  // Builds one chart through OpenChart (the application's source type is already the record's)
  // and shows it with `bounds`. False when no chart was built: OpenChart has said why and left no
  // window and no data file behind.
  virtual bool OpenGroupChart(const OpenChartArgs& args, const ScreenRect& bounds) = 0;
  // True when `name` is an existing file (any case of letters in its last part).
  virtual bool FileExists(const std::string& name);
  // Lets pending messages run between two charts.
  virtual void LetMessagesRun() {}
};

// The main window's values that a group load changes.
struct GroupLoadState {
  SourceType& source;
  Interval& new_chart_interval;
  std::vector<IndicatorRequest>& next_indicators;
};

// Where the charts go: saved bounds stay unless they lie off every work area (the first work area
// takes strays); a chart without a size gets the area below the main window.
struct GroupPlacement {
  std::vector<ScreenRect> work_areas;
  ScreenRect below_main_window;
};

struct GroupLoadResult {
  std::size_t opened = 0;  // charts built
  bool complete = false;   // every chart of the group was built
};

// The arguments OpenChart gets for a chart of a group: its names, interval, chart type, zoom
// level and `requests` (the record's items).
OpenChartArgs GroupChartArgs(const TGroupRecObj& record,
                             const std::vector<IndicatorRequest>& requests);

// Builds the charts of `records` in file order. For each: the application's source type becomes
// the record's; a TC2005 server record needs the server, a file record needs its file (and the
// denominator file of a relative-strength chart), else "Can't find file ...\n\r" + the name; then
// NextIndicators becomes the record's items, NewChartInterval its interval, and the chart is
// built. The first record that fails (server, file or chart) stops the load: the charts built
// before it stay, and nothing of the failed one remains. NewChartInterval ends daily;
// NextIndicators keeps the items of the last record tried.
GroupLoadResult OpenGroupCharts(const TGroupRecList& records, const GroupLoadState& state,
                                const GroupPlacement& placement, IGroupChartHost& host,
                                IMessageSink& messages);

// LoadGroup: reads the group file (naming its unusable parts), closes every chart window and
// builds the group. A file that cannot be read shows "Can't find file ...\n\r" + its path, and a
// file without a usable chart builds nothing: in both cases the open charts stay.
GroupLoadResult LoadGroup(const std::string& path, const GroupLoadState& state,
                          const GroupPlacement& placement, IGroupChartHost& host,
                          IMessageSink& messages);

// The record of an open chart with its window's current bounds.
TGroupRecObj GroupRecordOf(const ChartDocument& chart, const ScreenRect& bounds);

// Saves the records (the charts in window order) when there is at least one; "The chart group
// could not be saved.\r\n" + the reason when the file cannot be written, and the old file stays
// as it was. True when the file was written.
bool SaveChartGroup(const std::string& path, const TGroupRecList& records, IMessageSink& messages);

}  // namespace tickwise
