// Slot access of every indicator computation: a bar of the price window and a slot of an output
// (or scratch) buffer by slot index. Every index these helpers take has been checked to lie inside
// the 512 slots by the computation that passes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/indicators/osc_obj.h"

namespace tickwise::kinds {

inline constexpr std::int32_t kLastSlot = kOscSlots - 1;  // the newest bar

inline const PriceRec& Bar(const PriceWindow& prices, std::int32_t slot) {
  return prices[static_cast<std::size_t>(slot)];
}

inline OscSlot& Slot(OscBuffer& buffer, std::int32_t slot) {
  return buffer[static_cast<std::size_t>(slot)];
}

}  // namespace tickwise::kinds
