// tickwise-cli group: a chart group file shown as text, and each chart of a group drawn as an
// image the way loading the group builds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/day_number.h"
#include "core/shell/group_file.h"
#include "samplegen/sample_data.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::ReadWholeFile;
using testing::RunCommand;
using testing::SplitLines;
using testing::TempDir;

class CliGroupTest : public ::testing::Test {
 protected:
  // The "group" verb is put first. QT_QPA_PLATFORM=offscreen lets the Qt drawing used by --render
  // run without a display.
  testing::CommandResult Group(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"group"};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(TICKWISE_CLI_PATH, all,
                      {"TICKWISE_HOME=" + home_.path(), "QT_QPA_PLATFORM=offscreen"});
  }
  // Seed 5 and a start on 3 Jan 2005 make the bars depend only on count and price, so the same
  // call always writes the same file.
  std::string Series(const std::string& name, int count, double price) {
    const auto bars = samples::GenerateSeries(5, count, EncodeDate(2005, 1, 3), price);
    const std::string path = data_.File(name);
    samples::WriteAsciiFile(path, bars, samples::AsciiStyle{});
    return path;
  }
  // Every chart starts with caption "Chart of " + first, zoom 1, chart type 3, top 90 and the
  // single item {0, 1}. Tests change only the fields they check.
  TGroupRecObj Chart(const std::string& first, std::int32_t width, std::int32_t height) {
    TGroupRecObj chart;
    chart.Caption = "Chart of " + first;
    chart.FirstName = first;
    chart.Zoom = 1;
    chart.ChartType = 3;
    chart.Left = 0;
    chart.Top = 90;
    chart.Width = width;
    chart.Height = height;
    chart.Items = {{0, 1}};
    return chart;
  }
  // Charts are added in order, so their positions in the file are the chart numbers 1, 2, 3 seen
  // in the output and the image names.
  std::string SaveGroup(const std::string& name, const std::vector<TGroupRecObj>& charts) {
    TGroupRecList list;
    for (const auto& chart : charts) list.Add(chart);
    const std::string path = data_.File(name);
    list.SaveToFile(path);
    return path;
  }
  // Width and height from the logical screen descriptor of a GIF file.
  static std::pair<int, int> GifSize(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    if (bytes.size() < 10 || bytes.compare(0, 6, "GIF87a") != 0) return {0, 0};
    auto u16 = [&](std::size_t at) {
      return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    };
    return {u16(6), u16(8)};
  }
  // Only names starting with "~TEM" count, which is the prefix of the temporary files the program
  // leaves in its folder.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> out;
    for (const auto& name : home_.Names())
      if (name.rfind("~TEM", 0) == 0) out.push_back(name);
    return out;
  }
  TempDir home_, data_, out_;
};

// Every field of a record is printed as key=value. The caption's quotes are escaped with
// backslashes, and the weekly chart prints interval=1 while the daily ones print 0.
TEST_F(CliGroupTest, PrintsOneChartPerLineWithEveryField) {
  TGroupRecObj weekly = Chart("/d/Acme.csv", 800, 500);
  weekly.Caption = "Acme \"A\"";
  weekly.Left = -5;
  weekly.Zoom = 3;
  weekly.ChartInterval = Interval::Weekly;
  weekly.ChartType = 4;
  weekly.Items = {{0, 2}, {1, 2}, {20, 5}, {23, 6}};
  TGroupRecObj ratio = Chart("/d/Acme.csv", 600, 400);
  ratio.SecondName = "/d/Best.csv";
  ratio.Items = {{0, 0}};
  TGroupRecObj server = Chart("IBM", 640, 480);
  server.Source = SourceType::Tc2005Server;
  const std::string path = SaveGroup("Three.grp", {weekly, ratio, server});
  const auto r = Group({path});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "# " + path + ": 3 charts");
  EXPECT_EQ(lines[1],
            "1: caption=\"Acme \\\"A\\\"\" first=\"/d/Acme.csv\" second=\"\" source=0 zoom=3 "
            "interval=1 chart-type=4 left=-5 top=90 width=800 height=500 items=0:2,1:2,20:5,23:6");
  EXPECT_EQ(lines[2],
            "2: caption=\"Chart of /d/Acme.csv\" first=\"/d/Acme.csv\" second=\"/d/Best.csv\" "
            "source=0 zoom=1 interval=0 chart-type=3 left=0 top=90 width=600 height=400 "
            "items=0:0");
  // Only the start of the server chart's line is pinned, up to its source=4.
  EXPECT_EQ(lines[3].rfind("3: caption=\"Chart of IBM\" first=\"IBM\" second=\"\" source=4 ", 0),
            0u);
}

// The encoded list loses its last byte, and the start of a second chart is appended. The sound
// first chart must still be listed, while stderr names chart 2 and the exit code is 1.
TEST_F(CliGroupTest, AHostileFileShowsWhatIsSoundAndNamesTheRest) {
  TGroupRecList list;
  list.Add(Chart("/d/Acme.csv", 800, 500));
  std::vector<std::uint8_t> bytes = list.Encode();
  bytes.pop_back();  // the list end
  // A second chart whose caption claims 2 GB.
  bytes.insert(bytes.end(), {0x0C, 0x00, 0x00, 0x00, 0x80, 'x'});
  const std::string path = data_.Write("Bad.grp", std::string(bytes.begin(), bytes.end()));
  const auto r = Group({path});
  EXPECT_EQ(r.exit_code, 1);
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "# " + path + ": 1 chart");
  EXPECT_NE(r.err.find("Parts of this chart group file cannot be used and are left out:"),
            std::string::npos);
  EXPECT_NE(r.err.find("Chart 2: cannot be read"), std::string::npos);

  // A missing group file exits with 1. No file at all, or --outdir without --render, is a usage
  // error and exits with 2.
  EXPECT_EQ(Group({data_.File("none.grp")}).exit_code, 1);
  EXPECT_EQ(Group({}).exit_code, 2);
  EXPECT_EQ(Group({path, "--outdir", out_.path()}).exit_code, 2);
}

