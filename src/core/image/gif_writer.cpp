#include "core/image/gif_writer.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "core/common/safe_file.h"

namespace tickwise {
namespace {

constexpr int kHashSlots = 17777;
constexpr std::uint16_t kEmptySlot = 0xFFFF;
constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kMaxCodeSize = 12;

void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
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
    int h = (c << 4) ^ prefix_;
    const int step = h == 0 ? 1 : kHashSlots - h;
    int probes = 0;
    while (codes_[static_cast<std::size_t>(h)] != kEmptySlot) {
      if (prefixes_[static_cast<std::size_t>(h)] == prefix_ &&
          bytes_[static_cast<std::size_t>(h)] == c) {
        prefix_ = codes_[static_cast<std::size_t>(h)];
        return;
      }
      // The table never holds more than 3838 codes; should a probe cycle ever be shorter than
      // the slots in use, going on one slot at a time still reaches an empty one.
      h -= ++probes > kHashSlots ? 1 : step;
      if (h < 0) h += kHashSlots;
    }
    codes_[static_cast<std::size_t>(h)] = static_cast<std::uint16_t>(next_free_);
    prefixes_[static_cast<std::size_t>(h)] = static_cast<std::uint16_t>(prefix_);
    bytes_[static_cast<std::size_t>(h)] = c;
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

  void Start() { Emit(kClearCode); }

  void Finish() {
    if (have_prefix_) Emit(prefix_);
    Emit(kEndCode);
    if (bit_count_ > 0) PutByte(accumulator_);
    if (!block_.empty()) WriteBlock();
  }

 private:
  void ResetTable() {
    code_size_ = 9;
    next_free_ = kFirstFreeCode;
    limit_ = 512;
    codes_.fill(kEmptySlot);
  }

  void Emit(int code) {
    for (int i = 0; i < code_size_; ++i) {
      if ((code >> i) & 1)
        accumulator_ = static_cast<std::uint8_t>(accumulator_ | (1u << bit_count_));
      if (++bit_count_ == 8) {
        PutByte(accumulator_);
        accumulator_ = 0;
        bit_count_ = 0;
      }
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
  std::array<std::uint16_t, kHashSlots> codes_{};
  std::array<std::uint16_t, kHashSlots> prefixes_{};
  std::array<std::uint8_t, kHashSlots> bytes_{};
  int code_size_ = 9;
  int next_free_ = kFirstFreeCode;
  int limit_ = 512;
  int prefix_ = 0;
  bool have_prefix_ = false;
  std::uint8_t accumulator_ = 0;
  int bit_count_ = 0;
  std::vector<std::uint8_t> block_;
};

}  // namespace

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image) {
  if (image.Width < 1 || image.Height < 1 || image.Width > 0xFFFF || image.Height > 0xFFFF ||
      image.Indices.size() !=
          static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
    throw std::invalid_argument("image size does not fit a GIF file");
  std::vector<std::uint8_t> out;
  out.reserve(800 + image.Indices.size() / 2);
  for (char c : {'G', 'I', 'F', '8', '7', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
  PutWord(out, image.Width);
  PutWord(out, image.Height);
  out.push_back(0xF7);  // global table of 256 entries, 8-bit colour resolution
  out.push_back(0);     // background colour index
  out.push_back(0);     // pixel aspect ratio
  for (const PaletteEntry& e : image.Palette) {
    out.push_back(e.Red);
    out.push_back(e.Green);
    out.push_back(e.Blue);
  }
  out.push_back(0x2C);
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, image.Width);
  PutWord(out, image.Height);
  out.push_back(0x00);  // no local table, not interlaced
  out.push_back(8);     // minimum code size

  auto encoder = std::make_unique<LzwEncoder>(out);
  encoder->Start();
  for (std::uint8_t index : image.Indices) encoder->Feed(index);  // top row first
  encoder->Finish();
  out.push_back(0x00);
  out.push_back(0x3B);
  return out;
}

bool WriteGif(const IndexedImage& image, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodeGif(image);
  } catch (const std::invalid_argument&) {
    return false;
  }
  // An image written over an older one never leaves a half-written file.
  try {
    ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                               bytes.size()));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace tickwise
