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

}  // namespace tickwise
