#include "core/image/gif_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "core/common/safe_file.h"
#include "core/image/colour_reduction.h"

namespace tickwise {
namespace {

constexpr int kTableBits = 13;
constexpr std::uint32_t kTableSlots = 1u << kTableBits;
constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kMaxCodeSize = 12;
constexpr std::size_t kCodeCount = 4096;

void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// How many of the first `limit` bytes at `p` are `c` in a row (p[0] is c; at least 1): eight
// bytes at a time where the machine stores the first byte lowest.
std::size_t SameBytes(const std::uint8_t* p, std::size_t limit, std::uint8_t c) {
  std::size_t k = 1;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * c;
    for (; k + 8 <= limit; k += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + k, 8);
      if (const std::uint64_t differ = word ^ pattern; differ != 0)
        return k + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
    }
  }
  while (k < limit && p[k] == c) ++k;
  return k;
}

// The variable-length-code LZW compressor with its bit accumulator and block buffer.
class LzwEncoder {
 public:
  explicit LzwEncoder(std::vector<std::uint8_t>& out) : out_(out) { ResetTable(); }

  void Feed(std::uint8_t c) {
    if (!have_prefix_) {
      prefix_ = c;
      have_prefix_ = true;
      return;
    }
    // The dictionary maps (prefix, byte) to a code; which map holds it does not change a single
    // output bit. Open addressing over 8192 packed slots (32 KB, in the first-level cache):
    // key in the low 20 bits, code in the high 12. Codes start at 258, so 0 marks a free slot.
    const std::uint32_t key = static_cast<std::uint32_t>(prefix_) << 8 | c;
    std::uint32_t h = (key * 0x9E3779B1u) >> (32 - kTableBits);
    for (;;) {
      const std::uint32_t slot = table_[h];
      if (slot == 0) break;
      if ((slot & 0xFFFFF) == key) {
        prefix_ = static_cast<int>(slot >> 20);
        return;
      }
      h = (h + 1) & (kTableSlots - 1);  // never full: at most 3838 of 8192 slots are used
    }
    table_[h] = key | static_cast<std::uint32_t>(next_free_) << 20;
    NoteRun(prefix_, c, next_free_);
    Emit(prefix_);
    prefix_ = c;
    ++next_free_;
    if (next_free_ > limit_) {
      if (code_size_ + 1 <= kMaxCodeSize) {
        ++code_size_;
        limit_ = code_size_ == kMaxCodeSize ? 4095 : limit_ * 2;
      } else {
        Emit(kClearCode);  // still 12 bits wide
        ResetTable();
      }
    }
  }

  // Feeds every byte of `data`. Chart images are long runs of one colour: while the prefix is a
  // run of the byte that follows, the table holds the longer runs up to the longest one made so
  // far and no other, so the run is taken that far at once; the step after it is an ordinary
  // one. The codes written are those of feeding the bytes one by one.
  void FeedAll(const std::uint8_t* data, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
      const std::uint8_t c = data[i];
      if (have_prefix_ && run_length_[static_cast<std::size_t>(prefix_)] != 0 &&
          run_byte_[static_cast<std::size_t>(prefix_)] == c) {
        const std::size_t have = run_length_[static_cast<std::size_t>(prefix_)];
        const std::size_t longest = longest_run_[c];
        // Only as far as one byte past the longest run matters.
        const std::size_t wanted = longest >= have ? longest - have + 1 : 1;
        const std::size_t more = SameBytes(data + i, std::min(wanted, n - i), c);
        if (have + more <= longest) {
          prefix_ = RunCode(c, have + more);
          i += more;
          continue;
        }
        if (longest > have) {
          prefix_ = RunCode(c, longest);
          i += longest - have;
          continue;  // the next byte is c again: the ordinary step adds the longer run
        }
      }
      Feed(c);
      ++i;
    }
  }

  void Start() { Emit(kClearCode); }

  void Finish() {
    if (have_prefix_) Emit(prefix_);
    Emit(kEndCode);
    if (bit_count_ > 0) PutByte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    if (!block_.empty()) WriteBlock();
  }

 private:
  // Code `code` was given to (prefix, c): when the prefix is a run of c, the code is the next
  // longer run of c.
  void NoteRun(int prefix, std::uint8_t c, int code) {
    const auto p = static_cast<std::size_t>(prefix);
    const auto k = static_cast<std::size_t>(code);
    if (run_length_[p] != 0 && run_byte_[p] == c) {
      const std::uint16_t length = static_cast<std::uint16_t>(run_length_[p] + 1);
      run_length_[k] = length;
      run_byte_[k] = c;
      RunCode(c, length) = static_cast<std::uint16_t>(code);
      longest_run_[c] = length;
    } else {
      run_length_[k] = 0;
    }
  }

  std::uint16_t& RunCode(std::uint8_t c, std::size_t length) {
    return run_codes_[static_cast<std::size_t>(c) * kCodeCount + length];
  }

  void ResetTable() {
    for (int b = 0; b < 256; ++b) {
      const auto u = static_cast<std::uint8_t>(b);
      run_length_[u] = 1;
      run_byte_[u] = u;
      longest_run_[u] = 1;
      RunCode(u, 1) = u;
    }
    run_length_[kClearCode] = 0;
    run_length_[kEndCode] = 0;
    code_size_ = 9;
    next_free_ = kFirstFreeCode;
    limit_ = 512;
    table_.fill(0);
  }

  // Codes go out least significant bit first; whole bytes leave the accumulator as they fill.
  void Emit(int code) {
    accumulator_ |= static_cast<std::uint32_t>(code) << bit_count_;
    bit_count_ += code_size_;
    while (bit_count_ >= 8) {
      PutByte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      bit_count_ -= 8;
    }
  }

  void PutByte(std::uint8_t b) {
    block_.push_back(b);
    if (block_.size() == 255) WriteBlock();
  }

  void WriteBlock() {
    out_.push_back(static_cast<std::uint8_t>(block_.size()));
    out_.insert(out_.end(), block_.begin(), block_.end());
    block_.clear();
  }

  std::vector<std::uint8_t>& out_;
  std::array<std::uint32_t, kTableSlots> table_{};
  // Runs: for each code the length of the run of one byte it stands for (0: not a run) and that
  // byte; for each byte its longest run in the table and the codes of its runs by length (read
  // only up to that longest run, so never read before written).
  std::array<std::uint16_t, kCodeCount> run_length_{};
  std::array<std::uint8_t, kCodeCount> run_byte_{};
  std::array<std::uint16_t, 256> longest_run_{};
  std::unique_ptr<std::uint16_t[]> run_codes_ =
      std::make_unique_for_overwrite<std::uint16_t[]>(256 * kCodeCount);
  int code_size_ = 9;
  int next_free_ = kFirstFreeCode;
  int limit_ = 512;
  int prefix_ = 0;
  bool have_prefix_ = false;
  std::uint32_t accumulator_ = 0;  // fewer than 8 bits wait here between codes
  int bit_count_ = 0;
  std::vector<std::uint8_t> block_;
};

