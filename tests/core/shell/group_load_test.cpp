/*
 * Tests loading a chart group. OpenGroupCharts walks a TGroupRecList in order: it checks that each
 * data file exists, connects the server before a server record, and asks an IGroupChartHost to
 * open each chart within bounds fitted to the screens. The first failure stops the walk and keeps
 * the charts already open. LoadGroup reads the group file first and closes the open charts only
 * after a successful read. The load writes the main window's source, interval and next indicators
 * back through GroupLoadState. FakeHost records the calls, while DocumentHost and
 * GroupRoundTripTest build real ChartDocuments to check that a saved group loads back into equal
 * charts.
 */
#include "core/shell/group_load.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/chartwin/chart_document.h"
#include "core/common/day_number.h"
#include "core/common/texts.h"
#include "core/shell/app_state.h"
#include "core/shell/osc_list_file.h"
#include "samplegen/sample_data.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

// A single 1920 x 1040 screen; a record that lies outside it is moved back in, as the off-screen
// case shows.
const std::vector<ScreenRect> kScreens = {{0, 0, 1920, 1040}};
// The bounds used for a record with no size.
const ScreenRect kBelowMain{0, 90, 1920, 950};

// Records what the load asks for; files and charts succeed unless named in the failure sets.
class FakeHost final : public IGroupChartHost {
 public:
  void CloseAllCharts() override { log.push_back("close all"); }
  bool ConnectTcServer() override {
    log.push_back("connect");
    return server_running;
  }
  // Every name is found unless it is listed in missing, so each case chooses which file the load
  // fails to find.
  bool FileExists(const std::string& name) override { return !missing.count(name); }
  bool OpenGroupChart(const OpenChartArgs& args, const ScreenRect& bounds) override {
    // The attempt is logged before the outcome is decided, so an unopenable chart still shows in
    // the log but not in opened.
    log.push_back("open " + args.first_name);
    if (unopenable.count(args.first_name)) return false;
    opened.emplace_back(args, bounds);
    return true;
  }
  std::vector<std::string> log;
  std::vector<std::pair<OpenChartArgs, ScreenRect>> opened;
  std::set<std::string> missing, unopenable;
  bool server_running = true;
};

// A valid record with non-default zoom, interval, chart type and items, so the tests can tell the
// record's values apart from the main window's.
TGroupRecObj Record(const std::string& first, SourceType source = SourceType::Ascii) {
  TGroupRecObj record;
  record.Caption = first;
  record.FirstName = first;
  record.Source = source;
  record.Zoom = 2;
  record.ChartInterval = Interval::Weekly;
  record.ChartType = 4;
  record.Left = 100;
  record.Top = 200;
  record.Width = 640;
  record.Height = 480;
  record.Items = {{0, 1}, {20, 4}};
  return record;
}

struct LoadFixture {
  SourceType source = SourceType::Ascii;
  // Starts as Monthly so the tests can see the load reset it to Daily.
  Interval interval = Interval::Monthly;
  std::vector<IndicatorRequest> next = {{0, 1}, {5, 1}};
  // The load writes through this state into the three fields above, which the tests read after
  // Open.
  GroupLoadState State() { return {source, interval, next}; }
  GroupPlacement placement{kScreens, kBelowMain};
  RecordingMessageSink messages;
  FakeHost host;
  GroupLoadResult Open(const std::vector<TGroupRecObj>& records) {
    TGroupRecList list;
    for (const auto& r : records) list.Add(r);
    return OpenGroupCharts(list, State(), placement, host, messages);
  }
};