// Each image takes the size stored in its own record, except the 5000-pixel-wide ratio chart,
// which is cut to 1920. The images are named <group>-<n>.<format>, and each stdout line gives the
// path, the size and the name.
TEST_F(CliGroupTest, RendersEachChartAtItsOwnSize) {
  TGroupRecObj weekly = Chart(Series("Acme.csv", 300, 40), 800, 500);
  weekly.ChartInterval = Interval::Weekly;
  weekly.Zoom = 3;
  weekly.ChartType = 4;
  weekly.Items = {{0, 2}, {1, 2}, {20, 5}, {23, 6}};
  TGroupRecObj daily = Chart(Series("Best.csv", 300, 20), 600, 400);
  TGroupRecObj ratio = Chart(data_.File("Acme.csv"), 5000, 300);  // wider than the screen
  ratio.SecondName = data_.File("Best.csv");
  ratio.Items = {{0, 0}};
  const std::string path = SaveGroup("Mine.grp", {weekly, daily, ratio});
  const auto r = Group({"--render", path, "--outdir", out_.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], out_.File("Mine-1.gif") + " 800x500 Acme");
  EXPECT_EQ(lines[3], "3 charts drawn");
  EXPECT_EQ(out_.Names(), (std::vector<std::string>{"Mine-1.gif", "Mine-2.gif", "Mine-3.gif"}));
  EXPECT_EQ(GifSize(out_.File("Mine-1.gif")), std::make_pair(800, 500));
  EXPECT_EQ(GifSize(out_.File("Mine-2.gif")), std::make_pair(600, 400));
  EXPECT_EQ(GifSize(out_.File("Mine-3.gif")), std::make_pair(1920, 300));
  EXPECT_TRUE(TempFiles().empty());

  // The same chart drawn by 'render' with the same options gives the same image.
  const auto single = RunCommand(TICKWISE_CLI_PATH,
                                 {"render", data_.File("Best.csv"), "-o", out_.File("single.gif"),
                                  "--width", "600", "--height", "400", "--chart", "ohlc"},
                                 {"TICKWISE_HOME=" + home_.path(), "QT_QPA_PLATFORM=offscreen"});
  // Chart 2 of the group, 600x400 and chart type 3, must match byte for byte what 'render' draws
  // with --chart ohlc at the same size.
  ASSERT_EQ(single.exit_code, 0) << single.err;
  EXPECT_EQ(ReadWholeFile(out_.File("single.gif")), ReadWholeFile(out_.File("Mine-2.gif")));
}

// Chart 2 names a file that does not exist, so only Gap-1.bmp is written. Chart 3 is never drawn
// even though its file exists, and the command exits with 1.
TEST_F(CliGroupTest, AMissingFileStopsTheGroupAndLeavesNoDataFile) {
  const std::string path = SaveGroup("Gap.grp", {Chart(Series("Acme.csv", 120, 40), 640, 480),
                                                 Chart(data_.File("Gone.csv"), 640, 480),
                                                 Chart(data_.File("Acme.csv"), 640, 480)});
  const auto r = Group({"--render", path, "--outdir", out_.path(), "--format", "bmp"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Can't find file ..."), std::string::npos);
  EXPECT_NE(r.err.find(data_.File("Gone.csv")), std::string::npos);
  EXPECT_EQ(out_.Names(), std::vector<std::string>{"Gap-1.bmp"});
  EXPECT_EQ(SplitLines(r.out).back(), "1 chart drawn");
  EXPECT_TRUE(TempFiles().empty());
}

// A chart stored as 0x0 is drawn at the --screen size of 400x300, with a message; a chart with
// source type 9 is left out. The command still fails with 1 after drawing one chart.
TEST_F(CliGroupTest, ChartsWithoutASizeFillTheScreenAndDamagedPartsFailTheCommand) {
  TGroupRecObj no_size = Chart(Series("Acme.csv", 200, 40), 0, 0);
  TGroupRecObj unknown_source = Chart(data_.File("Acme.csv"), 640, 480);
  unknown_source.Source = static_cast<SourceType>(9);
  const std::string path = SaveGroup("Odd.grp", {no_size, unknown_source});
  const auto r =
      Group({"--render", path, "--outdir", out_.path(), "--screen", "400x300", "--format", "png"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Chart 1: the window size 0 x 0 is not a size"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Chart 2: the source type 9 is unknown; the chart is left out"),
            std::string::npos);
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], out_.File("Odd-1.png") + " 400x300 Acme");
  EXPECT_EQ(lines[1], "1 chart drawn");
  // A --screen of 9x9 is rejected as a usage error (2) before anything is drawn.
  EXPECT_EQ(Group({"--render", path, "--outdir", out_.path(), "--screen", "9x9"}).exit_code, 2);
}

}  // namespace
}  // namespace tickwise
