// Batches on several workers (render --list/FOLDER and group --render with --jobs): the images
// and the report are those of one job, failures included; and the image formats of 'render'.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

class CliBatchJobsTest : public ::testing::Test {
 protected:
  testing::CommandResult Cli(const std::vector<std::string>& args) {
    return RunCommand(TICKWISE_CLI_PATH, args,
                      {"TICKWISE_HOME=" + home_.path(), "QT_QPA_PLATFORM=offscreen"});
  }
  std::string Series(const std::string& name, int count, double price, int seed) {
    const auto bars = samples::GenerateSeries(seed, count, EncodeDate(2004, 3, 1), price);
    const std::string path = data_.File(name);
    samples::WriteAsciiFile(path, bars, samples::AsciiStyle{});
    return path;
  }
  // Every file of a folder with its bytes.
  static std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      out[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return out;
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> out;
    for (const auto& name : home_.Names())
      if (name.rfind("~TEM", 0) == 0 || name.rfind("~tem", 0) == 0) out.push_back(name);
    return out;
  }
  // PREFIX + number + ".csv" (built step by step: GCC 12 warns wrongly about "x" + string).
  static std::string NumberedName(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    name += ".csv";
    return name;
  }
  // The batch summary without its timing ("N charts drawn, M not drawn").
  static std::string WithoutTiming(const std::string& out) {
    return out.substr(0, out.find(", in "));
  }
  TempDir home_, data_, out_;
};

TEST_F(CliBatchJobsTest, ABatchGivesTheSameImagesAndReportWithAnyNumberOfJobs) {
  // Series of different lengths and prices, and two sources that cannot be drawn among them.
  for (int i = 0; i < 9; ++i) Series(NumberedName("S", i), 60 + 97 * i, 5.0 + 11 * i, i + 1);
  data_.Write("Broken.csv", "this is no price file\n");
  data_.Write("Empty.csv", "");
  for (const std::string format : {"gif", "png", "svg"}) {
    std::map<std::string, std::string> first_images;
    testing::CommandResult first;
    for (const std::string jobs : {"1", "2", "3"}) {
      if (format != "gif" && jobs == "3") continue;
      const std::string outdir = out_.File(format + jobs);
      const auto r = Cli({"render", data_.path(), "--outdir", outdir, "--format", format, "--jobs",
                          jobs, "--indicator", "1", "--indicator", "12", "--indicator", "15",
                          "--interval", "weekly"});
      EXPECT_EQ(r.exit_code, 1) << r.err;  // two sources are not drawn
      EXPECT_EQ(WithoutTiming(r.out), "9 charts drawn, 2 not drawn") << r.out;
      const auto images = Contents(outdir);
      EXPECT_EQ(images.size(), 9u);
      if (jobs == "1") {
        first = r;
        first_images = images;
        EXPECT_NE(r.err.find("Not drawn: " + data_.File("Broken.csv")), std::string::npos);
        continue;
      }
      EXPECT_EQ(r.err, first.err) << format << " with " << jobs << " jobs";
      EXPECT_TRUE(images == first_images) << format << " with " << jobs << " jobs";
    }
  }
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(CliBatchJobsTest, AGroupGivesTheSameImagesWithTwoJobsAndStopsAtTheSameChart) {
  auto chart = [](const std::string& first, std::int32_t width, Interval interval) {
    TGroupRecObj record;
    record.Caption = "Chart of " + first;
    record.FirstName = first;
    record.Zoom = 2;
    record.ChartType = 4;
    record.ChartInterval = interval;
    record.Width = width;
    record.Height = 420;
    record.Items = {{0, 1}, {2, 1}, {17, 4}};
    return record;
  };
  TGroupRecList whole, broken;
  for (int i = 0; i < 5; ++i)
    whole.Add(chart(Series(NumberedName("G", i), 300 + 50 * i, 30, 7 + i), 500 + 40 * i,
                    i % 2 ? Interval::Weekly : Interval::Daily));
  for (int i = 0; i < 5; ++i)
    broken.Add(i == 2 ? chart(data_.Write("Bad.csv", "no prices here\n"), 600, Interval::Daily)
                      : whole[static_cast<std::size_t>(i)]);
  whole.SaveToFile(data_.File("Whole.grp"));
  broken.SaveToFile(data_.File("Broken.grp"));

  for (const std::string group : {"Whole", "Broken"}) {
    const std::string path = data_.File(group + ".grp");
    const auto one =
        Cli({"group", "--render", path, "--outdir", out_.File(group + "1"), "--jobs", "1"});
    const auto two =
        Cli({"group", "--render", path, "--outdir", out_.File(group + "2"), "--jobs", "2"});
    EXPECT_EQ(one.exit_code, group == "Whole" ? 0 : 1) << one.err;
    EXPECT_EQ(two.exit_code, one.exit_code);
    EXPECT_EQ(two.err, one.err);
    // The report names the images of its own folder: the same lines with the folder changed.
    std::string expected = one.out;
    for (std::size_t at; (at = expected.find(group + "1/")) != std::string::npos;)
      expected.replace(at, group.size() + 2, group + "2/");
    EXPECT_EQ(two.out, expected);
    const auto images = Contents(out_.File(group + "2"));
    const auto one_images = Contents(out_.File(group + "1"));
    EXPECT_EQ(images.size(), one_images.size());
    for (const auto& [name, bytes] : one_images) {
      const auto it = images.find(name);
      EXPECT_TRUE(it != images.end() && it->second == bytes) << group << ": " << name;
    }
    // The load stops at the chart that cannot be built: the charts after it leave no image,
    // not even a half-finished one.
    EXPECT_EQ(images.size(), group == "Whole" ? 5u : 2u);
    EXPECT_EQ(SplitLines(two.out).back(), group == "Whole" ? "5 charts drawn" : "2 charts drawn");
  }
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(CliBatchJobsTest, RenderWritesEachFormatByItsExtensionAndPrintsToPdf) {
  const std::string source = Series("Acme.csv", 400, 40, 3);
  const auto r = Cli({"render", source, "-o", out_.File("a.png"), "--print", out_.File("a.pdf"),
                      "--indicator", "2", "--indicator", "20"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A palette PNG (colour type 3) of the chart's size.
  const std::string png = ReadWholeFile(out_.File("a.png"));
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<unsigned char>(png[25]), 3);
  EXPECT_EQ(ReadWholeFile(out_.File("a.pdf")).substr(0, 5), "%PDF-");

  const auto svg = Cli({"render", source, "-o", out_.File("a.SVG"), "--width", "640"});
  ASSERT_EQ(svg.exit_code, 0) << svg.err;
  const std::string document = ReadWholeFile(out_.File("a.SVG"));
  EXPECT_NE(document.find("<svg"), std::string::npos);
  EXPECT_NE(document.find("width=\"640\""), std::string::npos);

  // The printed page alone, without an image.
  const auto print_only = Cli({"render", source, "--print", out_.File("only.pdf")});
  ASSERT_EQ(print_only.exit_code, 0) << print_only.err;
  EXPECT_EQ(ReadWholeFile(out_.File("only.pdf")).substr(0, 5), "%PDF-");
  // A PDF in a folder that does not exist fails.
  const auto nowhere = Cli({"render", source, "--print", out_.File("none/x.pdf")});
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
}  // namespace tickwise
