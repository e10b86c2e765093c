/*
 * Drives tickwise-cli as a separate process, with a fresh program folder for each test. It covers
 * 'settings', which writes the factory oscillator settings, prints them one record per line and
 * reports a damaged file. It covers 'read' turning daily records into weekly or monthly bars, and
 * 'calc' computing over weekly bars. Each check is on the exit code, exact stdout lines and stderr
 * text; codes 1 and 2 separate a failing file from a rejected option.
 */
#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::RunCommand;
using testing::SplitLines;
using testing::TempDir;

class CliSettingsTest : public ::testing::Test {
 protected:
  // Arguments go as a vector, so paths need no shell quoting. TICKWISE_HOME points at home_, which
  // later checks scan for leftover files.
  testing::CommandResult Run(const std::vector<std::string>& args) {
    return RunCommand(TICKWISE_CLI_PATH, args, {"TICKWISE_HOME=" + home_.path()});
  }
  TempDir home_, data_;
};

// The factory file holds 31 records, so the listing is one heading line plus 31 record lines:
// lines[1] is record 0 and lines[31] is record 30.
TEST_F(CliSettingsTest, WritesAndPrintsTheFactorySettings) {
  const std::string file = data_.File("Defaults.prm");
  auto r = Run({"settings", "--factory", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = Run({"settings", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "# " + file + ": 31 records");
  EXPECT_EQ(
      lines[1].rfind("0: kind=0 \"Price chart\" style=3 lines=0 params=0:0,0,0,0 line-colours=", 0),
      0u);
  EXPECT_NE(lines[1].find("chart-colours=C0C0C0,000000,000000,000000 aux-colours=FF0000,FF00FF "
                          "show-volume=no"),
            std::string::npos);
  EXPECT_EQ(
      lines[5].rfind("4: kind=4 \" Mov Avg Envelope \" style=7 lines=2 params=3:13,0.02,0.02,0 "
                     "line-colours=000000,000000,000000 band=00FFFF ",
                     0),
      0u);
  EXPECT_NE(lines[31].find("kind=30 \" Tc Money Stream\""), std::string::npos);
}

TEST_F(CliSettingsTest, ADamagedFileShowsTheRecordsReadAndFails) {
  const std::string file = data_.File("Bad.prm");
  ASSERT_EQ(Run({"settings", "--factory", file}).exit_code, 0);
  // Cut the file in the middle of its third record.
  std::string bytes;
  {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  // If the records are all the same size, size * 3 / 31 is the end of the third record, and 5
  // bytes less falls inside it. For example, 100-byte records give 3100 * 3 / 31 - 5 = 295, inside
  // bytes 200..299.
  const std::string cut = data_.Write("Cut.prm", bytes.substr(0, bytes.size() * 3 / 31 - 5));
  const auto r = Run({"settings", cut});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(SplitLines(r.out).size(), 2u);
  EXPECT_NE(r.err.find("Trouble reading saved oscillator settings."), std::string::npos);
  EXPECT_NE(r.err.find("after 2 records"), std::string::npos);
  // A file that does not exist is a failure (1), not a usage error.
  EXPECT_EQ(Run({"settings", data_.File("none.prm")}).exit_code, 1);
}

TEST_F(CliSettingsTest, ReadConvertsToWeeklyAndMonthlyBars) {
  // Monday 3 Jan .. Thursday 13 Jan 2005: one finished week, the second left out.
  std::string text;
  // Each record has open 1, high equal to its day, low 0.5, close 2 and volume 100. The week of
  // 3..7 Jan becomes 1,7,0.5,2 with volume 5 * 100 = 500, dated Friday the 7th.
  for (int day : {3, 4, 5, 6, 7, 10, 11, 12, 13})
    text += "200501" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",1," +
            std::to_string(day) + ",0.5,2," + "100\n";
  const auto file = data_.Write("W.csv", text);
  auto r = Run({"read", "--interval", "weekly", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "# title=W format=5 count=1");
  EXPECT_EQ(lines[2], "2005-01-07,1,7,0.5,2,500,0,0,0");

  // All the records fall in January, which is never finished, so no monthly bar exists and the
  // read fails with 1.
  r = Run({"read", "--interval", "monthly", file});
  EXPECT_EQ(r.exit_code, 1);  // the last month is never written
  EXPECT_NE(r.err.find("No finished month"), std::string::npos);
  // "yearly" is not an accepted interval, so the command line is rejected with 2.
  EXPECT_EQ(Run({"read", "--interval", "yearly", file}).exit_code, 2);
  // Names starting with "~TEM" in the program folder would be temporary files left behind by the
  // conversions.
  for (const auto& name : home_.Names()) EXPECT_NE(name.substr(0, 4), "~TEM") << name;
}

TEST_F(CliSettingsTest, CalcComputesOverWeeklyBars) {
  // Two finished weeks (Fridays 7 and 14 Jan 2005) and an unfinished third.
  const auto file = data_.Write("C.csv",
                                "20050103,1,3,0.5,2,100\n20050107,1,7,0.5,3,100\n"
                                "20050110,1,7,0.5,4,100\n20050114,1,7,0.5,5,100\n"
                                "20050117,1,7,0.5,6,100\n");
  // The weeks of 3..7 and 10..14 Jan give two weekly bars closing at 3 and 5; the record of the
  // 17th starts an unfinished week and is dropped.
  const auto r = Run({"calc", "--kind", "1", "--interval", "weekly", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = SplitLines(r.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[0].find("barcount=1"), std::string::npos);  // record 0 is never shown
  // The last slot is the bar of 14 Jan, with close 5. Two bars are too few for any computed value,
  // so v0..v2 stay 0.
  EXPECT_EQ(lines.back(), "511,2005-01-14,0,0,0,5");
}

}  // namespace
}  // namespace tickwise
