/*
 * Encodes an RgbImage as an uncompressed 24-bit BMP in memory and writes it to a file. EncodeBmp
 * checks the size, then writes the 14-byte file header and the 40-byte info header through the
 * little-endian Put16/Put32 helpers, then the pixel rows from the bottom one up. WriteBmp turns a
 * size rejection into false and passes the bytes to TryReplaceFileBytes.
 */
#include "core/image/bmp_writer.h"

#include <stdexcept>

#include "core/common/safe_file.h"

namespace tickwise {
namespace {

// Low byte first, as BMP header fields are stored.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const RgbImage& image) {
  // The 32767 limit keeps every size within 32 bits. A 32767-pixel row takes 98304 bytes, and
  // 32767 such rows take 3,221,127,168 bytes.
  if (image.Width < 1 || image.Height < 1 || image.Width > 32767 || image.Height > 32767 ||
      image.Pixels.size() !=
          static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
    throw std::invalid_argument("image size does not fit a BMP file");
  // Pads each row to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.Width) * 3 + 3) & ~3u;
  const std::uint32_t data_size = stride * static_cast<std::uint32_t>(image.Height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + data_size);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + data_size);  // file size
  Put32(out, 0);               // reserved
  Put32(out, 54);              // offset of the pixels
  Put32(out, 40);              // BITMAPINFOHEADER
  Put32(out, static_cast<std::uint32_t>(image.Width));
  Put32(out, static_cast<std::uint32_t>(image.Height));  // positive: bottom-up rows
  Put16(out, 1);                                         // planes
  Put16(out, 24);                                        // bits per pixel
  Put32(out, 0);                                         // no compression
  Put32(out, data_size);
  // 3780 pixels per metre, horizontally and vertically.
  Put32(out, 3780);  // 96 dpi
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  // The last image row is written first, matching the positive height stored above.
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::size_t row_start = out.size();
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t c = image.At(x, y);
      out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));  // blue
      out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));   // green
      out.push_back(static_cast<std::uint8_t>(c & 0xFF));          // red
    }
    while (out.size() - row_start < stride) out.push_back(0);
  }
  return out;
}

// Only a size rejection becomes false here; any other exception from encoding reaches the caller.
bool WriteBmp(const RgbImage& image, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodeBmp(image);
  } catch (const std::invalid_argument&) {
    return false;
  }
  // An image written over an older one never leaves a half-written file.
  return TryReplaceFileBytes(path, bytes);
}

}  // namespace tickwise
