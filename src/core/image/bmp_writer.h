// 24-bit BMP files (BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows of blue-green-red bytes,
// each row padded to a multiple of 4 bytes), 96 dpi.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image/rgb_image.h"

namespace tickwise {

std::vector<std::uint8_t> EncodeBmp(const RgbImage& image);
// Writes the file, replacing an existing one; false when it cannot be written.
bool WriteBmp(const RgbImage& image, const std::string& path);

}  // namespace tickwise
