// The mode chosen with the main window's mode buttons; at most one is active, and a chart window
// reads it on every mouse event.
#pragma once

#include <cstdint>

namespace tickwise {

enum class ChartMode : std::uint8_t {
  None,
  ReadValues,
  RemoveIndicators,
  Expand,
  Compress,
  TrendLine,
  ChannelLine,
  Pitchfork,
  Fibonacci,
};

}  // namespace tickwise
