// Filling a chart's 512-slot price window from its data file for a scroll position.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/price_rec.h"

namespace tickwise {

struct PriceWindowFill {
  std::int64_t record_count = 0;  // records in the data file
  std::int32_t loaded_bars = 0;   // slots filled, newest in slot 511
  bool read_error = false;        // the file could not be opened or read to the end
};

// Puts record RecordCount - bar_offset into slot 511 and older records into the slots below it,
// down to slot 1 (so at most 511 bars) and never record 0 of the file, and writes Date 0 into the
// slot below the oldest one placed. After a read error the slots placed so far stay, with the end
// mark below them. `bar_offset` below 1 counts as 1.
PriceWindowFill LoadPriceWindow(const std::string& data_file, std::int32_t bar_offset,
                                PriceWindow& window);

}  // namespace tickwise
