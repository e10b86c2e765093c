// tickwise-cli render: images written offscreen, the layout line and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "samplegen/sample_data.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using CliResult = testing::CommandResult;

std::string ReadBytes(const std::string& path) {
  return testing::ReadWholeFile(path);
}

CliResult Render(const testing::TempDir& dir, const std::string& arguments) {
  // The command is one string, so callers wrap paths in single quotes. The home is a subfolder of
  // the test's temporary folder.
  return testing::RunCliLine(TICKWISE_CLI_PATH, dir.path(), dir.File("home"),
                             "render " + arguments);
}

std::string SeriesFile(const testing::TempDir& dir, int count, bool flat = false) {
  auto bars = samples::GenerateSeries(11, count, 40000, 25);
  // A flat series has every price at 10, so its high equals its low on every bar.
  if (flat)
    for (auto& r : bars) r.Open = r.High = r.Low = r.Close = 10.0f;
  samples::AsciiStyle style;
  style.heading = "Date,Open,High,Low,Close,Volume";
  const std::string path = dir.File(flat ? "FLAT.csv" : "SERIES.csv");
  samples::WriteAsciiFile(path, bars, style);
  return path;
}

int Word(const std::string& bytes, std::size_t at) {
  // Reads a little-endian 16-bit value: bytes 0x20 then 0x03 give 0x0320 = 800.
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(RenderCommand, WritesAGifAndPrintsTheLayoutLine) {
  testing::TempDir dir;
  const auto r = Render(dir, "'" + SeriesFile(dir, 400) + "' -o '" + dir.File("chart.gif") +
                                 "' --indicator 1 --indicator 13 --indicator 21");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // bar_spacing=5 visible_bars=V scale_x=X date_label_y=Y chart_type=3, then a line end.
  std::istringstream line(r.out);
  std::string word;
  std::vector<std::string> names;
  while (line >> word) {
    const auto eq = word.find('=');
    ASSERT_NE(eq, std::string::npos) << r.out;
    names.push_back(word.substr(0, eq));
    EXPECT_FALSE(word.substr(eq + 1).empty());
    EXPECT_EQ(word.substr(eq + 1).find_first_not_of("0123456789"), std::string::npos) << word;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"bar_spacing", "visible_bars", "scale_x",
                                             "date_label_y", "chart_type"}));
  EXPECT_EQ(r.out.rfind("bar_spacing=5 ", 0), 0u) << r.out;
  // 14 characters cover " chart_type=3\n": a blank, eleven for "chart_type=", the digit and the
  // line end.
  EXPECT_EQ(r.out.substr(r.out.size() - 14), " chart_type=3\n");
  EXPECT_EQ(r.err, "");
  const std::string gif = ReadBytes(dir.File("chart.gif"));
  ASSERT_GT(gif.size(), 800u);
  // GIF87a is the GIF signature. The logical screen width and height follow at offsets 6 and 8,
  // giving the default 800 by 600, and 0x3B is the GIF trailer byte.
  EXPECT_EQ(gif.substr(0, 6), "GIF87a");
  EXPECT_EQ(Word(gif, 6), 800);
  EXPECT_EQ(Word(gif, 8), 600);
  EXPECT_EQ(gif.back(), '\x3B');
}

