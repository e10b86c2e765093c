// tickwise-cli render through the chart document: the home's settings, intervals, saved
// request lists and batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/common/day_number.h"
#include "core/indicators/plot_rec_list.h"
#include "core/settings/param_rec.h"
#include "core/settings/settings_files.h"
#include "samplegen/sample_data.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::RunCommand;
using testing::TempDir;

// The rendering runs under QT_QPA_PLATFORM=offscreen, Qt's platform for drawing without a display.
// out_ receives the images, so the source folder and the home hold only what the tests and the CLI
// put there.
class CliRenderChartTest : public ::testing::Test {
 protected:
  testing::CommandResult Render(std::vector<std::string> args) {
    // Callers pass only the arguments of render; the subcommand is put in front here.
    args.insert(args.begin(), "render");
    return RunCommand(TICKWISE_CLI_PATH, args,
                      {"TICKWISE_HOME=" + home_.path(), "QT_QPA_PLATFORM=offscreen"});
  }
  std::string Series(const std::string& name, int count) {
    // Every file is generated with the same seed and start date, so files written by this helper
    // differ only in name and bar count.
    const auto bars = samples::GenerateSeries(3, count, EncodeDate(2005, 1, 3), 40.0);
    samples::AsciiStyle style;
    const std::string path = data_.File(name);
    samples::WriteAsciiFile(path, bars, style);
    return path;
  }
  static int ChartType(const std::string& out) {
    const auto at = out.find("chart_type=");
    if (at == std::string::npos) return -1;
    // 11 is the length of "chart_type=". atoi reads the digits after it and stops at the first
    // non-digit, so "... chart_type=4\n" gives 4.
    return std::atoi(out.c_str() + at + 11);
  }
  TempDir home_, data_, out_;
};

