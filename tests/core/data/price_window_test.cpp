// Filling the price window from a data file as a chart does.
#include "core/data/price_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/common/message_sink.h"
#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

// A data file of `count` records whose Close is the record index and Date index + 40000.
std::string MakeFile(const testing::TempDir& dir, int count) {
  std::vector<PriceRec> records(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    records[static_cast<std::size_t>(k)].Date = 40000 + k;
    records[static_cast<std::size_t>(k)].Close = static_cast<float>(k);
  }
  const std::string path = dir.File("data.tmp");
  WriteAllRecords(path, records);
  return path;
}

TEST(PriceWindowFill, PlacesRecordsFromSlot511Down) {
  struct Case {
    int records;
    std::int64_t offset;
    int newest_slot_close;  // close of slot 511
    int end_mark_slot;      // the slot that gets Date 0
    int bars;
  };
  const Case cases[] = {
      {300, 1, 299, 212, 299},  // records 1..299 in slots 213..511; record 0 never shown
      {512, 1, 511, 0, 511},    // slots 1..511 hold records 1..511
      {1000, 1, 999, 0, 511},   // only the newest 511
      {1000, 600, 400, 111, 400},
      {300, 0, 299, 212, 299},  // an offset below 1 is the newest record
      {1, 1, -1, 511, 0},       // a single record shows nothing
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    DataFileReader file(MakeFile(dir, c.records));
    auto window = std::make_unique<PriceWindow>();
    RecordingMessageSink messages;
    EXPECT_TRUE(LoadPriceWindow(file, c.offset, *window, messages));
    EXPECT_TRUE(messages.messages.empty());
    if (c.newest_slot_close >= 0) {
      EXPECT_EQ((*window)[511].Close, c.newest_slot_close);
    }
    EXPECT_EQ((*window)[static_cast<std::size_t>(c.end_mark_slot)].Date, 0) << c.records;
    EXPECT_EQ(CountLoadedBars(*window), c.bars) << c.records << " offset " << c.offset;
  }
}

TEST(PriceWindowFill, ScrollingBackKeepsTheEndMarkInPlace) {
  testing::TempDir dir;
  DataFileReader file(MakeFile(dir, 300));
  auto window = std::make_unique<PriceWindow>();
  RecordingMessageSink messages;
  LoadPriceWindow(file, 50, *window, messages);
  EXPECT_EQ((*window)[511].Close, 250);
  EXPECT_EQ((*window)[262].Close, 1);
  EXPECT_EQ((*window)[261].Date, 0);
  EXPECT_EQ(CountLoadedBars(*window), 250);  // records 1..250
}

}  // namespace
}  // namespace tickwise
