// Plain images of the core: true-colour pixels and 8-bit indexed pixels with a colour table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tickwise {

// Rows from the top, each pixel 0x00BBGGRR.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
};

struct PaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Rows from the top, one index byte per pixel, no filler; always 256 table entries.
struct IndexedImage {
  int Width = 0;
  int Height = 0;
  std::array<PaletteEntry, 256> Palette{};
  std::vector<std::uint8_t> Indices;
};

}  // namespace tickwise
