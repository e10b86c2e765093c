// GIF87a files of the program's own encoder: one 256-entry global colour table, one image, and
// LZW codes of 9 to 12 bits in 255-byte sub-blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/rgb_image.h"

namespace tickwise {

// The file bytes of an indexed image. Width and height must fit in 16 bits (throws
// std::invalid_argument otherwise).
std::vector<std::uint8_t> EncodeGif(const IndexedImage& image);

// Writes the image as a GIF87a file, replacing an existing one. False when the image does not
// fit the format or the file cannot be written; the file is closed in every case.
bool WriteGif(const IndexedImage& image, const std::string& path);

}  // namespace tickwise
