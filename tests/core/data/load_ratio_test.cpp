/*
 * Tests TAsciiFileReader::LoadRatio, which reads two CSV files of date,close lines and builds one
 * series of A's close divided by B's close on each date found in both. Ratio writes the two
 * inputs, runs the load on a new reader and returns the resulting records, or nothing when the
 * load failed. The tests check title "A : B", format, count, and the temporary folder: a success
 * leaves exactly one file there and a failure leaves none. The file ends with the naming and
 * clean-up rules of TempNameService.
 */
#include <gtest/gtest.h>

#include "core/common/day_number.h"
#include "core/data/ascii_reader.h"
#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

class LoadRatioTest : public ::testing::Test {
 protected:
  // Records are read only after a success, because a failed load leaves DataFile empty.
  std::vector<PriceRec> Ratio(const std::string& a, const std::string& b) {
    reader_ = std::make_unique<TAsciiFileReader>(temp_names_, messages_);
    reader_->LoadRatio(data_.Write("A.csv", a), data_.Write("B.csv", b));
    if (!reader_->Succeeded()) return {};
    return ReadAllRecords(reader_->DataFile);
  }
  TempDir home_, data_;
  TempNameService temp_names_{home_.path()};
  RecordingMessageSink messages_;
  std::unique_ptr<TAsciiFileReader> reader_;
};

// The common dates give 10/2 = 5 on the 4th and 30/3 = 10 on the 6th.
TEST_F(LoadRatioTest, PairsEqualDatesWhenDaysAreMissing) {
  // B lacks the 5th, A lacks the 7th: only the 4th and the 6th are common.
  auto recs =
      Ratio("20050104,10\n20050105,20\n20050106,30\n", "20050104,2\n20050106,3\n20050107,4\n");
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].Date, EncodeDate(2005, 1, 4));
  EXPECT_FLOAT_EQ(recs[0].Close, 5.0f);
  EXPECT_EQ(recs[1].Date, EncodeDate(2005, 1, 6));
  EXPECT_FLOAT_EQ(recs[1].Close, 10.0f);
  EXPECT_EQ(reader_->Format, 1);
  EXPECT_EQ(reader_->Title, "A : B");
  EXPECT_EQ(reader_->Count, 2);
  EXPECT_EQ(home_.Names().size(), 1u);  // the two single-series files are gone
}

TEST_F(LoadRatioTest, DifferentLengthsSameDates) {
  auto recs = Ratio("20050103,1\n20050104,2\n20050105,3\n20050106,4\n", "20050105,1\n20050106,2\n");
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs.back().Date, EncodeDate(2005, 1, 6));
  EXPECT_FLOAT_EQ(recs.back().Close, 2.0f);
}

// With no common date the count is 0, but the title is still set.
TEST_F(LoadRatioTest, NoCommonDateIsEmpty) {
  EXPECT_TRUE(Ratio("20050103,1\n", "20050104,1\n").empty());
  EXPECT_EQ(reader_->Count, 0);
  EXPECT_EQ(reader_->Title, "A : B");
  EXPECT_TRUE(home_.Names().empty());
}

// A zero close in B on a shared date fails the whole load, not just that day.
TEST_F(LoadRatioTest, ZeroCloseFailsTheLoad) {
  EXPECT_TRUE(Ratio("20050103,1\n20050104,1\n", "20050103,1\n20050104,0\n").empty());
  EXPECT_EQ(reader_->Count, 0);
  EXPECT_TRUE(reader_->DataFile.empty());
  EXPECT_TRUE(home_.Names().empty());
}

// A quotient beyond a single would be stored as infinity: it fails the load like a zero close.
TEST_F(LoadRatioTest, AQuotientBeyondASingleFailsTheLoad) {
  // 3e38 / 0.001 is 3e41, past the float maximum of about 3.4e38.
  EXPECT_TRUE(Ratio("20050103,1\n20050104,3e38\n", "20050103,1\n20050104,0.001\n").empty());
  EXPECT_EQ(reader_->Count, 0);
  EXPECT_TRUE(reader_->DataFile.empty());
  EXPECT_TRUE(home_.Names().empty());
}

// An empty file name returns without loading; text with no parsable line fails the load too.
TEST_F(LoadRatioTest, EmptyNameOrUnreadableSourceFails) {
  TAsciiFileReader r(temp_names_, messages_);
  r.LoadRatio("", "x");
  EXPECT_EQ(r.Count, 0);
  EXPECT_TRUE(Ratio("20050103,1\n", "no data here\n").empty());
  EXPECT_TRUE(home_.Names().empty());
}

// Names are "~TEM" plus the counter in upper-case hex of at least four digits: 76 is 0x4C, giving
// "004C", while 0x12345 needs five. On a new service the first name is the one for 76.
TEST(TempNames, CounterAndForm) {
  TempDir home;
  TempNameService names(home.path());
  EXPECT_EQ(TempNameService::TempFileName(76), "~TEM004C.TMP");
  EXPECT_EQ(TempNameService::TempFileName(0x12345), "~TEM12345.TMP");
  home.Write("~TEM004C.TMP", "old");
  EXPECT_EQ(names.MakeTempName(), home.File("~TEM004C.TMP"));
  EXPECT_TRUE(home.Names().empty());  // an existing file of the new name is deleted
}

}  // namespace
}  // namespace tickwise
