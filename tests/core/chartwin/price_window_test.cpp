/*
 * Checks how LoadPriceWindow fills a 512-slot window from a data file. The newest chosen record
 * lands in slot 511 and older ones go downward. Date 0 marks the slot just below the oldest, and
 * lower slots stay untouched. Records carry Date 1000 plus their index, so each slot shows which
 * record it holds.
 */
#include "core/data/price_window.h"

#include <gtest/gtest.h>

#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

// Record i has Date 1000 + i, so a slot tells which record it holds.
std::string WriteRecords(const TempDir& dir, int count) {
  std::vector<PriceRec> recs(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    recs[static_cast<std::size_t>(i)].Date = 1000 + i;
    recs[static_cast<std::size_t>(i)].Close = static_cast<float>(i);
  }
  const std::string path = dir.File("data.dat");
  WriteAllRecords(path, recs);
  return path;
}

PriceWindow Filled() {
  PriceWindow w;
  for (auto& slot : w) slot.Date = -1;  // marks slots the load does not touch
  return w;
}

// Records 1 to 299 take 299 slots ending at 511, so the oldest sits at 511 - 298 = 213 and the end
// mark at 212. Record 0 is not loaded.
TEST(PriceWindowEdgeTest, ThreeHundredRecordsFillSlots213To511WithoutRecordZero) {
  TempDir dir;
  PriceWindow w = Filled();
  DataFileReader file(WriteRecords(dir, 300));
  SilentMessageSink messages;
  EXPECT_TRUE(LoadPriceWindow(file, 1, w, messages));
  EXPECT_EQ(CountLoadedBars(w), 299);
  EXPECT_EQ(w[511].Date, 1000 + 299);  // the newest record
  EXPECT_EQ(w[213].Date, 1000 + 1);
  EXPECT_EQ(w[212].Date, 0);  // the end mark
  EXPECT_EQ(w[211].Date, -1);
}

TEST(PriceWindowEdgeTest, FiveHundredTwelveRecordsFillSlots1To511) {
  TempDir dir;
  PriceWindow w = Filled();
  DataFileReader file(WriteRecords(dir, 512));
  SilentMessageSink messages;
  EXPECT_TRUE(LoadPriceWindow(file, 1, w, messages));
  EXPECT_EQ(CountLoadedBars(w), 511);
  EXPECT_EQ(w[511].Date, 1000 + 511);
  EXPECT_EQ(w[1].Date, 1000 + 1);
  EXPECT_EQ(w[0].Date, 0);
}

// The newest record is 1000 minus the offset: offset 10 shows record 990, Date 1990, and offset
// 600 leaves records 1 to 400, so 400 bars. Offsets of 1000 or more load nothing and put the end
// mark in slot 511, and offset 0 gives the same result as 1.
TEST(PriceWindowEdgeTest, BarOffsetMovesTheNewestBarShown) {
  TempDir dir;
  DataFileReader file(WriteRecords(dir, 1000));
  SilentMessageSink messages;
  struct Case {
    int offset;
    double newest;  // date in slot 511
    int loaded;
  } cases[] = {{1, 1999, 511}, {10, 1990, 511}, {600, 1400, 400}, {999, 1001, 1},
               {1000, 0, 0},   {5000, 0, 0},    {0, 1999, 511}};
  for (const auto& c : cases) {
    // A fresh window for each case, so slots written by an earlier case cannot satisfy a later
    // check.
    PriceWindow w = Filled();
    EXPECT_TRUE(LoadPriceWindow(file, c.offset, w, messages));
    EXPECT_EQ(w[511].Date, c.newest) << c.offset;
    EXPECT_EQ(CountLoadedBars(w), c.loaded) << c.offset;
    EXPECT_EQ(w[static_cast<std::size_t>(511 - c.loaded)].Date, 0) << c.offset;
  }
}

}  // namespace
}  // namespace tickwise
