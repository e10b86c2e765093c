// GIF87a files of the program's own encoder: one 256-entry global colour table, one image, and
// LZW codes of 9 to 12 bits in 255-byte sub-blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/rgb_image.h"

namespace tickwise {

// The file bytes of an indexed image. Width and height must fit in 16 bits (throws
// std::invalid_argument otherwise).
std::vector<std::uint8_t> EncodeGif(const IndexedImage& image);

// Where the LZW encoder keeps its dictionary: chosen by the colours met (a dense table while
// every index is below 64, the usual chart), or a hash table from the start. The bytes are the
// same either way; tests compare the two.
enum class GifDictionary { Chosen, Hashed };
std::vector<std::uint8_t> EncodeGif(const IndexedImage& image, GifDictionary dictionary);

// Writes the image as a GIF87a file, replacing an existing one. False when the image does not
// fit the format or the file cannot be written; the file is closed in every case.
bool WriteGif(const IndexedImage& image, const std::string& path);

// The GIF file of rows of 0xAARRGGBB pixels (an RGB32 bitmap's layout), `row_stride` pixels
// apart: reduced as ReduceArgbTo256Colours reduces them and encoded row by row in the same pass
// over the pixels, so the bytes are EncodeGif(ReduceArgbTo256Colours(...))'s without the image of
// indices between. Throws std::invalid_argument when the size does not fit.
std::vector<std::uint8_t> EncodeArgbGif(int width, int height, const std::uint32_t* first_row,
                                        std::ptrdiff_t row_stride);
bool WriteArgbGif(int width, int height, const std::uint32_t* first_row, std::ptrdiff_t row_stride,
                  const std::string& path);

}  // namespace tickwise
