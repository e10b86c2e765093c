/*
 * Tests the MetaStock reader, which finds a data file's number in the MASTER file to get the title
 * and record length, then converts the F<n>.DAT records. Entries are written as file number,
 * record length, name and symbol, and only lengths 20 and 28 are read. Through the ReaderTest
 * fixture each test loads by name and checks Format, Title, Count, records and that no temporary
 * file is left. The cases cover how the last record refines the format, date numbering, a bad date
 * ending the data, truncated and extreme files, MBF limits, missing files, name case, duplicate
 * numbers and the security list.
 */
#include "core/data/metastock_reader.h"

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

using samples::MetaStockDataFile;
using samples::MetaStockDataRecord;
using samples::MetaStockMasterFile;
using samples::MetaStockSecurity;
using testing::Bar;
using testing::Bytes;
using testing::Cut;
using testing::Join;
using testing::TempDir;
using testing::WriteBinary;

// Bar with open interest added, for the 28-byte records that carry it.
PriceRec Full(int y, int m, int d, float o, float h, float l, float c, float v, float oi) {
  PriceRec r = Bar(y, m, d, o, h, l, c, v);
  r.OpenInt = oi;
  return r;
}

class MetaStockReaderTest : public tickwise::testing::ReaderTest<TMetaStockFileReader> {
 protected:
  void Master(const std::vector<MetaStockSecurity>& securities) {
    WriteBinary(data_, "MASTER", MetaStockMasterFile(securities));
  }
};

// The 20-byte file converts as dfHLCV and the 28-byte one as dfOHLCVI; each title is the master's
// name, not its symbol.
TEST_F(MetaStockReaderTest, FindsTheSecurityInTheMasterAndConvertsBothRecordLengths) {
  Master({{1, 20, "ACME CORP", "ACME"}, {2, 28, "CORN MAR05", "CH05"}});
  WriteBinary(data_, "F1.DAT",
              MetaStockDataFile({Bar(2005, 1, 3, 0, 10.5f, 9.75f, 10.25f, 1200),
                                 Bar(2005, 1, 4, 0, 11, 10, 10.5f, 900)},
                                20));
  WriteBinary(data_, "F2.DAT",
              MetaStockDataFile({Full(2005, 1, 3, 2.5f, 2.75f, 2.25f, 2.5f, 300, 40),
                                 Full(2005, 1, 4, 2.5f, 3, 2, 2.75f, 310, 41)},
                                28));
  auto& a = Load("F1.DAT");
  ASSERT_TRUE(a.Succeeded());
  EXPECT_EQ(a.Title, "ACME CORP");
  EXPECT_EQ(a.Format, dfHLCV);
  auto recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].Date, EncodeDate(2005, 1, 3));
  EXPECT_EQ(recs[0].High, 10.5f);
  EXPECT_EQ(recs[0].Low, 9.75f);
  EXPECT_EQ(recs[0].Close, 10.25f);
  EXPECT_EQ(recs[0].Volume, 1200.0f);
  ExpectNoLeftovers();

  auto& b = Load("F2.DAT");
  ASSERT_TRUE(b.Succeeded());
  EXPECT_EQ(b.Title, "CORN MAR05");
  EXPECT_EQ(b.Format, dfOHLCVI);
  recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].Date, EncodeDate(2005, 1, 4));
  EXPECT_EQ(recs[1].Open, 2.5f);
  EXPECT_EQ(recs[1].High, 3.0f);
  EXPECT_EQ(recs[1].Low, 2.0f);
  EXPECT_EQ(recs[1].Close, 2.75f);
  EXPECT_EQ(recs[1].Volume, 310.0f);
  EXPECT_EQ(recs[1].OpenInt, 41.0f);
}

