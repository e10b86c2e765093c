// tickwise-cli calc: the exact output format, the window fill and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "samplegen/sample_data.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using CliResult = testing::CommandResult;

// The whole argument line is passed as one string, so callers single-quote file names. The "home"
// entry inside dir is passed along with dir's path.
CliResult RunCli(const testing::TempDir& dir, const std::string& arguments) {
  return testing::RunCliLine(TICKWISE_CLI_PATH, dir.path(), dir.File("home"), arguments);
}

// An OHLCV file whose record k has all four prices k + 1.
std::string RisingFile(const testing::TempDir& dir, int count) {
  // Every price is overwritten below, so the generated series only supplies the dates and the
  // other fields of each record.
  auto bars = samples::GenerateSeries(7, count, 40000, 10);
  for (int k = 0; k < count; ++k) {
    PriceRec& r = bars[static_cast<std::size_t>(k)];
    // All four prices of record k become k + 1, so record 0 has 1 and record 49 of 50 has 50. A
    // mean over 13 records then equals the middle price.
    r.Open = r.High = r.Low = r.Close = static_cast<float>(k + 1);
  }
  samples::AsciiStyle style;
  style.heading = "Date,Open,High,Low,Close,Volume";
  const std::string path = dir.File("RISE.csv");
  samples::WriteAsciiFile(path, bars, style);
  return path;
}

// first_line holds the "# kind=..." summary, header holds the column names, and each row holds the
// fields of one slot split on commas.
struct Parsed {
  std::string first_line;
  std::string header;
  std::vector<std::vector<std::string>> rows;
};

Parsed Parse(const std::string& text) {
  Parsed p;
  std::istringstream in(text);
  std::getline(in, p.first_line);
  std::getline(in, p.header);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream fs(line);
    while (std::getline(fs, field, ',')) fields.push_back(field);
    // getline yields no field after a final comma, so an empty one is added back: "511,x," gives
    // three fields, not two.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    p.rows.push_back(fields);
  }
  return p;
}

// With 50 records, 49 are shown, so they fill slots 463..511 (512 - 49 = 463). The 50 rows run
// from the empty slot 462 up to 511.
TEST(CliCalc, PrintsTheSlotsFromTheEmptySlotTo511) {
  testing::TempDir dir;
  const std::string file = RisingFile(dir, 50);
  const CliResult r = RunCli(dir, "calc --kind 1 '" + file + "'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Parsed p = Parse(r.out);
  // 49 bars (record 0 is never shown): FirstBar 463; length 13 shortens the display of 200.
  EXPECT_EQ(p.first_line, "# kind=1 shortfall=164 display=36 firstbar=463 barcount=49");
  EXPECT_EQ(p.header, "slot,date,v0,v1,v2,v3");
  ASSERT_EQ(p.rows.size(), 50u);
  // Slot 462 is one below FirstBar: it has no date, and all four values are 0.
  EXPECT_EQ(p.rows[0], (std::vector<std::string>{"462", "", "0", "0", "0", "0"}));
  EXPECT_EQ(p.rows[1][0], "463");
  EXPECT_EQ(p.rows[1][5], "2");  // record 1 in slot 463
  EXPECT_EQ(p.rows.back()[0], "511");
  EXPECT_EQ(p.rows.back()[5], "50");
  EXPECT_EQ(p.rows.back()[2], "44");        // mean of 38..50
  EXPECT_EQ(p.rows[13][2], "0");            // slot 475 = FirstBar + 12: not yet computed
  EXPECT_EQ(p.rows[14][2], "9");            // slot 476 = FirstBar + 13: mean of 3..15
  EXPECT_EQ(p.rows.back()[1].size(), 10u);  // an ISO date
}

// Record 0 is never shown, so 599 of the 600 records are left. Only 511 fit, so slots 1..511 hold
// records 89..599, and FirstBar is 1.
TEST(CliCalc, OptionsOverrideTheFactorySettings) {
  testing::TempDir dir;
  const std::string file = RisingFile(dir, 600);
  const CliResult r =
      RunCli(dir, "calc --kind 1 --params 2,4,3.9 --lines 3 --display 100 '" + file + "'");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Parsed p = Parse(r.out);
  // Setting --display to 100 leaves no shortfall, unlike the 164 of the default run above.
  EXPECT_EQ(p.first_line, "# kind=1 shortfall=0 display=100 firstbar=1 barcount=511");
  ASSERT_EQ(p.rows.size(), 512u);
  // Slot 511 holds record 599 (close 600).
  EXPECT_EQ(p.rows.back(),
            (std::vector<std::string>{"511", p.rows.back()[1], "599.5", "598.5", "599", "600"}));
  // With --price low and the lows rising by 1 a record, kind 21 over 5 records gives 1 in the last
  // slot.
  const CliResult low = RunCli(dir, "calc --kind 21 --price low --params 5 '" + file + "'");
  ASSERT_EQ(low.exit_code, 0) << low.err;
  EXPECT_EQ(Parse(low.out).rows.back()[2], "1");  // slope of a price rising by 1 a bar
}

// A problem found only in the data, here a first parameter of 600 against 50 records, exits with
// 1, prints nothing on stdout and prints one message on stderr. Bad options exit with 2.
TEST(CliCalc, Errors) {
  testing::TempDir dir;
  const std::string file = RisingFile(dir, 50);
  const CliResult large = RunCli(dir, "calc --kind 12 --params 600,20,2 '" + file + "'");
  EXPECT_EQ(large.exit_code, 1);
  EXPECT_EQ(large.err, "Oscillator value too large for data.\n");
  EXPECT_TRUE(large.out.empty());
  // Each entry is an option value that is out of range or not understood, or an option that is
  // unknown. Every one must give exit code 2 and some text on stderr.
  for (const char* bad :
       {"--kind 0", "--kind 31", "--kind x", "--kind 1 --params a", "--kind 1 --lines 4",
        "--kind 1 --price open", "--kind 1 --display -1", "--kind 1 --relaxed 2",
        "--kind 2 --interval yearly", "--kind 1 --bogus 1"}) {
    const CliResult r = RunCli(dir, std::string("calc ") + bad + " '" + file + "'");
    EXPECT_EQ(r.exit_code, 2) << bad;
    EXPECT_FALSE(r.err.empty()) << bad;
  }
  // A file that does not exist is a failure of the run (1), not of the command line (2).
  EXPECT_EQ(RunCli(dir, "calc --kind 1 '" + dir.File("missing.csv") + "'").exit_code, 1);
}

}  // namespace
}  // namespace tickwise
