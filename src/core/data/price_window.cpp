#include "core/data/price_window.h"

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

bool LoadPriceWindow(DataFileReader& file, std::int64_t bar_offset, PriceWindow& window,
                     IMessageSink& messages) {
  const std::int64_t record_count = file.Count();
  if (bar_offset < 1) bar_offset = 1;
  const std::int64_t lower = record_count <= kMaxWindowBars ? kMaxWindowBars - record_count : 0;
  std::int64_t slot = kPriceWindowSlots - 1;
  std::int64_t position = record_count - bar_offset;
  bool ok = true;
  try {
    while (slot > lower && position >= 1) {
      window[static_cast<std::size_t>(slot)] = file.Read(position);
      --slot;
      --position;
    }
  } catch (const EInOutError&) {
    messages.ShowMessage(texts::kPriceReadError);
    ok = false;
  }
  window[static_cast<std::size_t>(slot)].Date = 0;
  return ok;
}

std::int32_t CountLoadedBars(const PriceWindow& window) {
  std::int32_t count = 0;
  for (std::int32_t slot = kPriceWindowSlots - 1; slot >= 1; --slot) {
    if (window[static_cast<std::size_t>(slot)].Date == 0) break;
    ++count;
  }
  return count;
}

}  // namespace tickwise
