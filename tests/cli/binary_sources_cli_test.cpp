// tickwise-cli on MetaStock, CSI and TC2000 v3 folders written by the fixture writers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/common/day_number.h"
#include "support/binary_fixtures.h"
#include "support/fixtures.h"

namespace tickwise {
namespace {

using testing::Bar;
using testing::TempDir;
using testing::WriteBinary;

struct CliRun {
  int exit_code;
  std::string out;
};

// Runs tickwise-cli with `args` (already quoted), the program folder in `home`.
CliRun Cli(const TempDir& home, const std::string& args) {
  // The command runs through the shell, so callers must single-quote every path themselves.
  // TICKWISE_HOME is set for this command only, and stderr goes to /dev/null, so out holds stdout
  // alone.
  const std::string command =
      "TICKWISE_HOME='" + home.path() + "' '" TICKWISE_CLI_PATH "' " + args + " 2>/dev/null";
  // exit_code stays -1 when popen fails or the child does not exit normally, so any check against
  // 0, 1 or 2 then fails.
  CliRun run{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  // pclose returns the wait status of the shell, and WEXITSTATUS takes the exit code out of it
  // only when the process ended with exit.
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The expected CSV quotes "ACME, INC" because of its comma and leaves CORN bare. Each path is
// built from the first field of its master record: records 1 and 2 give F1.DAT and F2.DAT.
TEST(BinarySourcesCli, SecuritiesPrintsNamesAndPathsAsCsv) {
  TempDir home, data;
  WriteBinary(data, "master",
              samples::MetaStockMasterFile({{1, 20, "ACME, INC", "ACME"}, {2, 28, "CORN", "C"}}));
  const CliRun run = Cli(home, "securities '" + data.File("MASTER") + "'");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "name,path\n\"ACME, INC\"," + data.File("F1.DAT") + "\nCORN," +
                         data.File("F2.DAT") + "\n");

  // A commodity entry with month "3" and year "99" is listed as "CL Mar99", with the data file
  // F001.DTA as the first of the CSI master.
  samples::CsiSecurity bond;
  bond.commodity = true;
  bond.symbol = "CL";
  bond.month = "3";
  bond.year = "99";
  WriteBinary(data, "QMASTER", samples::CsiMasterFile({bond}));
  EXPECT_EQ(Cli(home, "securities '" + data.File("QMASTER") + "'").out,
            "name,path\nCL Mar99," + data.File("F001.DTA") + "\n");
  // A master file that is not there ends with exit code 2, not 1.
  EXPECT_EQ(Cli(home, "securities '" + data.File("OTHER") + "'").exit_code, 2);
}

TEST(BinarySourcesCli, ReadsEachSourceAndLeavesNoTemporaryFile) {
  TempDir home, data;
  const std::vector<PriceRec> bars = {Bar(2005, 1, 3, 1.5f, 2, 1, 1.75f, 100),
                                      Bar(2005, 1, 4, 1.75f, 2.5f, 1.5f, 2, 200)};
  WriteBinary(data, "MASTER", samples::MetaStockMasterFile({{7, 20, "ACME", "A"}}));
  WriteBinary(data, "F7.DAT", samples::MetaStockDataFile(bars, 20));
  samples::CsiSecurity stock;
  stock.symbol = "IBM";
  WriteBinary(data, "QMASTER", samples::CsiMasterFile({stock}));
  WriteBinary(data, "F001.DTA", samples::CsiDataFile(bars, 2));
  WriteBinary(data, "IBM.NDX", samples::Tc2000File(bars, dfOHLCV));
  // Each case pairs a 'read' argument line, whose last word is a bare file name, with the expected
  // start of stdout: the title line, the column header and the first bar.
  struct Case {
    const char* args;
    const char* first_lines;
  };
  const Case cases[] = {
      {"--source metastock F7.DAT",
       "# title=ACME format=4 count=2\ndate,open,high,low,close,volume,openint,tcbop,tcms\n"
       "2005-01-03,0,2,1,1.75,100,0,0,0\n"},
      {"--source csi f001.dta",
       "# title=IBM format=5 count=2\ndate,open,high,low,close,volume,openint,tcbop,tcms\n"
       "2005-01-03,1.5,2,1,1.75,100,0,0,0\n"},
      {"--source tc2000 IBM.NDX",
       "# title=IBM format=5 count=2\ndate,open,high,low,close,volume,openint,tcbop,tcms\n"
       "2005-01-03,1.5,2,1,1.75,100,0,0,0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::string args = c.args;
    const auto space = args.rfind(' ');
    // The last word is replaced by its full quoted path, e.g. "--source csi f001.dta" becomes
    // "--source csi '<data>/f001.dta'". The lowercase name stays as written, while the fixture
    // file was F001.DTA.
    args = args.substr(0, space + 1) + "'" + data.File(args.substr(space + 1)) + "'";
    const CliRun run = Cli(home, "read " + args);
    EXPECT_EQ(run.exit_code, 0);
    // Only a prefix as long as first_lines is compared, so the second bar and any later output are
    // not checked.
    EXPECT_EQ(run.out.substr(0, std::string(c.first_lines).size()), c.first_lines);
    // The program folder must still be empty after each read, so no temporary file may be left
    // behind, even on success.
    EXPECT_TRUE(home.Names().empty());
  }
  // A data file that is not listed, and a folder without a master file: failures, no leftovers.
  EXPECT_EQ(Cli(home, "read --source metastock '" + data.File("F8.DAT") + "'").exit_code, 1);
  // A fresh folder holds no master file at all, so the CSI read has nothing to list the data file
  // in.
  TempDir empty;
  EXPECT_EQ(Cli(home, "read --source csi '" + empty.File("F001.DTA") + "'").exit_code, 1);
  EXPECT_TRUE(home.Names().empty());
}

}  // namespace
}  // namespace tickwise