TEST_F(CliRenderChartTest, UsesTheSettingsOfTheHomeGivenByHome) {
  TempDir other_home;
  // The other home gets a settings file for ACME whose first record has Style 4, an index listing
  // Defaults and ACME, and a factory Defaults.prm.
  TPlotRecList settings = FactorySettings();
  settings[0].Style = 4;  // candles for ACME only
  SaveSettingsFile(settings, other_home.File("ACME.prm"));
  TParamRecList index;
  index.Add({"Defaults", ""});
  index.Add({"ACME", ""});
  index.SaveToFile(other_home.File("PrmsList.Lst"));
  WriteFactorySettings(other_home.File("Defaults.prm"));

  const std::string acme = Series("ACME.csv", 200);
  auto r = Render({acme, "-o", out_.File("a.gif"), "--home", other_home.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // ACME is listed in the other home's index, so its own settings apply and the chart type is 4.
  EXPECT_EQ(ChartType(r.out), 4);
  r = Render({Series("OTHER.csv", 200), "-o", out_.File("b.gif"), "--home", other_home.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // OTHER has no entry in that index and falls back to the factory defaults, giving chart type 3.
  EXPECT_EQ(ChartType(r.out), 3);
  // The default home is new: it gets the factory Defaults.prm and its index is not written.
  r = Render({acme, "-o", out_.File("c.gif")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ChartType(r.out), 3);
  EXPECT_TRUE(std::filesystem::exists(home_.File("Defaults.prm")));
  // No file whose name starts with "~TEM" may be left in the home after the render.
  for (const auto& name : home_.Names()) EXPECT_NE(name.substr(0, 4), "~TEM") << name;
}

TEST_F(CliRenderChartTest, MissingDefaultsIsReported) {
  // This first render sets up the fresh home, writing Defaults.prm into it.
  ASSERT_EQ(Render({Series("A.csv", 50), "-o", out_.File("a.gif")}).exit_code, 0);
  TParamRecList index;
  index.Add({"Defaults", ""});
  index.SaveToFile(home_.File("PrmsList.Lst"));
  // The index still names Defaults while its file is gone, so the next render must fail and write
  // no image.
  std::filesystem::remove(home_.File("Defaults.prm"));
  const auto r = Render({data_.File("A.csv"), "-o", out_.File("b.gif")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("The file named Defaults.prm is missing."), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out_.File("b.gif")));
}

TEST_F(CliRenderChartTest, WeeklyChartsAndSavedRequestLists) {
  const std::string requests =
      data_.Write("Osc_List.osl", std::string("\x00\x01\x01\x01\x14\x04", 6));
  const auto r = Render({Series("W.csv", 400), "-o", out_.File("w.bmp"), "--interval", "weekly",
                         "--requests", requests});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("visible_bars="), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out_.File("w.bmp")));

  // A request file that does not exist: the option's message, then a price chart.
  const auto none =
      Render({data_.File("W.csv"), "-o", out_.File("n.gif"), "--requests", data_.File("none.osl")});
  // A missing request file is not fatal: its message goes to standard error and the price chart is
  // still drawn with exit code 0.
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_NE(none.err.find("No Chart/Oscillator list has been saved."), std::string::npos);
  EXPECT_EQ(
      Render({data_.File("W.csv"), "-o", out_.File("x.gif"), "--interval", "yearly"}).exit_code, 2);
}

TEST_F(CliRenderChartTest, RendersAFolderAndAListInOneProcess) {
  for (const char* name : {"A.csv", "B.csv", "C.csv"}) Series(name, 150);
  // With a folder as the source, every file in it is drawn, and --indicator may repeat.
  auto r = Render(
      {data_.path(), "--outdir", out_.File("imgs"), "--indicator", "1", "--indicator", "20"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // rfind at position 0 checks that the output starts with the summary; the timing after "in "
  // varies.
  EXPECT_EQ(r.out.rfind("3 charts drawn, 0 not drawn, in ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(" charts per second\n"), std::string::npos) << r.out;
  for (const char* name : {"A.gif", "B.gif", "C.gif"})
    EXPECT_TRUE(std::filesystem::exists(out_.File("imgs/" + std::string(name)))) << name;

  const std::string list =
      data_.Write("list.txt", data_.File("A.csv") + "\r\n\r\n" + data_.File("missing.csv") + "\n");
  r = Render({"--list", list, "--outdir", out_.File("list"), "--format", "png"});
  // One source not drawn is enough to make the batch exit with 1, while the drawn image is still
  // kept.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("1 charts drawn, 1 not drawn"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Not drawn: " + data_.File("missing.csv")), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out_.File("list/A.png")));
  // A list needs --outdir to place its images, so without it this is a usage error.
  EXPECT_EQ(Render({"--list", list}).exit_code, 2);  // no --outdir
}

// Sources whose names differ only in the extension each get an image of their own, and the
// count reported is the images that exist afterwards.
TEST_F(CliRenderChartTest, ABatchNeverWritesTwoChartsToOneImage) {
  Series("X.csv", 150);
  Series("X.txt", 160);
  // X.csv, X.txt and X share one stem. The two with an extension keep it in their image names, X
  // alone gets X.gif, and Y.csv, with no rival, drops its extension.
  Series("X", 170);
  Series("Y.csv", 180);
  const std::string outdir = out_.File("imgs");
  auto r = Render({data_.path(), "--outdir", outdir});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("4 charts drawn, 0 not drawn, in ", 0), 0u) << r.out;
  std::vector<std::string> images;
  for (const auto& entry : std::filesystem::directory_iterator(outdir))
    images.push_back(entry.path().filename().string());
  std::sort(images.begin(), images.end());
  EXPECT_EQ(images, (std::vector<std::string>{"X.csv.gif", "X.gif", "X.txt.gif", "Y.gif"}));

  // One list naming the same file twice still gives two images.
  const std::string list =
      data_.Write("twice.lst", data_.File("Y.csv") + "\n" + data_.File("Y.csv") + "\n");
  r = Render({"--list", list, "--outdir", out_.File("twice")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("2 charts drawn, 0 not drawn", 0), 0u) << r.out;
  EXPECT_TRUE(std::filesystem::exists(out_.File("twice/Y.csv.gif")));
  // The second time the same file is listed, its image gets a -2 suffix. Once a file repeats, even
  // a single stem keeps its extension.
  EXPECT_TRUE(std::filesystem::exists(out_.File("twice/Y.csv-2.gif")));
}

// A chart that fails is not written, so the images in the folder are the charts drawn.
TEST_F(CliRenderChartTest, ABatchWritesNoImageOfAFailedChart) {
  Series("Good.csv", 150);
  // Bad.csv fails to parse, so the batch exits with 1 but still draws Good.csv.
  data_.Write("Bad.csv", "this is not a price file\n");
  const auto r = Render({data_.path(), "--outdir", out_.File("imgs")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("1 charts drawn, 1 not drawn", 0), 0u) << r.out;
  EXPECT_TRUE(std::filesystem::exists(out_.File("imgs/Good.gif")));
  EXPECT_FALSE(std::filesystem::exists(out_.File("imgs/Bad.gif")));
}

// Images written into the source folder are not read as price files by the next run.
TEST_F(CliRenderChartTest, ABatchIntoItsOwnSourceFolderDoesNotReadItsImages) {
  Series("A.csv", 150);
  Series("B.csv", 150);
  for (int run = 0; run < 2; ++run) {
    const auto r =
        Render({data_.path(), "--outdir", data_.path(), "--format", run ? "bmp" : "gif"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The second run still reports exactly two charts drawn, so A.gif and B.gif from the first run
    // were not taken as price files.
    EXPECT_EQ(r.out.rfind("2 charts drawn, 0 not drawn", 0), 0u) << r.out;
  }
  EXPECT_TRUE(std::filesystem::exists(data_.File("A.gif")));
  EXPECT_TRUE(std::filesystem::exists(data_.File("A.bmp")));
}

}  // namespace
}  // namespace tickwise
