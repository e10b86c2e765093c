// The look of a chart: how it is drawn, never where. Both looks give the same layout and values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/render/draw_surface.h"

namespace tickwise {

enum class ChartLook : std::uint8_t {
  Classic,  // the program's own look: sharp pixels, the chart colours as set
  Modern,   // smoothed lines and text, a light background, pane separators, faint price grid
};

// "classic" or "modern": the name a settings file or a command line uses.
constexpr std::string_view ChartLookName(ChartLook look) {
  return look == ChartLook::Modern ? "modern" : "classic";
}
constexpr std::optional<ChartLook> ChartLookFromName(std::string_view name) {
  if (name == "classic") return ChartLook::Classic;
  if (name == "modern") return ChartLook::Modern;
  return std::nullopt;
}

// Colours of the modern look.
inline constexpr Colour kModernBackground = Rgb(250, 250, 248);
inline constexpr Colour kModernSeparator = Rgb(180, 180, 180);
inline constexpr Colour kModernGrid = Rgb(230, 230, 230);
inline constexpr Colour kModernDark = Rgb(40, 40, 40);  // bars or text too light for the ground

}  // namespace tickwise
