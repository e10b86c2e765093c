#include "core/chartwin/convert_interval.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/safe_file.h"
#include "core/data/data_file.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::Bar;
using testing::TempDir;

// Trading days from `first` (a day number) on, Monday to Friday, `count` of them; the close is
// the index + 1, high close + 1, low close - 1, open close - 0.5, volume 100.
std::vector<PriceRec> Weekdays(double first, int count) {
  std::vector<PriceRec> out;
  for (double d = first; static_cast<int>(out.size()) < count; ++d) {
    const int dow = DayOfWeek(d);
    if (dow == 1 || dow == 7) continue;
    const float c = static_cast<float>(out.size() + 1);
    PriceRec r;
    r.Date = d;
    r.Open = c - 0.5f;
    r.High = c + 1;
    r.Low = c - 1;
    r.Close = c;
    r.Volume = 100;
    r.OpenInt = c * 10;
    r.TcBop = c;
    r.TcMs = 1;
    out.push_back(r);
  }
  return out;
}

class ConvertIntervalTest : public ::testing::Test {
 protected:
  std::vector<PriceRec> Convert(const std::vector<PriceRec>& daily, Interval interval) {
    const std::string in = home_.File("daily.dat");
    WriteAllRecords(in, daily);
    const std::string out = ConvertInterval(in, interval, names_);
    EXPECT_EQ(out, home_.File("~TEM004C.TMP"));
    return ReadAllRecords(out);
  }
  TempDir home_;
  TempNameService names_{home_.path()};
};

TEST_F(ConvertIntervalTest, WeeklyBarsAreDatedFridayAndMergeTheirDays) {
  // Monday 3 Jan 2005 .. Friday 14 Jan 2005: two full weeks.
  const auto bars = Convert(Weekdays(EncodeDate(2005, 1, 3), 10), Interval::Weekly);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].Date, EncodeDate(2005, 1, 7));
  EXPECT_EQ(bars[1].Date, EncodeDate(2005, 1, 14));
  EXPECT_FLOAT_EQ(bars[0].Open, 0.5f);      // first day's open
  EXPECT_FLOAT_EQ(bars[0].High, 6.0f);      // highest high
  EXPECT_FLOAT_EQ(bars[0].Low, 0.0f);       // lowest low
  EXPECT_FLOAT_EQ(bars[0].Close, 5.0f);     // newest close
  EXPECT_FLOAT_EQ(bars[0].Volume, 500.0f);  // summed
  EXPECT_FLOAT_EQ(bars[0].OpenInt, 10.0f);  // first day's
  EXPECT_FLOAT_EQ(bars[0].TcBop, 5.0f);     // newest
  EXPECT_FLOAT_EQ(bars[0].TcMs, 5.0f);      // summed
  EXPECT_FLOAT_EQ(bars[1].Open, 5.5f);
}

TEST_F(ConvertIntervalTest, AnUnfinishedLastWeekIsLeftOut) {
  // Two full weeks and Monday..Thursday of the third.
  const auto bars = Convert(Weekdays(EncodeDate(2005, 1, 3), 14), Interval::Weekly);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars.back().Date, EncodeDate(2005, 1, 14));
}

TEST_F(ConvertIntervalTest, AWeekdayNotLaterThanThePreviousStartsANewBar) {
  // Wednesday, Wednesday (the next week), Friday.
  const auto bars =
      Convert({Bar(2005, 1, 5, 1), Bar(2005, 1, 12, 2), Bar(2005, 1, 14, 3)}, Interval::Weekly);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].Date, EncodeDate(2005, 1, 5));
  EXPECT_EQ(bars[1].Date, EncodeDate(2005, 1, 14));
  EXPECT_FLOAT_EQ(bars[1].Close, 3.0f);
}

TEST_F(ConvertIntervalTest, AWeekWithoutTradingSeparatesTheWeeksAroundIt) {
  // Monday 3 Jan, then Wednesday 19 Jan and Friday 21 Jan: weekdays rise, but two weeks apart.
  const auto bars =
      Convert({Bar(2005, 1, 3, 1), Bar(2005, 1, 19, 2), Bar(2005, 1, 21, 3)}, Interval::Weekly);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].Date, EncodeDate(2005, 1, 3));
  EXPECT_EQ(bars[1].Date, EncodeDate(2005, 1, 21));
}

