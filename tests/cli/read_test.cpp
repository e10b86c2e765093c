/*
 * Runs the tickwise CLI binary's read command as a child process and checks its standard output,
 * standard error and exit code. Each test writes its input files into a temporary data folder. The
 * fixture points TICKWISE_HOME at a second, empty temporary folder, so the tests can confirm
 * afterwards that a read leaves nothing in the home. A successful read prints a title line, a
 * column heading and one line per record. Failures go to standard error with exit code 1, and
 * usage errors exit with 2. Non-regular sources are checked inside a 20-second bound.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/time_bound.h"

namespace tickwise {
namespace {

using testing::RunCommand;
using testing::SplitLines;
using testing::TempDir;

// home_ and data_ are separate temporary folders, so the checks on home_.Names() see only what the
// CLI itself leaves in its home, never the test inputs.
class CliReadTest : public ::testing::Test {
 protected:
  testing::CommandResult Read(const std::vector<std::string>& args) {
    // The only environment entry passed sets the home to this test's own empty folder.
    return RunCommand(TICKWISE_CLI_PATH, args, {"TICKWISE_HOME=" + home_.path()});
  }
  TempDir home_, data_;
};

TEST_F(CliReadTest, PrintsTitleHeaderAndRecordsOldestFirst) {
  const auto file = data_.Write("ACME.csv",
                                "Date,Open,High,Low,Close,Volume\r\n"
                                "20050105,1.5,2.5,1,2,200\r\n"
                                "20050104,1,2,0.5,1.123456789,100\r\n");
  // The file lists its records newest first; the output below must list them oldest first.
  const auto r = Read({"read", file});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  // count=2 counts the data lines only, not the heading line of the file.
  EXPECT_EQ(lines[0], "# title=ACME format=5 count=2");
  EXPECT_EQ(lines[1], "date,open,high,low,close,volume,openint,tcbop,tcms");
  // Dates are reprinted as yyyy-MM-dd, and the three columns the file lacks come out as 0. The
  // expected close is the single-precision value nearest 1.123456789, printed with nine
  // significant digits.
  EXPECT_EQ(lines[2], "2005-01-04,1,2,0.5,1.12345684,100,0,0,0");
  EXPECT_EQ(lines[3], "2005-01-05,1.5,2.5,1,2,200,0,0,0");
  // Reading must leave no file behind in the home folder.
  EXPECT_TRUE(home_.Names().empty());  // the temporary data file is gone
}

TEST_F(CliReadTest, LocaleOptionsAndRelativeStrength) {
  // With a decimal comma the line needs more blanks than commas to be split at blanks.
  const auto a = data_.Write("A.txt", "04.01.2005 10,5 100\n05.01.2005 12 100\n");
  const auto b = data_.Write("B.txt", "04.01.2005 2\n05.01.2005 3\n");
  // dd.MM.yyyy turns 04.01.2005 into 2005-01-04, and the decimal comma turns 10,5 into 10.5.
  const auto r = Read({"read", "--date-format", "dd.MM.yyyy", "--decimal", ",", a, b});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  // Two sources give a title that joins both names with " : ".
  EXPECT_EQ(lines[0], "# title=A : B format=1 count=2");
  EXPECT_EQ(lines[2], "2005-01-04,0,0,0,5.25,0,0,0,0");
  EXPECT_EQ(lines[3], "2005-01-05,0,0,0,4,0,0,0,0");
}

TEST_F(CliReadTest, FailuresGoToStandardErrorWithExitCode1) {
  const auto garbage = data_.Write("junk.txt", "nothing to chart here\n");
  const auto r = Read({"read", garbage});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.empty());
  // The exact text is compared, trailing blanks included; the file is named by its base name
  // alone.
  EXPECT_EQ(r.err, "Dang! Can't digest data in file(s) ... \njunk.txt \n");

  // The first line holds a real date, but 20050230 would be February 30, so the file is refused
  // with a message naming that date.
  const auto bad = data_.Write("bad.csv", "20050104,1\n20050230,2\n");
  const auto r2 = Read({"read", bad});
  EXPECT_EQ(r2.exit_code, 1);
  EXPECT_NE(r2.err.find("'20050230' is not a valid date"), std::string::npos);

  // A source that does not exist is exit code 1, not a usage error, and the message names it.
  const auto r3 = Read({"read", data_.File("missing.csv")});
  EXPECT_EQ(r3.exit_code, 1);
  EXPECT_NE(r3.err.find("missing.csv"), std::string::npos);
  EXPECT_TRUE(home_.Names().empty());
}

TEST_F(CliReadTest, HelpDocumentsReadAndUsageErrorsExit2) {
  const auto help = Read({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("read [--source KIND]"), std::string::npos);
  // Usage errors exit with 2: read with no source, an unknown option, and an unknown command.
  EXPECT_EQ(Read({"read"}).exit_code, 2);
  EXPECT_EQ(Read({"read", "--bogus", "x"}).exit_code, 2);
  EXPECT_EQ(Read({"nonsense"}).exit_code, 2);
}

// The reader's own message comes first, then the report that there is no chart; a FIFO or
// /dev/zero as the source is refused at once (the check runs under a time bound).
TEST_F(CliReadTest, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = data_.File("prices.csv");
  // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so only a
  // refusal made before reading lets the run finish inside the bound.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    // The lambda returns a distinct code per failed check (1: exit code, 2: message, 3: home not
    // empty), so the expectation below shows which check failed.
    const int result = testing::RunWithinSeconds(20, [&] {
      const auto r = Read({"read", path});
      const std::string expected = "\"" + path +
                                   "\" is not a regular file but a FIFO, a device or a socket\n"
                                   "Dang! Can't digest data in file(s) ... \n";
      if (r.exit_code != 1) return 1;
      // rfind with position 0 tests that standard error starts with the expected text; anything
      // may follow it.
      if (r.err.rfind(expected, 0) != 0) return 2;
      return home_.Names().empty() ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
  }
}

}  // namespace
}  // namespace tickwise
