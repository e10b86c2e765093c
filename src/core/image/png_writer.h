// PNG files of the program's own writer: a palette image (colour type 3) whose table holds just
// the image's own colours, made from the pixels in one pass: each row is reduced and compressed
// as soon as it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tickwise {

// The PNG file of rows of 0xAARRGGBB pixels (an RGB32 bitmap's layout), `row_stride` pixels apart,
// when they have at most 256 colours (alpha ignored): palette entries in order of first
// appearance, as ReduceArgbTo256Colours numbers them; 4 bits per pixel for at most 16 colours
// (the 17th colour restarts the pass at 8 bits); each row unfiltered, compressed at zlib's
// fastest level (a chart is long runs of few colours). `dots_per_metre` (0: none) goes into the
// file as the pixel density. Empty when the image has more colours or its size does not fit
// (the caller then writes it in true colour).
std::vector<std::uint8_t> EncodeArgbPalettePng(int width, int height,
                                               const std::uint32_t* first_row,
                                               std::ptrdiff_t row_stride, int dots_per_metre_x = 0,
                                               int dots_per_metre_y = 0);

}  // namespace tickwise