TEST(GroupLoad, BuildsEveryChartWithItsOwnLookAndBounds) {
  LoadFixture f;
  TGroupRecObj off_screen = Record("b.csv", SourceType::MetaStock);
  off_screen.Left = 9000;
  off_screen.ChartInterval = Interval::Monthly;
  off_screen.ChartType = 0;
  off_screen.Zoom = 3;
  off_screen.Items = {{0, 0}};
  TGroupRecObj no_size = Record("c.csv");
  no_size.Width = 0;
  // The second record lies at left 9000, off the 1920-wide screen, and the third has width 0.
  const auto result = f.Open({Record("a.csv"), off_screen, no_size});
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(result.opened, 3u);
  ASSERT_EQ(f.host.opened.size(), 3u);
  const OpenChartArgs& first = f.host.opened[0].first;
  EXPECT_EQ(first.first_name, "a.csv");
  EXPECT_EQ(first.interval, Interval::Weekly);
  ASSERT_TRUE(first.group);
  EXPECT_EQ(first.group->chart_type, 4);
  EXPECT_EQ(first.group->zoom, 2);
  EXPECT_EQ(first.requests, (std::vector<IndicatorRequest>{{0, 1}, {20, 4}}));
  EXPECT_EQ(f.host.opened[0].second, (ScreenRect{100, 200, 640, 480}));
  // The 640-wide chart at left 9000 is pulled in to 1920 - 640 = 1280; its top of 200 already fits
  // and stays.
  EXPECT_EQ(f.host.opened[1].second, (ScreenRect{1280, 200, 640, 480}));
  EXPECT_EQ(f.host.opened[1].first.group->zoom, 3);
  // A zero width gives the below-main-window bounds instead of the record's own.
  EXPECT_EQ(f.host.opened[2].second, kBelowMain);
  // The main window's values: the last record's source and items; new charts are daily again.
  EXPECT_EQ(f.source, SourceType::Ascii);
  EXPECT_EQ(f.interval, Interval::Daily);
  EXPECT_EQ(f.next, (std::vector<IndicatorRequest>{{0, 1}, {20, 4}}));
  EXPECT_TRUE(f.messages.messages.empty());
}

TEST(GroupLoad, TheFirstFailureStopsTheLoadAndEarlierChartsStay) {
  struct Case {
    const char* what;
    std::set<std::string> missing, unopenable;
    bool server_running;
    std::size_t opened;
    std::vector<std::string> messages;
    std::vector<std::string> log;
  } cases[] = {
      {"a missing file",
       {"b.csv"},
       {},
       true,
       1,
       {std::string(texts::kCantFindFile) + "b.csv"},
       {"open a.csv"}},
      {"a missing denominator",
       {"b2.csv"},
       {},
       true,
       1,
       {std::string(texts::kCantFindFile) + "b2.csv"},
       {"open a.csv"}},
      {"a chart that cannot be built", {}, {"b.csv"}, true, 1, {}, {"open a.csv", "open b.csv"}},
      {"no TC2005 server", {}, {}, false, 2, {}, {"open a.csv", "open b.csv", "connect"}},
      {"everything there",
       {},
       {},
       true,
       4,
       {},
       {"open a.csv", "open b.csv", "connect", "open IBM", "open d.csv"}},
  };
  for (const auto& c : cases) {
    LoadFixture f;
    f.host.missing = c.missing;
    f.host.unopenable = c.unopenable;
    f.host.server_running = c.server_running;
    // This record also names a second file, b2.csv, so a missing denominator stops the load just
    // as a missing first file does.
    TGroupRecObj ratio = Record("b.csv");
    ratio.SecondName = "b2.csv";
    // The order a.csv, b.csv, server chart IBM, d.csv fixes where each case stops. A missing file
    // stops before b.csv is opened, an unopenable b.csv stops after the attempt, and a stopped
    // server stops at the connect before IBM.
    const auto result =
        f.Open({Record("a.csv"), ratio, Record("IBM", SourceType::Tc2005Server), Record("d.csv")});
    EXPECT_EQ(result.opened, c.opened) << c.what;
    // complete holds only when all four charts opened.
    EXPECT_EQ(result.complete, c.opened == 4) << c.what;
    EXPECT_EQ(f.host.opened.size(), c.opened) << c.what;
    // Only a missing file produces a message from the load; a failed open or a failed connect adds
    // none.
    EXPECT_EQ(f.messages.messages, c.messages) << c.what;
    EXPECT_EQ(f.host.log, c.log) << c.what;
    // The new-chart interval goes back to Daily even when the load stops early.
    EXPECT_EQ(f.interval, Interval::Daily) << c.what;
  }
}

