/*
 * Tests the reader of TC2000 symbol files. Each test writes bytes into the fixture's data folder,
 * as a 48-byte header block followed by records built by the sample helpers, and then loads that
 * file by name through the shared reader fixture. The tests cover how each field is mapped, how
 * the first data record sets the data format, the date-number forms that are accepted, failed
 * loads that leave no temporary files, a truncated last record and file-name lookup that ignores
 * case.
 */
#include "core/data/tc2000_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/day_number.h"
#include "core/data/data_file.h"
#include "support/binary_fixtures.h"
#include "support/fixtures.h"
#include "support/reader_fixture.h"

namespace tickwise {
namespace {

using samples::Tc2000File;
using samples::Tc2000Record;
using testing::Bar;
using testing::Bytes;
using testing::Cut;
using testing::Join;
using testing::TempDir;
using testing::WriteBinary;

// The block placed before the first data record in every file built here; loads succeed with it
// all zero, so these tests do not depend on its content.
const Bytes kHeaders(48, 0);

class Tc2000ReaderTest : public tickwise::testing::ReaderTest<TTc2000FileReader> {
 protected:
  using ReaderTest::Load;
  // Writes the bytes to SYM.NDX and loads that name, so every test that uses this overload expects
  // the title "SYM". The using-declaration above keeps the by-name Load visible beside it.
  TTc2000FileReader& Load(const Bytes& content) {
    WriteBinary(data_, "SYM.NDX", content);
    return Load("SYM.NDX");
  }
};

TEST_F(Tc2000ReaderTest, ConvertsEveryFieldAndTakesTheTitleFromTheName) {
  // Tc2000Record takes date, high, low, close, volume and open in that order, as the checks on the
  // second record show; 1050104 decodes to 2005-01-04.
  auto& r = Load(Join({kHeaders, Tc2000Record(1050103, 11, 9.5, 10, 12000, 9.75),
                       Tc2000Record(1050104, 12, 10, 11.5, 13000, 10.25)}));
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Title, "SYM");
  EXPECT_EQ(r.Format, dfOHLCV);
  EXPECT_EQ(r.Count, 2);
  const auto recs = Records();
  EXPECT_EQ(recs[1].Date, EncodeDate(2005, 1, 4));
  EXPECT_EQ(recs[1].Open, 10.25f);
  EXPECT_EQ(recs[1].High, 12.0f);
  EXPECT_EQ(recs[1].Low, 10.0f);
  EXPECT_EQ(recs[1].Close, 11.5f);
  EXPECT_EQ(recs[1].Volume, 13000.0f);
}

TEST_F(Tc2000ReaderTest, TheFirstDataRecordDecidesTheFormat) {
  struct Case {
    const char* what;
    Bytes first;
    DataFormat format;
  };
  // Equal high, low and close give dfClose whatever the volume. Otherwise a volume of exactly 1
  // gives dfHLC, and any other volume, including 0 and 1.5, gives dfOHLCV.
  const Case cases[] = {
      {"high = low = close", Tc2000Record(1050103, 10, 10, 10, 500, 0), dfClose},
      {"volume exactly 1", Tc2000Record(1050103, 11, 9, 10, 1, 0), dfHLC},
      {"volume 0", Tc2000Record(1050103, 11, 9, 10, 0, 0), dfOHLCV},
      {"volume 1.5", Tc2000Record(1050103, 11, 9, 10, 1.5, 0), dfOHLCV},
      {"high = low only", Tc2000Record(1050103, 10, 10, 9, 1, 0), dfHLC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A later record that differs does not change the answer.
    auto& r = Load(Join({kHeaders, c.first, Tc2000Record(1050104, 12, 8, 11, 900, 9)}));
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(r.Format, c.format);
  }
}

// The cases show that a two-digit year of 08 becomes 2008 while 09 becomes 1909, and that a
// leading 1 before the year, as in 1050104, puts it in the 2000s.
TEST_F(Tc2000ReaderTest, DateNumbersOfEveryForm) {
  struct Case {
    double number;
    CivilDate date;
  };
  // 20001231 itself needs 25 bits and has no exact MBF single; the nearest one is 20001232.
  const Case cases[] = {{991231, {1999, 12, 31}},   {1001231, {2000, 12, 31}},
                        {81231, {2008, 12, 31}},    {91231, {1909, 12, 31}},
                        {20001230, {2000, 12, 30}}, {1050104, {2005, 1, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_TRUE(Load(Join({kHeaders, Tc2000Record(c.number, 2, 1, 1.5, 7, 1)})).Succeeded());
    EXPECT_EQ(DecodeDate(Records()[0].Date), c.date);
  }
}

TEST_F(Tc2000ReaderTest, BadFilesFailTheLoadWithoutLeftovers) {
  const Bytes good = Tc2000Record(1050103, 11, 9, 10, 100, 9.5);
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"headers only", kHeaders},
      {"empty", {}},
      {"first data record cut short", Join({kHeaders, Cut(good, 23)})},
      {"impossible date later", Join({kHeaders, good, Tc2000Record(1051341, 1, 1, 1, 1, 1)})},
      {"date 0", Join({kHeaders, good, Tc2000Record(0, 1, 1, 1, 1, 1)})},
      {"date 99999999", Join({kHeaders, good, Tc2000Record(99999999, 1, 1, 1, 1, 1)})},
      {"largest MBF date", Join({kHeaders, Bytes{0xFF, 0xFF, 0x7F, 0xFF}, Cut(good, 20)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed load must report a Count of 0 and delete any data file it had started, so the
    // fixture's home folder stays empty.
    auto& r = Load(c.file);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Count, 0);
    ExpectNoLeftovers();
  }
  // Missing files and folders are not symbol files: the probe fails, nothing is thrown.
  EXPECT_EQ(Load("NONE.NDX").Format, dfNone);
  std::filesystem::create_directory(data_.File("DIR.NDX"));
  EXPECT_EQ(Load("DIR.NDX").Format, dfNone);
  ExpectNoLeftovers();
}

TEST_F(Tc2000ReaderTest, ATruncatedLastRecordIsLeftOut) {
  const Bytes file = Tc2000File(
      {Bar(2005, 1, 3, 1, 2, 0.5f, 1.5f, 10), Bar(2005, 1, 4, 1, 2, 0.5f, 1.5f, 10)}, dfOHLCV);
  // Dropping the final byte leaves the second record incomplete; the reader keeps the whole first
  // record and succeeds rather than failing the load.
  auto& r = Load(Cut(file, file.size() - 1));
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Count, 1);
}

TEST_F(Tc2000ReaderTest, TheNameIsFoundWithoutRegardToCase) {
  WriteBinary(data_, "ibm.ndx", Join({kHeaders, Tc2000Record(1050103, 11, 9, 10, 100, 9.5)}));
  // The file on disk is lower case but is found under the upper-case name, and the title comes
  // from the requested name.
  auto& r = Load("IBM.NDX");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Title, "IBM");
}

}  // namespace
}  // namespace tickwise