// Length 24, length 0 and a file number missing from the master (F7) all give no format, no
// records and no data file.
TEST_F(MetaStockReaderTest, UnlistedOrUnsupportedRecordLengthsFail) {
  Master({{3, 24, "ODD LENGTH", "ODD"}, {4, 0, "ZERO LENGTH", "ZERO"}});
  const Bytes data = MetaStockDataFile({Bar(2005, 1, 3, 0, 1, 1, 1, 1)}, 20);
  for (const char* name : {"F3.DAT", "F4.DAT", "F7.DAT"}) {
    SCOPED_TRACE(name);
    WriteBinary(data_, name, data);
    auto& r = Load(name);
    EXPECT_EQ(r.Format, dfNone);
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.DataFile.empty());
    ExpectNoLeftovers();
  }
}

// For 20-byte records a last bar with high, low and close equal and volume below one gives
// dfClose; any volume of at least one keeps dfHLCV. For 28-byte records open interest 0 gives
// dfOHLCV and 1 gives dfOHLCVI.
TEST_F(MetaStockReaderTest, TheLastRecordRefinesTheFormat) {
  struct Case {
    const char* what;
    int length;
    PriceRec last;
    DataFormat format;
  };
  const Case cases[] = {
      {"close only", 20, Bar(2005, 1, 4, 0, 7, 7, 7, 0), dfClose},
      {"high equals low with volume", 20, Bar(2005, 1, 4, 0, 7, 7, 7, 5), dfHLCV},
      {"volume below one", 20, Bar(2005, 1, 4, 0, 7, 7, 7, 0.5f), dfClose},
      {"no open interest", 28, Full(2005, 1, 4, 1, 2, 1, 2, 10, 0), dfOHLCV},
      {"open interest 1", 28, Full(2005, 1, 4, 1, 2, 1, 2, 10, 1), dfOHLCVI},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Master({{1, c.length, "X", "X"}});
    // The first record would give the other answer: only the last one counts.
    const PriceRec first = Full(2005, 1, 3, 1, 3, 1, 2, 100, 50);
    WriteBinary(data_, "F1.DAT", MetaStockDataFile({first, c.last}, c.length));
    EXPECT_EQ(Load("F1.DAT").Format, c.format);
  }
}

