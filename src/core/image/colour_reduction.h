// Reduction of a true-colour image to 256 colours for GIF files: the image's own colours when
// there are at most 256 (chart images almost always qualify), else a fixed 6x6x6 colour cube with
// each pixel mapped to the nearest cube colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/image/rgb_image.h"

namespace tickwise {

// Exact colours are numbered in order of first appearance, row by row from the top; unused
// table entries are black.
IndexedImage ReduceTo256Colours(const RgbImage& image);

// The same reduction read straight from rows of 0xAARRGGBB pixels (the layout of an RGB32 bitmap),
// `row_stride` pixels apart, without a true-colour copy of the image. Alpha is ignored.
IndexedImage ReduceArgbTo256Colours(int width, int height, const std::uint32_t* first_row,
                                    std::ptrdiff_t row_stride);

// The colours of a reduction made row by row: the table as ReduceTo256Colours gives it, whether
// it holds the image's exact colours, and how many entries are used (the exact colours are
// numbered from 0 in order of first appearance; 256 for the colour cube).
struct ReducedColours {
  std::array<PaletteEntry, 256> Palette{};
  bool Exact = true;
  int Count = 0;
};

// Takes the indices of a reduced image row by row, top first, a few rows at a time as they are
// made, so that a writer goes through the pixels once.
class IIndexedRowSink {
 public:
  virtual ~IIndexedRowSink() = default;
  // The indices of the next row (`width` bytes, valid during the call). False to stop: no more
  // rows are handed over.
  virtual bool Row(const std::uint8_t* indices, std::size_t width) = 0;
  // The image has more than 256 colours: everything handed so far is void. True to be given
  // every row again as indices of the colour cube, false to stop.
  virtual bool Restart() = 0;
};

// ReduceArgbTo256Colours with the indices handed to `sink` row by row instead of kept (sixteen rows
// are reduced, then handed over). When the sink stops, the colours are those of the rows read.
ReducedColours ReduceArgbRows(int width, int height, const std::uint32_t* first_row,
                              std::ptrdiff_t row_stride, IIndexedRowSink& sink);

}  // namespace tickwise