TEST_F(ConvertIntervalTest, MonthlyBarsNeverHoldTheLastMonth) {
  // 3 Jan 2005 .. 31 Mar 2005 on weekdays: January and February are written, March is not.
  const auto daily = Weekdays(EncodeDate(2005, 1, 3), 64);
  ASSERT_EQ(DecodeDate(daily.back().Date), (CivilDate{2005, 3, 31}));
  const auto bars = Convert(daily, Interval::Monthly);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].Date, EncodeDate(2005, 1, 31));
  EXPECT_EQ(bars[1].Date, EncodeDate(2005, 2, 28));
  EXPECT_FLOAT_EQ(bars[0].Volume, 2100.0f);  // 21 trading days
}

TEST_F(ConvertIntervalTest, TheSameMonthOfAnotherYearIsANewMonth) {
  const auto bars =
      Convert({Bar(2005, 1, 3, 1), Bar(2006, 1, 3, 2), Bar(2006, 2, 1, 3)}, Interval::Monthly);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_FLOAT_EQ(bars[0].Close, 1.0f);
  EXPECT_FLOAT_EQ(bars[1].Close, 2.0f);
}

TEST_F(ConvertIntervalTest, StopsAtAnEmptyRecordAndHandlesAnEmptyFile) {
  EXPECT_TRUE(Convert({}, Interval::Weekly).empty());
  names_.SetTempCounter(75);
  const auto bars =
      Convert({Bar(2005, 1, 7, 1), PriceRec{}, Bar(2005, 1, 14, 2)}, Interval::Weekly);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].Date, EncodeDate(2005, 1, 7));
}

// Daily records in memory give the file and the bars that the file's conversion gives.
TEST_F(ConvertIntervalTest, RecordsInMemoryGiveTheSameBarsAsTheFile) {
  std::vector<std::vector<PriceRec>> series = {
      {},
      Weekdays(EncodeDate(2005, 1, 3), 14),
      Weekdays(EncodeDate(2004, 12, 1), 700),
      {Bar(2005, 1, 5, 1), Bar(2005, 1, 12, 2), Bar(2005, 1, 14, 3), Bar(2005, 1, 19, 4),
       Bar(2005, 1, 21, 5), Bar(2005, 2, 4, 6)},
      {Bar(2005, 1, 7, 1), PriceRec{}, Bar(2005, 1, 14, 2)},
  };
  // A week broken by a gap and a week merged over a holiday in the long series.
  series[2].erase(series[2].begin() + 40, series[2].begin() + 47);
  series[2].erase(series[2].begin() + 100);
  for (Interval interval : {Interval::Weekly, Interval::Monthly}) {
    for (std::size_t i = 0; i < series.size(); ++i) {
      SCOPED_TRACE(std::to_string(i) + (interval == Interval::Weekly ? " weekly" : " monthly"));
      const std::string in = home_.File("daily.dat");
      WriteAllRecords(in, series[i]);
      const std::string from_file = ConvertInterval(in, interval, names_);
      const ConvertedRecords from_memory = ConvertIntervalRecords(series[i], interval, names_);
      EXPECT_NE(from_memory.path, from_file);
      const std::string bytes = ReadFileContents(from_file);
      EXPECT_EQ(ReadFileContents(from_memory.path), bytes);
      ASSERT_EQ(from_memory.records.size(), bytes.size() / kPriceRecSize);
      std::vector<PriceRec> read_back = ReadAllRecords(from_file);
      for (std::size_t k = 0; k < read_back.size(); ++k)
        EXPECT_EQ(std::memcmp(&read_back[k], &from_memory.records[k], sizeof(PriceRec)), 0) << k;
    }
  }
}

TEST_F(ConvertIntervalTest, AMissingDailyFileLeavesNoTarget) {
  EXPECT_THROW(ConvertInterval(home_.File("none.dat"), Interval::Weekly, names_), EInOutError);
  EXPECT_TRUE(home_.Names().empty());
}

}  // namespace
}  // namespace tickwise