TEST(GroupLoad, AnUnreadableOrEmptyGroupFileKeepsTheOpenCharts) {
  TempDir dir;
  LoadFixture f;
  // A group file that does not exist is reported through the sink as kCantFindFile with the path,
  // not thrown, and nothing is opened.
  const auto missing = LoadGroup(dir.File("none.grp"), f.State(), f.placement, f.host, f.messages);
  EXPECT_EQ(missing.opened, 0u);
  EXPECT_EQ(f.messages.messages,
            std::vector<std::string>{std::string(texts::kCantFindFile) + dir.File("none.grp")});
  const std::string junk = dir.Write("junk.grp", "not a group");
  // A file that is not a group adds one more message.
  LoadGroup(junk, f.State(), f.placement, f.host, f.messages);
  EXPECT_EQ(f.messages.messages.size(), 2u);
  EXPECT_TRUE(f.host.log.empty());  // nothing was closed

  TGroupRecList list;
  list.Add(Record("a.csv"));
  list.SaveToFile(dir.File("one.grp"));
  // A readable group closes the open charts first and then opens its own.
  const auto one = LoadGroup(dir.File("one.grp"), f.State(), f.placement, f.host, f.messages);
  EXPECT_TRUE(one.complete);
  EXPECT_EQ(f.host.log, (std::vector<std::string>{"close all", "open a.csv"}));
}

// Builds real charts through OpenChart, as a chart window would.
class DocumentHost final : public IGroupChartHost {
 public:
  DocumentHost(AppState& app, IMessageSink& messages) : app_(app), messages_(messages) {}
  // Destroying the ChartDocuments is what closes the charts in this host.
  void CloseAllCharts() override { charts.clear(); }
  bool ConnectTcServer() override { return false; }  // no server in these tests
  bool OpenGroupChart(const OpenChartArgs& args, const ScreenRect& bounds) override {
    // OpenChart reports its own failures through the shared sink; a null result counts as a failed
    // open.
    auto chart = OpenChart(app_, args, messages_);
    if (!chart) return false;
    charts.emplace_back(std::move(chart), bounds);
    return true;
  }
  std::vector<std::pair<std::unique_ptr<ChartDocument>, ScreenRect>> charts;

 private:
  AppState& app_;
  IMessageSink& messages_;
};

class GroupRoundTripTest : public ::testing::Test {
 protected:
  // Writes a generated series of count bars to an ASCII file in the data folder and returns that
  // file's path.
  std::string Series(const std::string& name, int count, double start_price) {
    const auto bars = samples::GenerateSeries(11, count, EncodeDate(2005, 1, 3), start_price);
    const std::string path = data_.File(name);
    samples::WriteAsciiFile(path, bars, samples::AsciiStyle{});
    return path;
  }
  // Lists the files in the home folder whose names begin with "~TEM"; the tests compare their
  // count with the number of charts still open.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> out;
    for (const auto& name : home_.Names())
      if (name.rfind("~TEM", 0) == 0) out.push_back(name);
    return out;
  }
  TempDir home_, data_;
  RecordingMessageSink messages_;
  AppState app_{home_.path(), messages_};
  SourceType source_ = SourceType::Ascii;
  Interval interval_ = Interval::Daily;
  std::vector<IndicatorRequest> next_;
  GroupLoadState State() { return {source_, interval_, next_}; }
  GroupPlacement placement_{kScreens, kBelowMain};
};

