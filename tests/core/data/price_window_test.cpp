// Filling the price window from a data file as a chart does.
#include "core/data/price_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/common/message_sink.h"
#include "core/common/texts.h"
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

// The plain fill: record by record from the newest down.
void PlainFill(DataFileReader& file, std::int64_t bar_offset, PriceWindow& window) {
  if (bar_offset < 1) bar_offset = 1;
  const std::int64_t lower = file.Count() <= kMaxWindowBars ? kMaxWindowBars - file.Count() : 0;
  std::int64_t slot = kPriceWindowSlots - 1;
  for (std::int64_t position = file.Count() - bar_offset; slot > lower && position >= 1;
       --slot, --position)
    window[static_cast<std::size_t>(slot)] = file.Read(position);
  window[static_cast<std::size_t>(slot)].Date = 0;
}

// The fill with one read of the file and the fill from records in memory both place exactly what
// the plain fill places, and leave the slots below the end mark alone.
TEST(PriceWindowFill, OneReadAndMemoryEqualThePlainFill) {
  for (int records : {0, 1, 2, 300, 511, 512, 513, 1000}) {
    for (std::int64_t offset : {-3, 0, 1, 2, 50, 299, 300, 488, 999, 1000, 2000}) {
      SCOPED_TRACE(std::to_string(records) + " records, offset " + std::to_string(offset));
      testing::TempDir dir;
      const std::string path = MakeFile(dir, records);
      PriceRec stale;
      stale.Date = 7;
      stale.Close = -1;
      auto plain = std::make_unique<PriceWindow>();
      auto from_file = std::make_unique<PriceWindow>();
      auto from_memory = std::make_unique<PriceWindow>();
      plain->fill(stale);
      from_file->fill(stale);
      from_memory->fill(stale);
      DataFileReader file(path);
      PlainFill(file, offset, *plain);
      RecordingMessageSink messages;
      EXPECT_TRUE(LoadPriceWindow(file, offset, *from_file, messages));
      FillPriceWindow(ReadAllRecords(path), offset, *from_memory);
      EXPECT_TRUE(messages.messages.empty());
      for (std::size_t slot = 0; slot < kPriceWindowSlots; ++slot) {
        EXPECT_EQ((*from_file)[slot].Date, (*plain)[slot].Date) << slot;
        EXPECT_EQ((*from_file)[slot].Close, (*plain)[slot].Close) << slot;
        EXPECT_EQ((*from_memory)[slot].Date, (*plain)[slot].Date) << slot;
        EXPECT_EQ((*from_memory)[slot].Close, (*plain)[slot].Close) << slot;
      }
    }
  }
}

// A file that lost records after it was opened: nothing beyond its end is shown, and the reader
// hears of it.
TEST(PriceWindowFill, AFileCutShortAfterOpeningIsAReadError) {
  testing::TempDir dir;
  const std::string path = MakeFile(dir, 300);
  DataFileReader file(path);
  std::filesystem::resize_file(path, 200 * kPriceRecSize);
  auto window = std::make_unique<PriceWindow>();
  RecordingMessageSink messages;
  EXPECT_FALSE(LoadPriceWindow(file, 1, *window, messages));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], texts::kPriceReadError);
  EXPECT_EQ((*window)[511].Date, 0);
  EXPECT_EQ(CountLoadedBars(*window), 0);
}

}  // namespace
}  // namespace tickwise