TEST(RenderCommand, WritesABmpOfTheRequestedSize) {
  testing::TempDir dir;
  const auto r = Render(dir, "'" + SeriesFile(dir, 200) + "' -o '" + dir.File("chart.bmp") +
                                 "' --width 321 --height 200 --chart candle --zoom 2");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // --zoom 2 doubles the default bar spacing of 5 to 10, and --chart candle gives chart type 4.
  EXPECT_NE(r.out.find("bar_spacing=10 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" chart_type=4"), std::string::npos) << r.out;
  const std::string bmp = ReadBytes(dir.File("chart.bmp"));
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Rows of 24-bit pixels are padded to a multiple of 4 bytes: 321 * 3 = 963 becomes 964, so the
  // file is 54 header bytes plus 964 * 200 = 192,854 bytes.
  const std::size_t stride = (321 * 3 + 3) / 4 * 4;
  EXPECT_EQ(bmp.size(), 54 + stride * 200);
  // The width is stored at offset 18 and the height at 22; Word reads only their low 16 bits,
  // which is enough for 321 and 200.
  EXPECT_EQ(Word(bmp, 18), 321);
  EXPECT_EQ(Word(bmp, 22), 200);
}

TEST(RenderCommand, AFlatSeriesIsDrawn) {
  testing::TempDir dir;
  const auto r = Render(
      dir, "'" + SeriesFile(dir, 100, true) + "' -o '" + dir.File("flat.gif") + "' --chart line");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // A flat series still draws, and --chart line gives chart type 0.
  EXPECT_NE(r.out.find(" chart_type=0"), std::string::npos);
}

TEST(RenderCommand, RefusesWhatItCannotDo) {
  testing::TempDir dir;
  const std::string series = "'" + SeriesFile(dir, 100) + "'";
  struct Case {
    std::string args;
    std::string message;
  };
  // Every case is a usage error with exit code 2 and a message naming the rule broken. The list
  // cases refer to l.lst, which is never written, so their options are refused before the list is
  // read.
  const Case cases[] = {
      {series + " -o '" + dir.File("x.jpg") + "'", "must end in .gif, .bmp, .png or .svg"},
      {series, "-o FILE"},
      {series + " -o '" + dir.File("x.gif") + "' --indicator 13 --indicator 19 --indicator 20 " +
           "--indicator 21",
       "at most three indicator panes"},
      {series + " -o '" + dir.File("x.gif") + "' --indicator 31", "from 1 to 30"},
      {series + " -o '" + dir.File("x.gif") + "' --chart pie", "--chart must be"},
      {series + " -o '" + dir.File("x.gif") + "' --zoom 4", "--zoom must be"},
      {series + " -o '" + dir.File("x.gif") + "' --look shiny", "--look must be classic or modern"},
      {series + " -o '" + dir.File("x.gif") + "' --jobs 0", "--jobs must be"},
      {series + " --print ''", "--print FILE.pdf"},
      {"--list '" + dir.File("l.lst") + "' --outdir '" + dir.path() + "' --print '" +
           dir.File("x.pdf") + "'",
       "prints one chart"},
      {"--list '" + dir.File("l.lst") + "' --outdir '" + dir.path() + "' --format jpg",
       "gif, bmp, png or svg"},
  };
  for (const auto& c : cases) {
    const auto r = Render(dir, c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A missing source passes the option checks, so it fails at reading with exit code 1.
  const auto missing = Render(dir, "'" + dir.File("none.csv") + "' -o '" + dir.File("x.gif") + "'");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("none.csv"), std::string::npos) << missing.err;
}

TEST(RenderCommand, TheModernLookKeepsTheLayout) {
  testing::TempDir dir;
  const std::string series = "'" + SeriesFile(dir, 300) + "' --indicator 12 --indicator 14";
  const auto classic = Render(dir, series + " -o '" + dir.File("c.bmp") + "'");
  const auto named = Render(dir, series + " -o '" + dir.File("n.bmp") + "' --look classic");
  const auto modern = Render(dir, series + " -o '" + dir.File("m.bmp") + "' --look modern");
  ASSERT_EQ(classic.exit_code, 0) << classic.err;
  ASSERT_EQ(modern.exit_code, 0) << modern.err;
  EXPECT_EQ(modern.out, classic.out);                                     // the layout line
  // Passing --look classic gives the same bytes as no --look at all, while modern changes the
  // pixels but not the layout line.
  EXPECT_EQ(ReadBytes(dir.File("n.bmp")), ReadBytes(dir.File("c.bmp")));  // classic is the default
  EXPECT_NE(ReadBytes(dir.File("m.bmp")), ReadBytes(dir.File("c.bmp")));
}

}  // namespace
}  // namespace tickwise
