#include "core/image/png_writer.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "core/image/colour_reduction.h"

namespace tickwise {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::uint8_t* data,
              std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  if (size > 0) out.insert(out.end(), data, data + size);
  const uLong crc =
      crc32(crc32(0L, Z_NULL, 0), out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Compresses the rows as the reduction hands them over: a filter byte (none) and the indices,
// two to a byte at 4 bits per pixel (half the bytes for zlib; a chart has a few colours). A row
// with an index beyond the depth stops the pass.
class PngRowCompressor final : public IIndexedRowSink {
 public:
  PngRowCompressor(std::size_t width, int bits_per_pixel)
      : row_(1 + (width * static_cast<std::size_t>(bits_per_pixel) + 7) / 8),
        bits_(bits_per_pixel) {
    ok_ = deflateInit2(&stream_, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~PngRowCompressor() override { deflateEnd(&stream_); }
  PngRowCompressor(const PngRowCompressor&) = delete;
  PngRowCompressor& operator=(const PngRowCompressor&) = delete;

  bool Row(const std::uint8_t* indices, std::size_t width) override {
    row_[0] = 0;
    if (bits_ == 8) {
      std::memcpy(row_.data() + 1, indices, width);
    } else {
      std::uint8_t all = 0;  // every index of the row or-ed together
      std::uint8_t* packed = row_.data() + 1;
      std::size_t x = 0;
      for (; x + 2 <= width; x += 2) {
        all |= indices[x] | indices[x + 1];
        *packed++ = static_cast<std::uint8_t>(indices[x] << 4 | (indices[x + 1] & 0x0F));
      }
      if (x < width) {
        all |= indices[x];
        *packed = static_cast<std::uint8_t>(indices[x] << 4);
      }
      if (all > 0x0F) {
        too_deep_ = true;
        return false;
      }
    }
    Deflate(row_.data(), row_.size(), Z_NO_FLUSH);
    return ok_;
  }
  bool Restart() override {
    ok_ = false;  // true colour is the caller's
    return false;
  }
  // A colour index did not fit the depth.
  bool TooDeep() const { return too_deep_; }
  // The compressed stream; empty when compression failed.
  std::vector<std::uint8_t> Finish() {
    Deflate(nullptr, 0, Z_FINISH);
    if (!ok_) return {};
    compressed_.resize(stream_.total_out);
    return std::move(compressed_);
  }

 private:
  void Deflate(const std::uint8_t* data, std::size_t size, int flush) {
    if (!ok_) return;
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      if (stream_.avail_out == 0) {
        const std::size_t used = compressed_.size();
        compressed_.resize(used + kStep);
        stream_.next_out = compressed_.data() + used;
        stream_.avail_out = kStep;
      }
      const int status = deflate(&stream_, flush);
      if (status == Z_STREAM_END) return;
      if (status != Z_OK && status != Z_BUF_ERROR) {
        ok_ = false;
        return;
      }
      if (flush == Z_NO_FLUSH && stream_.avail_in == 0 && stream_.avail_out != 0) return;
    }
  }

  static constexpr std::size_t kStep = 64 * 1024;
  z_stream stream_{};
  std::vector<std::uint8_t> row_;
  std::vector<std::uint8_t> compressed_;
  int bits_ = 8;
  bool ok_ = false;
  bool too_deep_ = false;
};

}  // namespace

std::vector<std::uint8_t> EncodeArgbPalettePng(int width, int height,
                                               const std::uint32_t* first_row,
                                               std::ptrdiff_t row_stride, int dots_per_metre_x,
                                               int dots_per_metre_y) {
  // Rows must fit zlib's 32-bit counts; larger images are written in true colour by the caller.
  if (width < 1 || height < 1 || width > 1000000 || height > 1000000 ||
      static_cast<std::uint64_t>(width + 1) * static_cast<std::uint64_t>(height) >= 0xFFFFFFFFu)
    return {};
  // At most 16 colours (a chart's usual case) fit 4 bits per pixel; the 17th colour sends the
  // pass back to the start at 8 bits.
  int bits = 4;
  auto rows = std::make_unique<PngRowCompressor>(static_cast<std::size_t>(width), bits);
  ReducedColours colours = ReduceArgbRows(width, height, first_row, row_stride, *rows);
  if (rows->TooDeep()) {
    bits = 8;
    rows = std::make_unique<PngRowCompressor>(static_cast<std::size_t>(width), bits);
    colours = ReduceArgbRows(width, height, first_row, row_stride, *rows);
  }
  if (!colours.Exact) return {};
  const std::vector<std::uint8_t> compressed = rows->Finish();
  if (compressed.empty()) return {};

  std::vector<std::uint8_t> out;
  out.reserve(compressed.size() + 64 + 3 * static_cast<std::size_t>(colours.Count));
  out.insert(out.end(), {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});  // "\x89PNG\r\n\x1A\n"
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.push_back(static_cast<std::uint8_t>(bits));
  for (const std::uint8_t b : {3, 0, 0, 0}) header.push_back(b);  // palette, no interlace
  PutChunk(out, "IHDR", header.data(), header.size());
  if (dots_per_metre_x > 0 && dots_per_metre_y > 0) {
    std::vector<std::uint8_t> density;
    PutBigEndian(density, static_cast<std::uint32_t>(dots_per_metre_x));
    PutBigEndian(density, static_cast<std::uint32_t>(dots_per_metre_y));
    density.push_back(1);  // the unit is the metre
    PutChunk(out, "pHYs", density.data(), density.size());
  }
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < colours.Count; ++i) {
    const PaletteEntry& e = colours.Palette[static_cast<std::size_t>(i)];
    palette.insert(palette.end(), {e.Red, e.Green, e.Blue});
  }
  PutChunk(out, "PLTE", palette.data(), palette.size());
  PutChunk(out, "IDAT", compressed.data(), compressed.size());
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace tickwise
