#include "core/data/price_window.h"

#include <algorithm>
#include <vector>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

namespace {

// The records a fill places: `count` of them, the newest at `newest` (placed in slot 511), the
// others below it, and the slot below the oldest one gets Date 0.
struct WindowSpan {
  std::int64_t newest = 0;
  std::int64_t count = 0;
  std::int64_t EndSlot() const { return kMaxWindowBars - count; }
};

WindowSpan SpanFor(std::int64_t record_count, std::int64_t bar_offset) {
  if (bar_offset < 1) bar_offset = 1;
  const std::int64_t lower = record_count <= kMaxWindowBars ? kMaxWindowBars - record_count : 0;
  WindowSpan span;
  span.newest = record_count - bar_offset;
  // Slots 511 down to lower + 1, records `newest` down to 1 (record 0 is never placed).
  span.count = span.newest >= 1 ? std::min<std::int64_t>(kMaxWindowBars - lower, span.newest) : 0;
  return span;
}

// `oldest` holds the span's records, oldest first (nothing is read from it when there are none).
void Place(const PriceRec* oldest, const WindowSpan& span, PriceWindow& window) {
  if (span.count > 0) std::copy(oldest, oldest + span.count, window.begin() + span.EndSlot() + 1);
  window[static_cast<std::size_t>(span.EndSlot())].Date = 0;
}

// Record by record from the newest down, as far as the file can be read.
bool LoadRecordByRecord(DataFileReader& file, std::int64_t bar_offset, PriceWindow& window,
                        IMessageSink& messages) {
  const WindowSpan span = SpanFor(file.Count(), bar_offset);
  std::int64_t slot = kPriceWindowSlots - 1;
  std::int64_t position = span.newest;
  bool ok = true;
  try {
    for (std::int64_t k = 0; k < span.count; ++k) {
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

}  // namespace

bool LoadPriceWindow(DataFileReader& file, std::int64_t bar_offset, PriceWindow& window,
                     IMessageSink& messages) {
  const WindowSpan span = SpanFor(file.Count(), bar_offset);
  // The whole span in one read; a file that cannot give all of it is read record by record,
  // which keeps what could be read and says so.
  std::vector<PriceRec> records(static_cast<std::size_t>(span.count));
  if (span.count > 0) {
    try {
      file.ReadRange(span.newest - span.count + 1, records);
    } catch (const EInOutError&) {
      return LoadRecordByRecord(file, bar_offset, window, messages);
    }
  }
  Place(records.data(), span, window);
  return true;
}

void FillPriceWindow(std::span<const PriceRec> records, std::int64_t bar_offset,
                     PriceWindow& window) {
  const WindowSpan span = SpanFor(static_cast<std::int64_t>(records.size()), bar_offset);
  Place(span.count > 0 ? records.data() + (span.newest - span.count + 1) : nullptr, span, window);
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