TEST_F(GroupRoundTripTest, ThreeChartsSavedAndLoadedBackAreTheSameCharts) {
  DocumentHost host(app_, messages_);
  struct Open {
    std::string file;
    std::string second;
    Interval interval;
    std::vector<IndicatorRequest> requests;
    std::int32_t zoom;
    std::uint8_t chart_type;
    ScreenRect bounds;
  } opens[] = {
      {Series("Acme.csv", 300, 40),
       "",
       Interval::Daily,
       {{0, 2}, {1, 2}, {20, 5}, {23, 6}},
       3,
       4,
       {-5, 120, 800, 500}},
      {Series("Best.csv", 300, 20), "", Interval::Weekly, {{0, 1}}, 2, 2, {795, 120, 600, 400}},
      {data_.File("Acme.csv"),
       data_.File("Best.csv"),
       Interval::Monthly,
       {{0, 0}},
       1,
       0,
       {0, 620, 1395, 420}},
  };
  // Each chart is opened as a user would open it. Its zoom and chart type are then changed, and
  // GroupRecordOf captures the chart with its bounds into the list to save.
  TGroupRecList saved;
  for (const auto& o : opens) {
    OpenChartArgs args;
    args.first_name = o.file;
    args.second_name = o.second;
    args.interval = o.interval;
    args.requests = o.requests;
    auto chart = OpenChart(app_, args, messages_);
    ASSERT_TRUE(chart) << o.file;
    chart->SetZoom(o.zoom);  // as the user left the window
    chart->SetChartType(o.chart_type);
    saved.Add(GroupRecordOf(*chart, o.bounds));
    // The charts stay open in the host, so the load below must close them before it opens the
    // saved ones.
    host.charts.emplace_back(std::move(chart), o.bounds);
  }
  const std::string group = data_.File("Three.grp");
  ASSERT_TRUE(SaveChartGroup(group, saved, messages_));

  // LoadGroup empties host.charts through CloseAllCharts and then rebuilds the three charts from
  // the file.
  const auto result = LoadGroup(group, State(), placement_, host, messages_);
  EXPECT_TRUE(result.complete);
  EXPECT_TRUE(messages_.messages.empty()) << messages_.messages[0];
  ASSERT_EQ(host.charts.size(), 3u);
  EXPECT_EQ(TempFiles().size(), 3u);  // the charts closed by the load left no data file
  for (std::size_t i = 0; i < 3; ++i) {
    const ChartDocument& chart = *host.charts[i].first;
    EXPECT_EQ(chart.Title(), saved[i].Caption);
    EXPECT_EQ(chart.FirstName(), opens[i].file);
    EXPECT_EQ(chart.SecondName(), opens[i].second);
    EXPECT_EQ(chart.ChartInterval(), opens[i].interval);
    EXPECT_EQ(chart.Zoom(), opens[i].zoom);
    EXPECT_EQ(chart.PriceChartType(), opens[i].chart_type);
    EXPECT_EQ(RequestsOfChart(chart.PlotList()), saved[i].Items);
    EXPECT_EQ(host.charts[i].second, opens[i].bounds);
    // A record taken from the rebuilt chart equals the saved record, so nothing is lost in either
    // direction.
    EXPECT_EQ(GroupRecordOf(chart, host.charts[i].second), saved[i]);
  }
  EXPECT_EQ(host.charts[0].first->Title(), "Acme");
  EXPECT_EQ(RequestsOfChart(host.charts[0].first->PlotList()),
            (std::vector<IndicatorRequest>{{0, 2}, {1, 2}, {20, 5}, {23, 6}}));
  // After the load, the next indicators are the last chart's items and the new-chart interval is
  // Daily.
  EXPECT_EQ(next_, saved[2].Items);
  EXPECT_EQ(interval_, Interval::Daily);
}

TEST_F(GroupRoundTripTest, AMissingFileStopsTheLoadWithoutAHalfBuiltChart) {
  TGroupRecList list;
  for (const char* name : {"A.csv", "Gone.csv", "C.csv"}) {
    TGroupRecObj record;
    record.Caption = name;
    // Gone.csv is never written, so only A.csv and C.csv exist. The fields not set here keep their
    // default values.
    record.FirstName = std::string(name) == "Gone.csv" ? data_.File(name) : Series(name, 120, 10);
    record.Width = 640;
    record.Height = 480;
    record.Items = {{0, 1}};
    list.Add(record);
  }
  // A file that exists but holds no prices: OpenChart says so and the load stops there too.
  const std::string empty = data_.Write("Empty.csv", "");
  // A copy of the first record, pointed at an empty file; the list itself is unchanged.
  TGroupRecObj unreadable = list[0];
  unreadable.FirstName = empty;
  DocumentHost host(app_, messages_);
  auto result = OpenGroupCharts(list, State(), placement_, host, messages_);
  // A.csv opens, Gone.csv stops the load with kCantFindFile, and C.csv is never tried, so one data
  // file is left in the home folder.
  EXPECT_EQ(result.opened, 1u);
  EXPECT_EQ(messages_.messages,
            std::vector<std::string>{std::string(texts::kCantFindFile) + data_.File("Gone.csv")});
  EXPECT_EQ(TempFiles().size(), 1u);

  TGroupRecList second;
  second.Add(unreadable);
  second.Add(list[2]);
  messages_.messages.clear();
  // Clearing the host destroys chart A before the second load.
  host.charts.clear();
  // The empty file passes the existence check, but OpenChart cannot read it. Its message starts
  // with kCantDigest, the load stops, and no data file is left behind.
  result = OpenGroupCharts(second, State(), placement_, host, messages_);
  EXPECT_EQ(result.opened, 0u);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].rfind(texts::kCantDigest, 0), 0u);
  EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
}  // namespace tickwise
