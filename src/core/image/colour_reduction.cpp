#include "core/image/colour_reduction.h"

#include <array>
#include <cstring>
#include <vector>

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

// Colours and their indices: open addressing over 1024 slots, at most 256 of them used. A slot
// holds colour + 1 << 24 (0 is free) in its low 32 bits and the index in the high 32.
class ColourTable {
 public:
  // The index of `colour`, or -1.
  int Find(std::uint32_t colour) const {
    const std::uint32_t key = colour | kUsed;
    for (std::uint32_t h = Hash(colour);; h = (h + 1) & (kSlots - 1)) {
      const std::uint64_t slot = slots_[h];
      if (slot == 0) return -1;
      if (static_cast<std::uint32_t>(slot) == key) return static_cast<int>(slot >> 32);
    }
  }
  // Gives `colour` (not yet in the table) the next index and returns it.
  int Add(std::uint32_t colour) {
    std::uint32_t h = Hash(colour);
    while (slots_[h] != 0) h = (h + 1) & (kSlots - 1);
    const int index = count_++;
    slots_[h] = (colour | kUsed) | static_cast<std::uint64_t>(index) << 32;
    return index;
  }
  int Count() const { return count_; }

 private:
  static constexpr std::uint32_t kSlots = 1024;
  static constexpr std::uint32_t kUsed = 1u << 24;
  static std::uint32_t Hash(std::uint32_t colour) { return (colour * 0x9E3779B1u) >> 22; }
  std::array<std::uint64_t, kSlots> slots_{};
  int count_ = 0;
};

void FillColourCube(std::array<PaletteEntry, 256>& palette) {
  palette.fill(PaletteEntry{});
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette[static_cast<std::size_t>(r * 36 + g * 6 + b)] = {static_cast<std::uint8_t>(r * 51),
                                                                 static_cast<std::uint8_t>(g * 51),
                                                                 static_cast<std::uint8_t>(b * 51)};
}

// The reduction over rows of 32-bit pixels; `to_bgr` turns a stored pixel into 0x00BBGGRR.
// Row y's indices go to row_at(y) (`width` bytes), and row_done(y) is called when they are
// there (false: stop reading); with more than 256 colours restart() is asked whether the rows are
// wanted again as the colour cube's indices. Each pixel is read once (twice only in that fallback).
template <typename ToBgr, typename RowAt, typename RowDone, typename Restart>
ReducedColours ReduceRows(int width, int height, const std::uint32_t* first_row,
                          std::ptrdiff_t stride, ToBgr to_bgr, RowAt row_at, RowDone row_done,
                          Restart restart) {
  ReducedColours result;
  const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
  const auto h = static_cast<std::size_t>(height > 0 ? height : 0);

  // Every colour gets the next index when it is first seen, in pixel order. Chart images are
  // long runs of one colour: while the stored pixel is the one before, eight pixels are compared
  // and their indices written at a time, and the table is asked only where the colour changes.
  ColourTable seen;
  std::uint32_t previous = 0xFFFFFFFF;  // the colour of the last change, never a 24-bit colour
  std::uint8_t previous_index = 0;
  // The stored pixel of the run (alpha included): none before the first pixel.
  std::uint32_t raw = h > 0 && w > 0 ? ~first_row[0] : 0;
  for (std::size_t y = 0; y < h && result.Exact; ++y) {
    const std::uint32_t* row = first_row + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* indices = row_at(y);
    std::size_t x = 0;
    for (;;) {
      const std::uint64_t pair = std::uint64_t{raw} << 32 | raw;
      const std::uint64_t eight = 0x0101010101010101ull * previous_index;
      for (; x + 8 <= w; x += 8) {
        std::uint64_t p0, p1, p2, p3;  // apart, not an array: kept in registers
        std::memcpy(&p0, row + x, 8);
        std::memcpy(&p1, row + x + 2, 8);
        std::memcpy(&p2, row + x + 4, 8);
        std::memcpy(&p3, row + x + 6, 8);
        if (((p0 ^ pair) | (p1 ^ pair) | (p2 ^ pair) | (p3 ^ pair)) != 0) break;
        std::memcpy(indices + x, &eight, 8);
      }
      for (; x < w && row[x] == raw; ++x) indices[x] = previous_index;
      if (x == w) break;
      raw = row[x];
      const std::uint32_t c = to_bgr(raw) & 0xFFFFFF;
      if (c != previous) {
        previous = c;
        int found = seen.Find(c);
        if (found < 0) {
          if (seen.Count() == 256) {
            result.Exact = false;
            break;
          }
          found = seen.Add(c);
          result.Palette[static_cast<std::size_t>(found)] = EntryOf(c);
        }
        previous_index = static_cast<std::uint8_t>(found);
      }
      indices[x++] = previous_index;
    }
    if (result.Exact && !row_done(y)) break;
  }
  result.Count = seen.Count();
  if (result.Exact) return result;

  FillColourCube(result.Palette);
  result.Count = 256;
  if (!restart()) return result;
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint32_t* row = first_row + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* indices = row_at(y);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t c = to_bgr(row[x]);
      *indices++ = static_cast<std::uint8_t>(
          CubeLevel(c & 0xFF) * 36 + CubeLevel((c >> 8) & 0xFF) * 6 + CubeLevel((c >> 16) & 0xFF));
    }
    if (!row_done(y)) break;
  }
  return result;
}

// The whole image's indices in one buffer.
template <typename ToBgr>
IndexedImage Reduce(int width, int height, const std::uint32_t* first_row, std::ptrdiff_t stride,
                    ToBgr to_bgr) {
  IndexedImage out;
  out.Width = width;
  out.Height = height;
  const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
  const auto h = static_cast<std::size_t>(height > 0 ? height : 0);
  out.Indices.resize(w * h);
  std::uint8_t* indices = out.Indices.data();
  out.Palette = ReduceRows(
                    width, height, first_row, stride, to_bgr,
                    [indices, w](std::size_t y) { return indices + y * w; },
                    [](std::size_t) { return true; }, [] { return true; })
                    .Palette;
  return out;
}

std::uint32_t ArgbToBgr(std::uint32_t argb) {
  return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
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
  return Reduce(width, height, first_row, row_stride, ArgbToBgr);
}

ReducedColours ReduceArgbRows(int width, int height, const std::uint32_t* first_row,
                              std::ptrdiff_t row_stride, IIndexedRowSink& sink) {
  // The rows are handed over sixteen at a time (the last ones when the image ends): the
  // reduction and the sink each run longer stretches of their own work.
  constexpr std::size_t kRowsAtATime = 16;
  const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
  const auto h = static_cast<std::size_t>(height > 0 ? height : 0);
  std::vector<std::uint8_t> rows(w * kRowsAtATime);
  return ReduceRows(
      width, height, first_row, row_stride, ArgbToBgr,
      [&rows, w](std::size_t y) { return rows.data() + (y % kRowsAtATime) * w; },
      [&rows, w, h, &sink](std::size_t y) {
        if (y % kRowsAtATime != kRowsAtATime - 1 && y + 1 != h) return true;
        for (std::size_t k = 0; k <= y % kRowsAtATime; ++k)
          if (!sink.Row(rows.data() + k * w, w)) return false;
        return true;
      },
      [&sink] { return sink.Restart(); });
}

}  // namespace tickwise