// Seven-digit numbers count years from 1900 and eight-digit ones hold the full year. Two-digit
// years are split as the cases show: 05 and 08 fall in the 2000s, 09 and 99 in the 1900s.
TEST_F(MetaStockReaderTest, DateNumbersOfBothRecordLengths) {
  struct Case {
    int length;
    double number;
    CivilDate date;
  };
  const Case cases[] = {
      {20, 990104, {1999, 1, 4}},   {20, 50104, {2005, 1, 4}},   {20, 1050104, {2005, 1, 4}},
      {20, 20050104, {2005, 1, 4}}, {28, 1050104, {2005, 1, 4}}, {28, 990104, {1999, 1, 4}},
      {28, 80104, {2008, 1, 4}},    {20, 91231, {1909, 12, 31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    Master({{1, c.length, "X", "X"}});
    WriteBinary(data_, "F1.DAT",
                Join({Bytes(static_cast<std::size_t>(c.length), 0),
                      MetaStockDataRecord(Bar(2000, 1, 1, 1), c.length, c.number)}));
    auto& r = Load("F1.DAT");
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(DecodeDate(Records()[0].Date), c.date);
  }
}

// A date that cannot be decoded, including negative or huge numbers and month 13, stops reading.
// The two records before it are kept, and the valid record after it is never read.
TEST_F(MetaStockReaderTest, AnImpossibleDateEndsTheDataAndKeepsWhatCameBefore) {
  Master({{1, 20, "X", "X"}});
  const Bytes good = MetaStockDataFile(
      {Bar(2005, 1, 3, 0, 2, 1, 1.5f, 10), Bar(2005, 1, 4, 0, 2, 1, 1.5f, 10)}, 20);
  const PriceRec any = Bar(2005, 1, 5, 0, 9, 9, 9, 0);
  for (double bad : {0.0, 99999999.0, 1051341.0, -1050104.0, 1e30, -1e30}) {
    SCOPED_TRACE(bad);
    WriteBinary(data_, "F1.DAT",
                Join({good, MetaStockDataRecord(any, 20, bad),
                      MetaStockDataRecord(Bar(2005, 1, 6, 0, 2, 1, 1.5f, 10), 20, 1050106)}));
    auto& r = Load("F1.DAT");
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(r.Count, 2);
    // The last record read before the bad date decides the format, not the bad one.
    EXPECT_EQ(r.Format, dfHLCV);
    ExpectNoLeftovers();
  }
}

// With 20-byte records, cutting to 55 bytes leaves header, one record and 15 stray bytes, so one
// bar counts; a file of 7 bytes cannot even hold the header.
TEST_F(MetaStockReaderTest, HostileFilesGiveAClearResult) {
  Master({{1, 20, "X", "X"}});
  const Bytes two = MetaStockDataFile(
      {Bar(2005, 1, 3, 0, 2, 1, 1.5f, 10), Bar(2005, 1, 4, 0, 2, 1, 1.5f, 10)}, 20);
  struct Case {
    const char* what;
    Bytes data;
    int count;
  };
  // The header and first record are kept, then the second record's date field gets the four bytes
  // of the case below and its other fields are filled with 0xFF. That date ends the data, so the
  // count is 1.
  Bytes huge = Cut(two, 40);
  huge.insert(huge.end(), {0xFF, 0xFF, 0x7F, 0xFF});  // date of the largest MBF value
  huge.resize(60, 0xFF);
  const Case cases[] = {
      {"truncated last record", Cut(two, 55), 1},
      {"header only", Cut(two, 20), 0},
      {"empty", {}, 0},
      {"shorter than the header", Cut(two, 7), 0},
      {"largest MBF values", huge, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBinary(data_, "F1.DAT", c.data);
    auto& r = Load("F1.DAT");
    EXPECT_EQ(r.Count, c.count);
    EXPECT_EQ(r.Succeeded(), c.count > 0);
    ExpectNoLeftovers();
  }
}

// The fields after the date sit at byte offsets 4, 8, 12, 16, 20 and 24 in the order open, high,
// low, close, volume, open interest. The first loop fills open, low and volume, the second high,
// close and open interest, and the second pattern is expected to give the same magnitude negated.
TEST_F(MetaStockReaderTest, MbfHasNoNanOrInfinityAndItsLargestValuesFitASingle) {
  // Exponent byte 255 with every mantissa bit set is just below 2^127: finite, within a float.
  Master({{1, 28, "X", "X"}});
  Bytes record = samples::MetaStockDataRecord(Full(2005, 1, 4, 1, 1, 1, 1, 1, 1), 28, 1050104);
  for (std::size_t field = 4; field < 28; field += 8)
    std::copy_n(Bytes{0xFF, 0xFF, 0x7F, 0xFF}.begin(), 4, record.begin() + field);
  for (std::size_t field = 8; field < 28; field += 8)
    std::copy_n(Bytes{0xFF, 0xFF, 0xFF, 0xFF}.begin(), 4, record.begin() + field);
  WriteBinary(data_, "F1.DAT", Join({Bytes(28, 0), record}));
  ASSERT_TRUE(Load("F1.DAT").Succeeded());
  const PriceRec r = Records()[0];
  for (float v : {r.Open, r.Low, r.Volume}) EXPECT_EQ(v, 0x1.fffffep126f);
  for (float v : {r.High, r.Close, r.OpenInt}) EXPECT_EQ(v, -0x1.fffffep126f);
}

// Each failure names the file involved: the missing MASTER by its quoted path, the data folder by
// its path followed by kIsAFolder.
TEST_F(MetaStockReaderTest, MissingOrUnreadableFilesAreShown) {
  // No master file (an empty folder).
  Load("F1.DAT");
  ExpectFailedSaying(std::string(texts::kFileNotFound) + "\"" + data_.File("MASTER") + "\"");
  ExpectNoLeftovers();
  // A data file that is a folder.
  Master({{1, 20, "X", "X"}});
  std::filesystem::create_directory(data_.File("F1.DAT"));
  Load("F1.DAT");
  ExpectFailedSaying("\"" + data_.File("F1.DAT") + "\"" + std::string(texts::kIsAFolder));
  ExpectNoLeftovers();
  // A master file that is a folder.
  std::filesystem::remove(data_.File("MASTER"));
  std::filesystem::create_directory(data_.File("MASTER"));
  Load("F1.DAT");
  ExpectFailedSaying(texts::kIsAFolder);
  ExpectNoLeftovers();
}

// The first load checks the full message; the loop then checks that names with no number, trailing
// text, a space or a number too large to read all give kNotADataFileName.
TEST_F(MetaStockReaderTest, AFileNameWithoutNumberIsAConversionError) {
  Master({{1, 20, "X", "X"}});
  Load("DATA.DAT");
  ExpectFailedSaying("'DATA' is not a data file name of the form F + number");
  for (const char* name : {"DATA.DAT", "F.DAT", "F1X.DAT", "F 1.DAT", "F99999999999.DAT"}) {
    SCOPED_TRACE(name);
    Load(name);
    ExpectFailedSaying(texts::kNotADataFileName);
    ExpectNoLeftovers();
  }
}

// Both the master and the data file exist only under mixed or lower-case names, and upper-case
// lookups still find them.
TEST_F(MetaStockReaderTest, NamesAreFoundWithoutRegardToCase) {
  WriteBinary(data_, "Master", MetaStockMasterFile({{12, 20, "LOWER CASE", "LC"}}));
  WriteBinary(data_, "f12.dat", MetaStockDataFile({Bar(2005, 1, 3, 0, 2, 1, 1.5f, 10)}, 20));
  for (const char* name : {"F12.DAT", "f12.dat", "F12.dat"}) {
    SCOPED_TRACE(name);
    auto& r = Load(name);
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(r.Title, "LOWER CASE");
  }
}

// The second entry for file 5 says 28 bytes; the result's title and dfHLCV show the first entry's
// 20-byte length was used.
TEST_F(MetaStockReaderTest, AFileNumberListedTwiceUsesTheFirstEntry) {
  Master({{5, 20, "FIRST", "A"}, {5, 28, "SECOND", "B"}});
  WriteBinary(data_, "F5.DAT", MetaStockDataFile({Bar(2005, 1, 3, 0, 2, 1, 1.5f, 10)}, 20));
  auto& r = Load("F5.DAT");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Title, "FIRST");
  EXPECT_EQ(r.Format, dfHLCV);
}

// File number 0 is skipped, and a repeated number keeps only its first entry. Entries are appended
// after what the vectors already hold. An existing lower-case f2.dat is listed by that name, while
// F1 and F255 get the upper-case default though no such file exists.
TEST_F(MetaStockReaderTest, TheSecurityListPairsNamesWithDataFiles) {
  Master({{1, 20, "ACME CORP", "ACME"},
          {0, 20, "EMPTY SLOT", ""},
          {2, 28, "CORN", "C"},
          {1, 20, "AGAIN", "A"},
          {255, 20, "LAST", "L"}});
  WriteBinary(data_, "f2.dat", {});
  std::vector<std::string> names = {"kept"}, paths = {"kept"};
  AppendMetaStockSecurities(data_.File("MASTER"), names, paths);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "ACME CORP", "CORN", "LAST"}));
  EXPECT_EQ(paths, (std::vector<std::string>{"kept", data_.File("F1.DAT"), data_.File("f2.dat"),
                                             data_.File("F255.DAT")}));
  // A master file that ends inside a record lists only the whole ones.
  WriteBinary(data_, "MASTER", Cut(MetaStockMasterFile({{1, 20, "A", ""}, {2, 20, "B", ""}}), 130));
  // A master cut inside its second record yields only the whole first one; a missing master throws
  // EInOutError instead of returning an empty list.
  EXPECT_EQ(ReadMetaStockMaster(data_.File("MASTER")).size(), 1u);
  EXPECT_THROW(ReadMetaStockMaster(data_.File("NONE")), EInOutError);
}

}  // namespace
}  // namespace tickwise
