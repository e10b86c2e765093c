#include "core/image/colour_reduction.h"

#include <unordered_map>

namespace tickwise {
namespace {

PaletteEntry EntryOf(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

// The nearest of the six levels 0, 51, ..., 255 of one channel.
int CubeLevel(std::uint32_t channel) {
  return static_cast<int>((channel + 25) / 51);
}

}  // namespace

IndexedImage ReduceTo256Colours(const RgbImage& image) {
  IndexedImage out;
  out.Width = image.Width;
  out.Height = image.Height;
  out.Indices.resize(image.Pixels.size());

  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  bool exact = true;
  // Chart images are long runs of one colour: the colour of the pixel before is checked first.
  std::uint32_t previous = 0xFFFFFFFF;
  for (std::uint32_t pixel : image.Pixels) {
    const std::uint32_t c = pixel & 0xFFFFFF;
    if (c == previous) continue;
    previous = c;
    if (seen.count(c)) continue;
    if (seen.size() == 256) {
      exact = false;
      break;
    }
    const auto index = static_cast<std::uint8_t>(seen.size());
    seen.emplace(c, index);
    out.Palette[index] = EntryOf(c);
  }
  if (exact) {
    std::uint32_t last_colour = 0xFFFFFFFF;
    std::uint8_t last_index = 0;
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
      const std::uint32_t c = image.Pixels[i] & 0xFFFFFF;
      if (c != last_colour) {
        last_colour = c;
        last_index = seen.at(c);
      }
      out.Indices[i] = last_index;
    }
    return out;
  }

  out.Palette.fill(PaletteEntry{});
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        out.Palette[static_cast<std::size_t>(r * 36 + g * 6 + b)] = {
            static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
            static_cast<std::uint8_t>(b * 51)};
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const std::uint32_t c = image.Pixels[i];
    out.Indices[i] = static_cast<std::uint8_t>(
        CubeLevel(c & 0xFF) * 36 + CubeLevel((c >> 8) & 0xFF) * 6 + CubeLevel((c >> 16) & 0xFF));
  }
  return out;
}

}  // namespace tickwise
