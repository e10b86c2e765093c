/*
 * Tests the CSI reader: the helpers that read a title and a price-format code from a master
 * record, price scaling by that code, probing a data file's master entry, and full loads through
 * the ReaderTest fixture. Each test writes a QMASTER file built from CsiSecurity values, plus
 * F<n>.DTA data files, into a temporary folder. It then loads a file by name and checks Format,
 * Title, Count, the converted records and that no temporary file is left behind. The number in a
 * data file's name picks the master entry at that position, so F002.DTA belongs to the second
 * security listed. Header counts, truncation, bad dates and missing files are fed in to pin down
 * how much data survives and which message is shown.
 */
#include "core/data/csi_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "support/binary_fixtures.h"
#include "support/fixtures.h"
#include "support/reader_fixture.h"

namespace tickwise {
namespace {

using samples::CsiDataFile;
using samples::CsiDataRecord;
using samples::CsiHeaderRecord;
using samples::CsiMasterFile;
using samples::CsiMasterRecord;
using samples::CsiSecurity;
using testing::Bar;
using testing::Bytes;
using testing::Cut;
using testing::Join;
using testing::TempDir;
using testing::WriteBinary;

// Probe on its own, to see the format the master file gives before Convert replaces it.
class ProbingCsiReader : public TCsiFileReader {
 public:
  using TCsiFileReader::Probe;
  using TCsiFileReader::TCsiFileReader;
};

// Builds a stock entry; price_format is the text code written into the record, and the default "2"
// means two decimals (12345 is read as 123.45).
CsiSecurity Stock(const std::string& symbol, const std::string& price_format = "2") {
  CsiSecurity s;
  s.symbol = symbol;
  s.price_format = price_format;
  return s;
}

// Builds a commodity entry; month and year stay text as stored, so tests can pass months like "13"
// or "x". The default "-3" is a binary-fraction code in 32nds: 12316 reads as 123 + 16/32 = 123.5.
CsiSecurity Commodity(const std::string& symbol, const std::string& month, const std::string& year,
                      const std::string& price_format = "-3") {
  CsiSecurity s;
  s.commodity = true;
  s.symbol = symbol;
  s.month = month;
  s.year = year;
  s.price_format = price_format;
  return s;
}

// CsiTitle and CsiPriceFormat take a master record as a string, not as bytes.
std::string AsText(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

class CsiReaderTest : public tickwise::testing::ReaderTest<TCsiFileReader> {
 protected:
  // Must be written before Load, because the reader takes the title and price format from the
  // master entry matching the data file's number.
  void Master(const std::vector<CsiSecurity>& securities) {
    WriteBinary(data_, "QMASTER", CsiMasterFile(securities));
  }
  // One record dated 4 Jan 2005 with these stored prices and extension bits set from them.
  Bytes OneRecord(const std::array<std::int64_t, 4>& ohlc, std::uint8_t type = 0) {
    // 1050104 is year 105 counted from 1900 (2005), month 01, day 04. Volume 70000 and open
    // interest 65537 are both above 65535, so they cannot be held in 16 bits alone.
    return CsiDataRecord(1050104, type, ohlc, 70000, 65537);
  }
};

// Month codes 1 to 12 become three-letter names after the symbol; 13, 0 and non-numeric "x" all
// fall back to Jan. Stock titles are the symbol padded to six characters, so "IBM" gives "IBM   ".
TEST(CsiTitle, CommoditiesAndStocks) {
  struct Case {
    CsiSecurity security;
    const char* title;
  };
  const Case cases[] = {
      {Commodity("CL", "3", "99"), "CL Mar99"},
      {Commodity("CL", "7", "05"), "CL Jly05"},
      {Commodity("US", "12", "17"), "US Dec17"},
      {Commodity("GC", "13", "04"), "GC Jan04"},
      {Commodity("GC", "0", "04"), "GC Jan04"},
      {Commodity("GC", "x", "04"), "GC Jan04"},
      {Stock("IBM"), "IBM   "},
      {Stock("ACMEXY"), "ACMEXY"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsiTitle(AsText(CsiMasterRecord(c.security))), c.title);
}

// The code is read as a signed integer; a non-numeric or empty code throws EConvertError instead
// of defaulting to 0.
TEST(CsiPriceFormat, LeftAlignedCodes) {
  EXPECT_EQ(CsiPriceFormat(AsText(CsiMasterRecord(Stock("A", "2")))), 2);
  EXPECT_EQ(CsiPriceFormat(AsText(CsiMasterRecord(Stock("A", "-3")))), -3);
  EXPECT_EQ(CsiPriceFormat(AsText(CsiMasterRecord(Stock("A", "0")))), 0);
  EXPECT_THROW(CsiPriceFormat(AsText(CsiMasterRecord(Stock("A", "x")))), EConvertError);
  EXPECT_THROW(CsiPriceFormat(AsText(CsiMasterRecord(Stock("A", "")))), EConvertError);
}

// A positive f counts decimal places (65636 at 1 gives 6563.6). A negative f takes the last digits
// as a numerator over 8, 16, 32 or 64 for -1 to -4: 12345 at -1 gives 1234 + 5/8, 1208 at -2 gives
// 12 + 8/16, 10063 at -4 gives 100 + 63/64. A negative stored value negates the whole price.
TEST(ScaleCsiPrice, DecimalAndBinaryFractions) {
  struct Case {
    std::int64_t stored;
    int f;
    long double price;
  };
  const Case cases[] = {
      {12345, 0, 12345},
      {12345, 2, 123.45L},
      {12345, -1, 1234 + 5 / 8.0L},
      {12316, -3, 123.5L},
      {-12316, -3, -123.5L},
      {1208, -2, 12.5L},
      {10063, -4, 100 + 63 / 64.0L},
      {65636, 1, 6563.6L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " at " + std::to_string(c.f));
    // Comparing at float precision keeps values like 123.45, which long double holds only
    // approximately, from failing on the last bits.
    EXPECT_EQ(static_cast<float>(ScaleCsiPrice(c.stored, c.f)), static_cast<float>(c.price));
  }
}

// The stock maps to dfOHLCV and the commodity to dfOHLCVI. Unlisted and unreadable entries still
// give their title but no format, and F005 (past the list) and F000 give neither.
TEST_F(CsiReaderTest, ProbeReadsTheMasterRecordAtTheFilesPosition) {
  CsiSecurity unlisted = Stock("GONE");
  unlisted.unlisted = true;
  CsiSecurity unreadable = Stock("LOCKED");
  // The entry is named unreadable, and the readable flag set to 'Y' is what the case expects to
  // probe as dfNone.
  unreadable.readable = 'Y';
  Master({Stock("IBM"), Commodity("CL", "3", "99"), unlisted, unreadable});
  struct Case {
    const char* name;
    DataFormat format;
    const char* title;
  };
  const Case cases[] = {{"F001.DTA", dfOHLCV, "IBM"}, {"F002.DTA", dfOHLCVI, "CL Mar99"},
                        {"F003.DTA", dfNone, "GONE"}, {"F004.DTA", dfNone, "LOCKED"},
                        {"F005.DTA", dfNone, ""},     {"F000.DTA", dfNone, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, so Format and Title from one file cannot carry into the next.
    ProbingCsiReader r(temp_names_, messages_);
    r.FileName = data_.File(c.name);
    r.Probe();
    EXPECT_EQ(r.Format, c.format);
    EXPECT_EQ(r.Title, c.title);
  }
}

// Probe gives dfOHLCVI for a commodity, yet the loaded result reports dfOHLCV; open interest is
// still carried into the records. With code -3, 121.03125 is 121 + 1/32.
TEST_F(CsiReaderTest, ACommodityConvertsToOhlcvWithFractionalPrices) {
  Master({Stock("IBM"), Commodity("US", "3", "17", "-3")});
  PriceRec bar = Bar(2005, 1, 4, 120.5f, 121.03125f, 119.96875f, 120.25f, 1500);
  bar.OpenInt = 900;
  WriteBinary(data_, "F002.DTA", CsiDataFile({bar}, -3));
  auto& r = Load("F002.DTA");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Format, dfOHLCV);
  EXPECT_EQ(r.Title, "US Mar17");
  EXPECT_EQ(r.PriceFormat, -3);
  const auto recs = Records();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].Date, EncodeDate(2005, 1, 4));
  EXPECT_EQ(recs[0].Open, 120.5f);
  EXPECT_EQ(recs[0].High, 121.03125f);
  EXPECT_EQ(recs[0].Low, 119.96875f);
  EXPECT_EQ(recs[0].Close, 120.25f);
  EXPECT_EQ(recs[0].Volume, 1500.0f);
  EXPECT_EQ(recs[0].OpenInt, 900.0f);
}

// Stored values 65636 and -65636 need more than 16 bits and a sign; all four come back whole, so
// the extension bits restore both.
TEST_F(CsiReaderTest, ExtensionBitsGiveBit16AndSign) {
  Master({Stock("X", "0")});
  WriteBinary(data_, "F001.DTA", Join({CsiHeaderRecord(2), OneRecord({100, 65636, -100, -65636})}));
  auto& r = Load("F001.DTA");
  ASSERT_TRUE(r.Succeeded());
  const auto recs = Records();
  EXPECT_EQ(recs[0].Open, 100.0f);
  EXPECT_EQ(recs[0].High, 65636.0f);
  EXPECT_EQ(recs[0].Low, -100.0f);
  EXPECT_EQ(recs[0].Close, -65636.0f);
  EXPECT_EQ(recs[0].Volume, 70000.0f);
  EXPECT_EQ(recs[0].OpenInt, 65537.0f);
}

// Header 4 declares three data records; the type-9 one is dropped, leaving Count 2, and the second
// kept record is the third one written.
TEST_F(CsiReaderTest, RecordsOfType9AreSkipped) {
  Master({Stock("X", "0")});
  WriteBinary(data_, "F001.DTA",
              Join({CsiHeaderRecord(4), OneRecord({1, 2, 3, 4}), OneRecord({5, 6, 7, 8}, 9),
                    OneRecord({9, 10, 11, 12})}));
  auto& r = Load("F001.DTA");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Count, 2);
  EXPECT_EQ(Records()[1].Open, 9.0f);
}

// Dates are numbers of the form YYYMMDD with the year counted from 1900: 991231 is 1999, 1991231
// is 2099 and 50104 is 1905.
TEST_F(CsiReaderTest, YearsCountFrom1900) {
  Master({Stock("X", "0")});
  for (auto [number, date] : {std::pair{991231.0, CivilDate{1999, 12, 31}},
                              {1050104.0, CivilDate{2005, 1, 4}},
                              {1991231.0, CivilDate{2099, 12, 31}},
                              {50104.0, CivilDate{1905, 1, 4}}}) {
    SCOPED_TRACE(number);
    WriteBinary(data_, "F001.DTA",
                Join({CsiHeaderRecord(2), CsiDataRecord(number, 0, {1, 1, 1, 1}, 0, 0)}));
    ASSERT_TRUE(Load("F001.DTA").Succeeded());
    EXPECT_EQ(DecodeDate(Records()[0].Date), date);
  }
}

// The header value counts the header record too, so 4 means three data records. The count used is
// that value minus one, capped by the whole 32-byte records actually present: 3 with three records
// gives 2, and 2^31 still gives 3.
TEST_F(CsiReaderTest, TheHeaderCountIsTrustedOnlyAsFarAsTheFileGoes) {
  Master({Stock("X", "0")});
  const Bytes three =
      Join({OneRecord({1, 1, 1, 1}), OneRecord({2, 2, 2, 2}), OneRecord({3, 3, 3, 3})});
  struct Case {
    const char* what;
    Bytes file;
    int count;
  };
  const Case cases[] = {
      {"exact", Join({CsiHeaderRecord(4), three}), 3},
      {"2^31", Join({CsiHeaderRecord(2147483648.0), three}), 3},
      {"largest MBF",
       Join({Cut(CsiHeaderRecord(0), 4), Bytes{0xFF, 0xFF, 0x7F, 0xFF}, Bytes(24, 0), three}), 3},
      {"fewer than there are", Join({CsiHeaderRecord(3), three}), 2},
      {"one", Join({CsiHeaderRecord(1), three}), 0},
      {"zero", Join({CsiHeaderRecord(0), three}), 0},
      {"negative", Join({CsiHeaderRecord(-5), three}), 0},
      {"truncated last record", Cut(Join({CsiHeaderRecord(4), three}), 127), 2},
      {"header only", CsiHeaderRecord(4), 0},
      {"empty", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBinary(data_, "F001.DTA", c.file);
    auto& r = Load("F001.DTA");
    EXPECT_EQ(r.Count, c.count);
    // A load succeeds only when at least one record was converted.
    EXPECT_EQ(r.Succeeded(), c.count > 0);
    // Failed loads, not just successful ones, must leave no temporary file.
    ExpectNoLeftovers();
  }
}

// Any invalid date fails the whole load with kInvalidDate, even after a good record; 1051341 has
// month 13. Format keeps the probed dfOHLCV.
TEST_F(CsiReaderTest, ConversionErrorsAreShownAndLeaveNoFile) {
  Master({Stock("X", "0"), Stock("Y", "?")});
  for (double bad : {0.0, 99999999.0, 1051341.0, 1e30}) {
    SCOPED_TRACE(bad);
    WriteBinary(data_, "F001.DTA",
                Join({CsiHeaderRecord(3), OneRecord({1, 1, 1, 1}),
                      CsiDataRecord(bad, 0, {1, 1, 1, 1}, 0, 0)}));
    Load("F001.DTA");
    ExpectFailedSaying(texts::kInvalidDate);
    EXPECT_EQ(reader_->Format, dfOHLCV);
    ExpectNoLeftovers();
  }
  WriteBinary(data_, "F002.DTA", Join({CsiHeaderRecord(2), OneRecord({1, 1, 1, 1})}));
  Load("F002.DTA");
  // The message quotes the raw master field, padding included, which is why a trailing space
  // follows the "?".
  ExpectFailedSaying("'? ' is not a valid integer value");  // price-format code "?"
  ExpectNoLeftovers();
}

// A missing QMASTER reports not found with its quoted path, a data file that is a folder reports
// kIsAFolder, and a name without a number is quoted in the message.
TEST_F(CsiReaderTest, MissingFilesAndFoldersAreShown) {
  Load("F001.DTA");  // empty folder: no QMASTER
  ExpectFailedSaying(std::string(texts::kFileNotFound) + "\"" + data_.File("QMASTER") + "\"");
  Master({Stock("X", "0")});
  std::filesystem::create_directory(data_.File("F001.DTA"));
  Load("F001.DTA");
  ExpectFailedSaying(texts::kIsAFolder);
  ExpectNoLeftovers();
  Load("DATA.DTA");
  ExpectFailedSaying("'DATA'");
}

// Reading the master stops at a "9999" record or after 120 entries, whichever comes first. The 125
// entries written have no end record, so S121 to S125 are dropped, and F121.DTA then probes as
// dfNone though the file exists.
TEST_F(CsiReaderTest, TheListEndsAt9999OrAfter120Securities) {
  std::vector<CsiSecurity> many;
  for (int i = 1; i <= 125; ++i)
    many.push_back(Stock(std::string("S").append(std::to_string(i)), "0"));
  WriteBinary(data_, "QMASTER", Join({CsiMasterFile({}), Bytes()}));  // "9999" first: no entries
  std::vector<std::string> names, paths;
  AppendCsiSecurities(data_.File("QMASTER"), names, paths);
  EXPECT_TRUE(names.empty());

  Bytes master;
  for (const auto& s : many) {
    const Bytes r = CsiMasterRecord(s);
    master.insert(master.end(), r.begin(), r.end());
  }
  WriteBinary(data_, "QMASTER", master);
  AppendCsiSecurities(data_.File("QMASTER"), names, paths);
  ASSERT_EQ(names.size(), 120u);
  EXPECT_EQ(names.back(), "S120");
  EXPECT_EQ(paths.back(), data_.File("F120.DTA"));
  const Bytes data = Join({CsiHeaderRecord(2), OneRecord({1, 1, 1, 1})});
  WriteBinary(data_, "F120.DTA", data);
  WriteBinary(data_, "F121.DTA", data);
  EXPECT_TRUE(Load("F120.DTA").Succeeded());
  auto& r = Load("F121.DTA");
  EXPECT_EQ(r.Format, dfNone);
  EXPECT_FALSE(r.Succeeded());
}

// An unlisted entry is left out of the list but still takes a position, so CL, written third,
// pairs with F003. A file that already exists under a lower-case name is listed by that name, and
// the others get the upper-case default.
TEST_F(CsiReaderTest, TheSecurityListSkipsUnlistedAndKeepsPositions) {
  CsiSecurity unlisted = Stock("GONE");
  unlisted.unlisted = true;
  WriteBinary(data_, "qmaster",
              CsiMasterFile({Stock("IBM"), unlisted, Commodity("CL", "3", "99")}));
  WriteBinary(data_, "f003.dta", Join({CsiHeaderRecord(2), OneRecord({1, 1, 1, 1})}));
  std::vector<std::string> names, paths;
  AppendCsiSecurities(data_.File("qmaster"), names, paths);
  EXPECT_EQ(names, (std::vector<std::string>{"IBM", "CL Mar99"}));
  EXPECT_EQ(paths, (std::vector<std::string>{data_.File("F001.DTA"), data_.File("f003.dta")}));
  // Names resolve without regard to case, and the number comes from a lower-case name too.
  auto& r = Load("F003.DTA");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Title, "CL Mar99");
  EXPECT_TRUE(Load("f003.dta").Succeeded());
}

}  // namespace
}  // namespace tickwise