void CheckGifSize(int width, int height) {
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
    throw std::invalid_argument("image size does not fit a GIF file");
}

// Everything before the LZW data: the screen, the global colour table (written by PutPalette,
// which may come later) and the image descriptor.
constexpr std::size_t kPaletteAt = 13;
constexpr std::size_t kHeaderSize = kPaletteAt + 768 + 11;

void PutHeader(std::vector<std::uint8_t>& out, int width, int height) {
  for (char c : {'G', 'I', 'F', '8', '7', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(0xF7);  // global table of 256 entries, 8-bit colour resolution
  out.push_back(0);     // background colour index
  out.push_back(0);     // pixel aspect ratio
  out.resize(out.size() + 768);
  out.push_back(0x2C);
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(0x00);  // no local table, not interlaced
  out.push_back(8);     // minimum code size
}

void PutPalette(std::vector<std::uint8_t>& out, const std::array<PaletteEntry, 256>& palette) {
  std::size_t at = kPaletteAt;
  for (const PaletteEntry& e : palette) {
    out[at++] = e.Red;
    out[at++] = e.Green;
    out[at++] = e.Blue;
  }
}

void PutTrailer(std::vector<std::uint8_t>& out) {
  out.push_back(0x00);
  out.push_back(0x3B);
}

// The LZW data of rows as the reduction hands them over.
class GifRowEncoder final : public IIndexedRowSink {
 public:
  explicit GifRowEncoder(std::vector<std::uint8_t>& out) : out_(out) { Begin(); }
  bool Row(const std::uint8_t* indices, std::size_t width) override {
    encoder_->FeedAll(indices, width);
    return true;
  }
  bool Restart() override {
    out_.resize(kHeaderSize);
    Begin();
    return true;
  }
  void Finish() { encoder_->Finish(); }

 private:
  void Begin() {
    encoder_ = std::make_unique<LzwEncoder>(out_);
    encoder_->Start();
  }
  std::vector<std::uint8_t>& out_;
  std::unique_ptr<LzwEncoder> encoder_;
};

}  // namespace

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image) {
  CheckGifSize(image.Width, image.Height);
  if (image.Indices.size() !=
      static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
    throw std::invalid_argument("image size does not fit a GIF file");
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + 16 + image.Indices.size() / 2);
  PutHeader(out, image.Width, image.Height);
  PutPalette(out, image.Palette);
  auto encoder = std::make_unique<LzwEncoder>(out);
  encoder->Start();
  encoder->FeedAll(image.Indices.data(), image.Indices.size());  // top row first
  encoder->Finish();
  PutTrailer(out);
  return out;
}

std::vector<std::uint8_t> EncodeArgbGif(int width, int height, const std::uint32_t* first_row,
                                        std::ptrdiff_t row_stride) {
  CheckGifSize(width, height);
  std::vector<std::uint8_t> out;
  // A chart packs to a small part of a byte per pixel.
  out.reserve(kHeaderSize + 16 +
              static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 8);
  PutHeader(out, width, height);
  GifRowEncoder rows(out);
  const ReducedColours colours = ReduceArgbRows(width, height, first_row, row_stride, rows);
  rows.Finish();
  PutPalette(out, colours.Palette);
  PutTrailer(out);
  return out;
}

bool WriteArgbGif(int width, int height, const std::uint32_t* first_row, std::ptrdiff_t row_stride,
                  const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodeArgbGif(width, height, first_row, row_stride);
  } catch (const std::invalid_argument&) {
    return false;
  }
  return TryReplaceFileBytes(path, bytes);
}

bool WriteGif(const IndexedImage& image, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodeGif(image);
  } catch (const std::invalid_argument&) {
    return false;
  }
  // An image written over an older one never leaves a half-written file.
  return TryReplaceFileBytes(path, bytes);
}

}  // namespace tickwise
