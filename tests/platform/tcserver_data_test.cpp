// What tickwise-tcserver serves, checked without a bus.
#ifdef TICKWISE_TCSERVER_PATH

#include "tcserver_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "core/common/day_number.h"
#include "core/data/data_file.h"
#include "core/data/tc_server_reader.h"
#include "samplegen/sample_data.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace tickwise::tcserver {
namespace {

using tickwise::testing::Bar;
using tickwise::testing::TempDir;
using Strings = std::vector<std::string>;

// ABC closes 11, 10, 10, so its last day is unchanged; the third day has no range and no volume,
// the edge case of each computed array.
const char kAbc[] =
    "Date,Open,High,Low,Close,Volume\n"
    "20050103,10,12,9,11,100\n"
    "20050104,11,12,10,10,300\n"
    "20050105,10,10,10,10,0\n";
// Closes only: the server fills open, high and low from the closes.
const char kXyz[] = "20050103,5\n20050104,6\n";
// BIG falls from 100 to 99 on 7000 shares, the largest last close and the largest volume of the
// folder, so it leads the sorts by last close and by volume below.
const char kBig[] =
    "Date,Open,High,Low,Close,Volume\n"
    "20050103,90,101,89,100,5000\n"
    "20050104,100,101,89,99,7000\n";

// An empty configuration path makes Load look for tcserver.conf in the folder itself, which the
// later tests rely on; Load's notes go to `notes`.
ServerData LoadFolder(const TempDir& dir, std::ostringstream& notes) {
  return ServerData::Load(dir.path(), "", LocaleFormat{}, notes);
}

TEST(TcServerRuleTest, BalanceOfPowerAndMoneyStreamByHand) {
  const std::vector<PriceRec> bars = {Bar(2005, 1, 3, 10, 12, 9, 11, 100),
                                      Bar(2005, 1, 4, 11, 12, 10, 10, 300),
                                      Bar(2005, 1, 5, 10, 10, 10, 10, 0)};
  // Raw values 1/3, -1/2, 0 (no range); average weight 2/15.
  const auto bop = ComputeBalanceOfPower(bars);
  ASSERT_EQ(bop.size(), 3u);
  // The expectations follow a running average that starts at the first raw value and moves 2/15 of
  // the way to each new one, times 100: 1/3 + 2/15·(−1/2 − 1/3) = 2/9, then 2/9 + 2/15·(0 − 2/9) =
  // 26/135.
  EXPECT_NEAR(bop[0], 100.0 / 3, 1e-4);
  EXPECT_NEAR(bop[1], 100.0 * 2 / 9, 1e-4);
  EXPECT_NEAR(bop[2], 100.0 * 26 / 135, 1e-4);
  // Day 2: volume 300 against the average 200 weighs the fall of 1 by 1.5.
  const auto ms = ComputeMoneyStream(bars);
  ASSERT_EQ(ms.size(), 3u);
  // The stream starts at the first close, 11, and ends at 11 − 1.5 = 9.5; the zero-volume third
  // day does not move it.
  EXPECT_FLOAT_EQ(ms[0], 11);
  EXPECT_FLOAT_EQ(ms[1], 9.5f);
  EXPECT_FLOAT_EQ(ms[2], 9.5f);
}

TEST(TcServerRuleTest, MoneyStreamWithoutVolumeFollowsTheCloseAndWeightsAreCapped) {
  std::vector<PriceRec> bars = {Bar(2005, 1, 3, 10), Bar(2005, 1, 4, 12), Bar(2005, 1, 5, 11)};
  // With every volume 0 the stream is just the closes.
  EXPECT_EQ(ComputeMoneyStream(bars), (std::vector<float>{10, 12, 11}));
  bars[0].Volume = 1;
  bars[1].Volume = 1000;  // against the average 500.5 of the two days: weight 1.998
  bars[2].Volume = 0;     // no volume that day: no move
  auto ms = ComputeMoneyStream(bars);
  // The rise of 2 from 10 to 12 times the weight 1000/500.5 gives about 13.996.
  EXPECT_NEAR(ms[1], 10 + 2 * 1000 / 500.5, 1e-4);
  EXPECT_FLOAT_EQ(ms[2], ms[1]);
  // A freak volume after ten quiet days weighs 11 times the average, cut to 5.
  bars.clear();
  // Days 3 to 13 make eleven bars at 1 with volume 1, so the stream stays at 1 until the last bar
  // rises by 1.
  for (int day = 3; day <= 13; ++day) bars.push_back(Bar(2005, 1, day, 1, 1, 1, 1, 1));
  bars.back().Close = 2;
  bars.back().Volume = 1e9;
  ms = ComputeMoneyStream(bars);
  // The eleven volumes average about 1e9/11, a weight near 11, so the capped weight 5 times the
  // rise of 1 gives 6.
  EXPECT_FLOAT_EQ(ms.back(), 1 + 5);
}

TEST(TcServerDataTest, ServesEveryPriceFileWithDefaultsWhenNotConfigured) {
  TempDir dir;
  dir.Write("abc.csv", kAbc);
  dir.Write("XYZ.txt", kXyz);
  dir.Write("BIG.csv", kBig);
  dir.Write("notes.txt", "nothing to see here\n");
  std::ostringstream notes;
  ServerData data = LoadFolder(dir, notes);
  // A text file that does not parse as prices is noted as skipped and does not stop the load.
  EXPECT_NE(notes.str().find("skipped notes.txt"), std::string::npos);

  // Symbols are the file stems in upper case (abc.csv gives ABC), .csv and .txt alike, in sorted
  // order; without configuration each company name is the symbol followed by HOLDINGS.
  EXPECT_EQ(data.GetAllSymbols().symbols, (Strings{"ABC", "BIG", "XYZ"}));
  EXPECT_EQ(data.GetAllSymbols().second, (Strings{"ABC HOLDINGS", "BIG HOLDINGS", "XYZ HOLDINGS"}));
  EXPECT_EQ(data.GetSortNames(),
            (Strings{"Symbol", "Last close", "Volume", "Percent change", "Company name"}));
  // The default lists are the whole folder, type 0, and the up and down closers, type 1; list
  // numbers count from 1 in this order, so 2 is Closed up and 3 is Closed down.
  const TcChartLists lists = data.GetChartLists();
  EXPECT_EQ(lists.names, (Strings{"All symbols", "Closed up", "Closed down"}));
  EXPECT_EQ(lists.types, (std::vector<std::int32_t>{0, 1, 1}));
  // ABC closed unchanged, BIG down and XYZ up on the last day.
  EXPECT_EQ(data.GetListSymbols(2).symbols, Strings{"XYZ"});
  EXPECT_EQ(data.GetListSymbols(3).symbols, Strings{"BIG"});
  // The first argument is the list number and the second the sort number, both counted from 1 in
  // the order of GetSortNames; sort 2 ranks by last close, highest first: BIG 99, ABC 10, XYZ 6.
  EXPECT_EQ(data.GetSortedListSymbols(1, 2).symbols, (Strings{"BIG", "ABC", "XYZ"}));
  // Sort 3, volume: BIG's 7000 leads, and ABC and XYZ, both at 0, stay in symbol order.
  EXPECT_EQ(data.GetSortedListSymbols(1, 3).symbols, (Strings{"BIG", "ABC", "XYZ"}));
  // Sort 4, percent change: XYZ +20%, ABC 0%, BIG −1%.
  EXPECT_EQ(data.GetSortedListSymbols(1, 4).symbols, (Strings{"XYZ", "ABC", "BIG"}));
  // List 0 with sort 0 is expected to give every symbol in symbol order, while a list number past
  // the end or below 0 gives nothing.
  EXPECT_EQ(data.GetSortedListSymbols(0, 0).symbols, (Strings{"ABC", "BIG", "XYZ"}));
  EXPECT_TRUE(data.GetSortedListSymbols(4, 1).symbols.empty());
  EXPECT_TRUE(data.GetSortedListSymbols(-1, 1).second.empty());

  // FindSymbol ignores case and returns the symbol's place, counted from 1, in symbol order; 0
  // means no such symbol, and handle 0 has no data and an empty company name.
  const std::int32_t xyz = data.FindSymbol("xyz");
  EXPECT_EQ(xyz, 3);
  EXPECT_EQ(data.FindSymbol("NOPE"), 0);
  EXPECT_FALSE(data.HasData(0));
  EXPECT_EQ(data.GetCompanyName(0), "");
  // The history runs newest first; for this close-only file the expected open is the previous
  // close (5 on both days), with high and low the larger and smaller of open and close, and volume
  // 0.
  const TcPriceHistory h = data.GetPriceHistory(xyz, 0);
  EXPECT_EQ(h.date, (std::vector<std::int32_t>{20050104, 20050103}));
  EXPECT_EQ(h.close, (std::vector<float>{6, 5}));
  EXPECT_EQ(h.open, (std::vector<float>{5, 5}));
  EXPECT_EQ(h.high, (std::vector<float>{6, 5}));
  EXPECT_EQ(h.low, (std::vector<float>{5, 5}));
  EXPECT_EQ(h.volume, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(data.GetBalanceOfPower(xyz, 0).size(), 2u);
  // An unknown handle gives an empty array rather than an error.
  EXPECT_TRUE(data.GetMoneyStream(99, 0).empty());
}

TEST(TcServerDataTest, ConfigurationNamesCompaniesListsSortsAndTrims) {
  TempDir dir;
  dir.Write("ABC.csv", kAbc);
  dir.Write("XYZ.txt", kXyz);
  dir.Write("BIG.csv", kBig);
  // Each configuration line is a directive followed by fields split by |; symbols in company and
  // list lines match whatever their case, and * in a list means every symbol.
  dir.Write("tcserver.conf",
            "# companies, lists and sorts of the test folder\n"
            "company xyz | XYZ MINING CO\n"
            "sort By symbol, backwards | symbol desc\n"
            "sort By close | close asc\n"
            "list Picks | 7 | XYZ, abc NOPE\n"
            "list Maintained | 8 | *\n"
            "trim ABC | ms | 0\n"
            "trim ABC | bop | 2\n");
  std::ostringstream notes;
  ServerData data = LoadFolder(dir, notes);
  // A listed symbol with no price file is noted and left out of the list; the load goes on.
  EXPECT_NE(notes.str().find("no price file for symbol NOPE"), std::string::npos);
  EXPECT_EQ(data.GetAllSymbols().symbols.size(), 3u);  // the configuration is not a symbol
  EXPECT_EQ(data.GetCompanyName(data.FindSymbol("XYZ")), "XYZ MINING CO");
  // Configured sorts replace the five defaults, and configured lists replace the three default
  // lists.
  EXPECT_EQ(data.GetSortNames(), (Strings{"By symbol, backwards", "By close"}));
  EXPECT_EQ(data.GetChartLists().types, (std::vector<std::int32_t>{7, 8}));
  // Symbols in a list line may be split by commas or spaces, and they keep the order given rather
  // than symbol order.
  EXPECT_EQ(data.GetListSymbols(1).symbols, (Strings{"XYZ", "ABC"}));
  EXPECT_EQ(data.GetSortedListSymbols(1, 1).symbols, (Strings{"XYZ", "ABC"}));
  // List 2 holds every symbol; sort 1 orders by symbol descending and sort 2 by close ascending:
  // XYZ 6, ABC 10, BIG 99.
  EXPECT_EQ(data.GetSortedListSymbols(2, 1).symbols, (Strings{"XYZ", "BIG", "ABC"}));
  EXPECT_EQ(data.GetSortedListSymbols(2, 2).symbols, (Strings{"XYZ", "ABC", "BIG"}));
  const std::int32_t abc = data.FindSymbol("ABC");
  // trim keeps only the newest N values of one array: 0 empties ABC's money stream and 2 leaves
  // two balance-of-power values, while the price history keeps all three days.
  EXPECT_TRUE(data.GetMoneyStream(abc, 0).empty());
  EXPECT_EQ(data.GetBalanceOfPower(abc, 0).size(), 2u);
  EXPECT_EQ(data.GetPriceHistory(abc, 0).close.size(), 3u);
}

TEST(TcServerDataTest, BadSetupsSayWhatToFix) {
  // 5000 bytes of name push the line past the 4096-byte limit.
  const std::string long_line = "company ABC | " + std::string(5000, 'x') + "\n";
  struct Case {
    const char* name;
    const char* config;  // nullptr: no price files at all
    const char* message;
  } cases[] = {
      {"empty folder", nullptr, "No price files in"},
      {"unknown directive", "colour ABC | red\n", "tcserver.conf line 1: unknown directive"},
      {"sort key", "\nsort Odd | height\n", "line 2: unknown sort key height"},
      {"sort direction", "sort Odd | close up\n", "the direction is asc or desc"},
      {"list type", "list L | seven | ABC\n", "the list type is a number"},
      {"list fields", "list L | 7\n", "use: list NAME | TYPE | SYMBOLS"},
      {"trim array", "trim ABC | bids | 1\n", "the array is one of"},
      {"trim count", "trim ABC | ms | -1\n", "use: trim SYMBOL | ARRAY | NEWEST-VALUES"},
      {"company", "company ABC\n", "use: company SYMBOL | NAME"},
      {"list type too large", "list L | 9 | ABC\n", "line 1: the list type is one of 0 to 8"},
      {"list type negative", "\nlist L | -1 | ABC\n", "line 2: the list type is one of 0 to 8"},
      {"line too long", long_line.c_str(), "line 1: the line is longer than 4096 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.config) {
      dir.Write("ABC.csv", kAbc);
      dir.Write("tcserver.conf", c.config);
    }
    std::ostringstream notes;
    try {
      LoadFolder(dir, notes);
      // Reached only if Load returned instead of throwing EServerSetup.
      ADD_FAILURE() << "loaded";
    } catch (const EServerSetup& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  std::ostringstream notes;
  // A folder that does not exist is a setup error as well.
  EXPECT_THROW(ServerData::Load("/nonexistent/folder", "", {}, notes), EServerSetup);
}

TEST(TcServerDataTest, AConfigurationThatIsNotARegularFileIsAnError) {
  TempDir dir;
  dir.Write("ABC.csv", kAbc);
  std::filesystem::create_directory(dir.File("conf.d"));
  const std::string fifo = dir.File("fifo.conf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Should the FIFO ever be read, a writer ends it, so the test fails instead of hanging.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // With O_NONBLOCK the open fails at once when no reader is waiting, so the thread never
    // blocks; if a reader is stuck opening the FIFO, this open and close hand it end of file.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  // A folder, a FIFO and a character device must each be refused with the same message.
  for (const std::string& config : {dir.File("conf.d"), fifo, std::string("/dev/zero")}) {
    std::ostringstream notes;
    try {
      ServerData::Load(dir.path(), config, {}, notes);
      ADD_FAILURE() << config << " was read";
    } catch (const EServerSetup& e) {
      EXPECT_EQ(std::string(e.what()),
                "The configuration file " + config + " is not a regular file.");
    }
  }
  // Joining waits out the writer's two-second sleep.
  writer.join();
  // The same for the folder's own tcserver.conf.
  std::filesystem::create_directory(dir.File("tcserver.conf"));
  std::ostringstream notes;
  EXPECT_THROW(LoadFolder(dir, notes), EServerSetup);
}

TEST(TcServerDataTest, LongSymbolsAndCompanyNamesAreCut) {
  TempDir dir;
  // The stem is 40 ASCII bytes, then one two-byte UTF-8 character, then 60 more, 102 bytes in all.
  const std::string stem = std::string(40, 'q') + "\xC3\xA4" + std::string(60, 'q');
  dir.Write(stem + ".csv", kAbc);
  dir.Write("tcserver.conf", "company " + stem + " | " + std::string(127, 'N') + "\xC3\xA4tail\n" +
                                 "list L | 7 | " + stem + "\n");
  std::ostringstream notes;
  ServerData data = LoadFolder(dir, notes);
  // The expected symbol is the first 32 bytes in upper case, all of them q, so the two-byte
  // character lies beyond the cut.
  const std::string symbol = std::string(32, 'Q');
  EXPECT_EQ(data.GetAllSymbols().symbols, Strings{symbol});
  const std::int32_t handle = data.FindSymbol(symbol);
  EXPECT_EQ(data.GetCompanyName(handle), std::string(127, 'N'));  // never half a character
  // The list line names the uncut stem and still finds the symbol, so list entries are cut the
  // same way.
  EXPECT_EQ(data.GetListSymbols(1).symbols, Strings{symbol});
  // No note is expected: the cut stem in the configuration is not reported as a symbol without a
  // price file.
  EXPECT_TRUE(notes.str().empty()) << notes.str();
}

TEST(TcServerDataTest, ReaderOverTheServedData) {
  TempDir dir;
  TempDir home;
  dir.Write("ABC.csv", kAbc);
  // With the money stream trimmed to nothing, every record's TcMs is expected to be 0.
  dir.Write("tcserver.conf", "trim ABC | ms | 0\n");
  std::ostringstream notes;
  ServerData data = LoadFolder(dir, notes);
  TempNameService temp_names(home.path());
  RecordingMessageSink messages;
  // The reader draws its prices from `data` rather than from a file and writes its data file under
  // `home`.
  TTcServerReader reader(temp_names, messages, &data);
  reader.Load("ABC");
  ASSERT_TRUE(reader.Succeeded());
  // The title joins the symbol and its default company name.
  EXPECT_EQ(reader.Title, "ABC ABC HOLDINGS");
  EXPECT_EQ(reader.Count, 3);
  const auto recs = ReadAllRecords(reader.DataFile);
  // Records come out oldest first, the reverse of the order GetPriceHistory returns.
  EXPECT_EQ(recs[0].Date, EncodeDate(2005, 1, 3));
  EXPECT_EQ(recs[2].Close, 10.0f);
  EXPECT_NEAR(recs[0].TcBop, 100.0 / 3, 1e-4);
  for (const auto& r : recs) EXPECT_EQ(r.TcMs, 0.0f);
  // Once loaded, the data file belongs to the test, so the test removes it.
  DeleteFileQuietly(reader.DataFile);
}

}  // namespace
}  // namespace tickwise::tcserver

#endif  // TICKWISE_TCSERVER_PATH
