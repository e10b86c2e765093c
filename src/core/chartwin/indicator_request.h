// Indicator requests: two bytes, the indicator kind (low 7 bits; 0 the price record) and the pane
// code. The record of "Osc_List.osl", the unit of the list of indicators for the next charts and
// of the items of a chart group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tickwise {

struct IndicatorRequest {
  std::uint8_t kind = 0;
  std::uint8_t pane = 0;
  friend bool operator==(const IndicatorRequest&, const IndicatorRequest&) = default;
};

inline constexpr IndicatorRequest kPriceChartRequest{0, 1};
inline constexpr IndicatorRequest kRelativeStrengthRequest{0, 0};
inline constexpr const char* kIndicatorListFileName = "Osc_List.osl";

// Every whole 2-byte record of a saved indicator-list file, in file order (a trailing odd byte is
// ignored). Throws EInOutError when the file cannot be read, is not a regular file (a FIFO, a
// device, a folder) or is larger than 64 KB.
std::vector<IndicatorRequest> ReadIndicatorRequests(const std::string& path);

}  // namespace tickwise
