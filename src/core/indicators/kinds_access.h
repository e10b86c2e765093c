// Slot access shared by the computations of kinds 5, 6 and 14 to 30. Every index these helpers
// take has been checked to lie inside the 512 slots by the computation that passes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/indicators/osc_obj.h"

namespace tickwise::kinds {

inline constexpr std::int32_t kLastSlot = kOscSlots - 1;  // the newest bar

inline const PriceRec& Bar(const PriceWindow& prices, std::int32_t slot) {
  return prices[static_cast<std::size_t>(slot)];
}

inline OscSlot& Out(OscBuffer& buffer, std::int32_t slot) {
  return buffer[static_cast<std::size_t>(slot)];
}

}  // namespace tickwise::kinds
