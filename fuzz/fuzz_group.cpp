// Fuzz target of the chart group reader. The input is a group file. Whatever it holds, the reader
// must keep only charts whose values are in range, the charts it keeps must survive our own
// writer and reader unchanged, and the group load must place every chart on the work area and
// hand OpenChart only what a group record may hold.
#include <cstdint>
#include <span>

#include "core/shell/group_file.h"
#include "core/shell/group_load.h"
#include "core/shell/tiling.h"

using namespace tickwise;

namespace {

const ScreenRect kWorkArea{0, 0, 1920, 1040};
const ScreenRect kBelowMain{0, 90, 1920, 950};

bool ChartInRange(const TGroupRecObj& chart) {
  if (static_cast<int>(chart.Source) > 4 || static_cast<int>(chart.ChartInterval) > 2) return false;
  if (chart.Zoom < 1 || chart.Zoom > 3 || chart.ChartType > 4) return false;
  for (std::size_t i = 0; i < chart.Items.size(); ++i) {
    const IndicatorRequest& item = chart.Items[i];
    if (item.kind > 30 || item.pane > 8) return false;
    if (i == 0 && item.kind != 0) return false;
  }
  return true;
}

bool Inside(const ScreenRect& r, const ScreenRect& area) {
  return r.width > 0 && r.height > 0 && r.width <= area.width && r.height <= area.height;
}

// Opens nothing; checks what the load hands over.
class CheckingHost final : public IGroupChartHost {
 public:
  void CloseAllCharts() override {}
  bool ConnectTcServer() override { return true; }
  bool FileExists(const std::string& name) override { return name.size() % 2 == 0; }
  bool OpenGroupChart(const OpenChartArgs& args, const ScreenRect& bounds) override {
    if (!args.group || args.group->zoom < 1 || args.group->zoom > 3) __builtin_trap();
    if (!(bounds == kBelowMain) && !Inside(bounds, kWorkArea)) __builtin_trap();
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const GroupFileContents read = DecodeGroupFile(std::span<const std::uint8_t>(data, size));
  for (const TGroupRecObj& chart : read.Charts.Items())
    if (!ChartInRange(chart)) __builtin_trap();

  // What was kept reads back the same from our own file form.
  const std::vector<std::uint8_t> bytes = read.Charts.Encode();
  const GroupFileContents again = DecodeGroupFile(bytes);
  if (again.Charts.Count() != read.Charts.Count()) __builtin_trap();
  for (std::size_t i = 0; i < again.Charts.Count(); ++i)
    if (!(again.Charts[i] == read.Charts[i])) __builtin_trap();

  SourceType source = SourceType::Ascii;
  Interval interval = Interval::Daily;
  std::vector<IndicatorRequest> next;
  const GroupPlacement placement{{kWorkArea}, kBelowMain};
  CheckingHost host;
  SilentMessageSink messages;
  OpenGroupCharts(read.Charts, {source, interval, next}, placement, host, messages);
  if (interval != Interval::Daily) __builtin_trap();
  return 0;
}
