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

namespace {

// The reduction over rows of 32-bit pixels; `to_bgr` turns a stored pixel into 0x00BBGGRR.
template <typename ToBgr>
IndexedImage Reduce(int width, int height, const std::uint32_t* first_row, std::ptrdiff_t stride,
                    ToBgr to_bgr) {
  IndexedImage out;
  out.Width = width;
  out.Height = height;
  const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
  const auto h = static_cast<std::size_t>(height > 0 ? height : 0);
  out.Indices.resize(w * h);

  // One pass gives every colour the next index when it is first seen, in pixel order. Chart
  // images are long runs of one colour, so the colour of the pixel before is checked first and
  // the table is asked only where a run ends.
  std::unordered_map<std::uint32_t, std::uint8_t> seen;
  seen.reserve(512);
  bool exact = true;
  std::uint32_t previous = 0xFFFFFFFF;
  std::uint8_t previous_index = 0;
  std::uint8_t* indices = out.Indices.data();
  for (std::size_t y = 0; y < h && exact; ++y) {
    const std::uint32_t* row = first_row + static_cast<std::ptrdiff_t>(y) * stride;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t c = to_bgr(row[x]) & 0xFFFFFF;
      if (c != previous) {
        previous = c;
        const auto found = seen.find(c);
        if (found != seen.end()) {
          previous_index = found->second;
        } else if (seen.size() == 256) {
          exact = false;
          break;
        } else {
          previous_index = static_cast<std::uint8_t>(seen.size());
          seen.emplace(c, previous_index);
          out.Palette[previous_index] = EntryOf(c);
        }
      }
      *indices++ = previous_index;
    }
  }
  if (exact) return out;

  out.Palette.fill(PaletteEntry{});
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        out.Palette[static_cast<std::size_t>(r * 36 + g * 6 + b)] = {
            static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
            static_cast<std::uint8_t>(b * 51)};
  indices = out.Indices.data();
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint32_t* row = first_row + static_cast<std::ptrdiff_t>(y) * stride;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t c = to_bgr(row[x]);
      *indices++ = static_cast<std::uint8_t>(
          CubeLevel(c & 0xFF) * 36 + CubeLevel((c >> 8) & 0xFF) * 6 + CubeLevel((c >> 16) & 0xFF));
    }
  }
  return out;
}

}  // namespace

IndexedImage ReduceTo256Colours(const RgbImage& image) {
  if (image.Pixels.size() != static_cast<std::size_t>(image.Width > 0 ? image.Width : 0) *
                                 static_cast<std::size_t>(image.Height > 0 ? image.Height : 0)) {
    // Not a well-formed image: the pixels as one row, as they stand.
    IndexedImage out = Reduce(static_cast<int>(image.Pixels.size()), image.Pixels.empty() ? 0 : 1,
                              image.Pixels.data(), 0, [](std::uint32_t c) { return c; });
    out.Width = image.Width;
    out.Height = image.Height;
    return out;
  }
  return Reduce(image.Width, image.Height, image.Pixels.data(), image.Width,
                [](std::uint32_t c) { return c; });
}

IndexedImage ReduceArgbTo256Colours(int width, int height, const std::uint32_t* first_row,
                                    std::ptrdiff_t row_stride) {
  return Reduce(width, height, first_row, row_stride, [](std::uint32_t argb) {
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
  });
}

}  // namespace tickwise
