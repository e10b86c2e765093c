// Filling a chart's price window from its data file, and counting the bars it holds.
#pragma once

#include <cstdint>
#include <span>

#include "core/common/message_sink.h"
#include "core/data/data_file.h"
#include "core/data/price_rec.h"

namespace tickwise {

// Fills `window` for the scroll position `bar_offset` (1 shows the newest record): the record
// RecordCount - bar_offset goes to slot 511, older ones below it, at most 511 of them; record 0
// of the file is never placed. The slot below the oldest placed record gets Date 0; slots further
// down keep what they held. A bar offset below 1 is taken as 1.
// On a read error shows "Dang ... we have an error reading the price data.", keeps the slots
// read so far and returns false.
bool LoadPriceWindow(DataFileReader& file, std::int64_t bar_offset, PriceWindow& window,
                     IMessageSink& messages);
// The same fill from the records of a data file held in memory (all of them, oldest first).
void FillPriceWindow(std::span<const PriceRec> records, std::int64_t bar_offset,
                     PriceWindow& window);

// The number of consecutive slots from 511 downward whose Date is not 0; slot 0 is never
// examined, so the result is at most 511.
std::int32_t CountLoadedBars(const PriceWindow& window);

}  // namespace tickwise
