#include "core/data/price_window.h"

#include <algorithm>
#include <span>

#include "core/common/errors.h"
#include "core/data/data_file.h"

namespace tickwise {

PriceWindowFill LoadPriceWindow(const std::string& data_file, std::int32_t bar_offset,
                                PriceWindow& window) {
  PriceWindowFill fill;
  int slot = kMaxWindowBars;  // the next slot to fill, from the newest down
  try {
    DataFileReader reader(data_file);
    fill.record_count = reader.Count();
    // Slots above `lower` may be filled: all 511 when the file holds more records than that.
    const std::int64_t lower =
        fill.record_count <= kMaxWindowBars ? kMaxWindowBars - fill.record_count : 0;
    const std::int64_t newest = fill.record_count - std::max<std::int32_t>(bar_offset, 1);
    // Record 0 of the file is never placed: positions run down to 1.
    const std::int64_t wanted = std::max<std::int64_t>(0, std::min(kMaxWindowBars - lower, newest));
    std::int64_t position = newest;
    while (fill.loaded_bars < wanted) {
      // Newest first, in blocks, so that a read error keeps the newer bars.
      const auto block = static_cast<int>(std::min<std::int64_t>(64, wanted - fill.loaded_bars));
      const int first_slot = slot - block + 1;
      reader.ReadRange(position - block + 1, std::span<PriceRec>(window.data() + first_slot,
                                                                 static_cast<std::size_t>(block)));
      slot -= block;
      position -= block;
      fill.loaded_bars += block;
    }
  } catch (const EInOutError&) {
    fill.read_error = true;
  }
  window[static_cast<std::size_t>(slot)].Date = 0;
  return fill;
}

}  // namespace tickwise
