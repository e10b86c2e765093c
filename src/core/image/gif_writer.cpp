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

// How many of the first `limit` bytes at `p` are `c` in a row (p[0] is c; at least 1). The
// first `readable` bytes (at least `limit`) may be read: eight at a time where the machine
// stores the first byte lowest, so a short run is counted with one comparison.
std::size_t SameBytes(const std::uint8_t* p, std::size_t limit, std::size_t readable,
                      std::uint8_t c) {
  std::size_t k = 1;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * c;
    for (; k + 8 <= readable; k += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + k, 8);
      const std::size_t same = k + static_cast<std::size_t>(std::countr_zero(word ^ pattern)) / 8;
      if (same < k + 8 || same >= limit) return std::min(same, limit);
    }
  }
  while (k < limit && p[k] == c) ++k;
  return k;
}

// The variable-length-code LZW compressor with its bit accumulator and block buffer.
//
// The dictionary maps (prefix code, byte) to a code; the codes written depend only on the greedy
// longest match and the order in which codes are given out, never on where the map keeps them.
// Two maps: a dense table of each code's continuations, one 16-bit entry per byte value below a
// power of two (a chart of 8 colours: 4096 x 8 entries, 64 KB), where each step of the match is
// one load; and, once a byte of 64 or more is seen, a hash table over every byte value.
//
// Chart images are long runs of one colour, inside the strings the match walks as well as on
// their own. The codes that extend one string by more and more of one byte form a chain: the
// string, the string and c, the string and c c, ... (a byte's own code starts the chain of its
// runs). The table holds each chain up to its longest member and no further, so where the
// match has reached a member and c follows, it takes as many c as the input and the chain allow
// at once; the step after that is an ordinary one.
class LzwEncoder {
 public:
  LzwEncoder(std::vector<std::uint8_t>& out, GifDictionary dictionary) : out_(out) {
    if (dictionary == GifDictionary::Hashed) {
      dense_bits_ = 0;
    } else {
      dense_bits_ = kFirstDenseBits;
      dense_ = std::make_unique_for_overwrite<std::uint16_t[]>(kCodeCount << dense_bits_);
    }
    ResetTable();
  }

  // Feeds every byte of `data`.
  void FeedAll(const std::uint8_t* data, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
      if (!dense_) {
        FeedHashed(data + i, n - i);
        return;
      }
      i = FeedDense(data, i, n);
      if (i < n) Widen(data[i]);
    }
  }

  void Start() { Emit(kClearCode); }

  void Finish() {
    if (have_prefix_) Emit(prefix_);
    Emit(kEndCode);
    if (bit_count_ > 0) PutByte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    if (block_size_ > 0) WriteBlock();
  }

 private:
  static constexpr int kFirstDenseBits = 3;
  static constexpr int kMostDenseBits = 6;

  // Feeds data[i, n) through the dense table (entries: the code, 0 for none; codes of
  // continuations start at 258) up to the end or the first byte the table has no column for;
  // returns where it stopped.
  std::size_t FeedDense(const std::uint8_t* data, std::size_t i, const std::size_t n) {
    std::uint16_t* const table = dense_.get();
    const int bits = dense_bits_;
    const unsigned columns = 1u << bits;
    if (!have_prefix_) {
      if (data[i] >= columns) return i;
      prefix_ = data[i++];
      have_prefix_ = true;
    }
    int prefix = prefix_;
    if (i < n && last_byte_[static_cast<std::size_t>(prefix)] == data[i])
      prefix = TakeChain(prefix, data, i, n);
    while (i < n) {
      const unsigned c = data[i];
      if (c >= columns) break;
      const std::uint16_t next = table[static_cast<unsigned>(prefix) << bits | c];
      ++i;
      if (next != 0) {
        prefix = next;
        if (i < n && data[i] == c) prefix = TakeChain(prefix, data, i, n);
        continue;
      }
      const int code = next_free_;
      table[static_cast<unsigned>(prefix) << bits | c] = static_cast<std::uint16_t>(code);
      std::memset(table + (static_cast<std::size_t>(code) << bits), 0,
                  columns * sizeof(std::uint16_t));
      AddToChain(prefix, static_cast<std::uint8_t>(c), code);
      Emit(prefix);
      prefix = static_cast<int>(c);
      NextCode();
    }
    prefix_ = prefix;
    return i;
  }

  // Makes the dense table take byte `c`: more columns, or the hash table beyond 64.
  void Widen(std::uint8_t c) {
    const int old_bits = dense_bits_;
    const unsigned old_columns = 1u << old_bits;
    const int bits = std::bit_width(static_cast<unsigned>(c));
    const std::uint16_t* old_table = dense_.get();
    // The rows in use: the roots below the old width and the codes given out so far.
    const auto for_each_row = [&](auto&& f) {
      for (int row = 0; row < static_cast<int>(old_columns); ++row) f(row);
      for (int row = kFirstFreeCode; row < next_free_; ++row) f(row);
    };
    if (bits > kMostDenseBits) {
      table_.fill(0);
      for_each_row([&](int row) {
        for (unsigned b = 0; b < old_columns; ++b) {
          const std::uint16_t e = old_table[static_cast<std::size_t>(row) << old_bits | b];
          if (e != 0) Insert(static_cast<std::uint32_t>(row) << 8 | b, e);
        }
      });
      dense_.reset();
      dense_bits_ = 0;
      return;
    }
    const unsigned columns = 1u << bits;
    auto table = std::make_unique_for_overwrite<std::uint16_t[]>(kCodeCount << bits);
    for (unsigned row = old_columns; row < columns; ++row)
      std::memset(table.get() + (static_cast<std::size_t>(row) << bits), 0,
                  columns * sizeof(std::uint16_t));
    for_each_row([&](int row) {
      std::uint16_t* to = table.get() + (static_cast<std::size_t>(row) << bits);
      std::memcpy(to, old_table + (static_cast<std::size_t>(row) << old_bits),
                  old_columns * sizeof(std::uint16_t));
      std::memset(to + old_columns, 0, (columns - old_columns) * sizeof(std::uint16_t));
    });
    dense_ = std::move(table);
    dense_bits_ = bits;
  }

  // The hash table: open addressing over 8192 packed slots (32 KB): key in the low 20 bits, code
  // in the high 12. Codes start at 258, so 0 marks a free slot.
  static std::uint32_t Slot(std::uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kTableBits); }

  void Insert(std::uint32_t key, int code) {
    std::uint32_t h = Slot(key);
    while (table_[h] != 0) h = (h + 1) & (kTableSlots - 1);
    table_[h] = key | static_cast<std::uint32_t>(code) << 20;
  }

  void FeedHashed(const std::uint8_t* data, std::size_t n) {
    std::size_t i = 0;
    if (!have_prefix_) {
      prefix_ = data[i++];
      have_prefix_ = true;
    }
    if (i < n && last_byte_[static_cast<std::size_t>(prefix_)] == data[i])
      prefix_ = TakeChain(prefix_, data, i, n);
    while (i < n) {
      const std::uint8_t c = data[i++];
      const std::uint32_t key = static_cast<std::uint32_t>(prefix_) << 8 | c;
      std::uint32_t h = Slot(key);
      bool found = false;
      for (;;) {
        const std::uint32_t slot = table_[h];
        if (slot == 0) break;
        if ((slot & 0xFFFFF) == key) {
          prefix_ = static_cast<int>(slot >> 20);
          found = true;
          break;
        }
        h = (h + 1) & (kTableSlots - 1);  // never full: at most 3838 of 8192 slots are used
      }
      if (found) {
        if (i < n && data[i] == c) prefix_ = TakeChain(prefix_, data, i, n);
        continue;
      }
      table_[h] = key | static_cast<std::uint32_t>(next_free_) << 20;
      AddToChain(prefix_, c, next_free_);
      Emit(prefix_);
      prefix_ = c;
      NextCode();
    }
  }

  // The match has reached `code`, whose last byte is data[i]: takes the byte as often as it
  // follows and the code's chain goes on. Returns the code reached and moves i past the bytes.
  int TakeChain(int code, const std::uint8_t* data, std::size_t& i, std::size_t n) {
    const auto k = static_cast<std::size_t>(code);
    const std::size_t chain = chain_of_[k];
    const std::size_t have = place_[k];
    const std::size_t longest = chain_longest_[chain];
    if (longest <= have) return code;
    const std::size_t more = SameBytes(data + i, std::min(longest - have, n - i), n - i, data[i]);
    i += more;
    return chain_codes_[chain_start_[chain] + have + more];
  }

  // Code `code` was given to (prefix, c): the next member of the prefix's chain when the prefix
  // ends in c, else the first of a new chain.
  void AddToChain(int prefix, std::uint8_t c, int code) {
    const auto p = static_cast<std::size_t>(prefix);
    const auto k = static_cast<std::size_t>(code);
    last_byte_[k] = c;
    if (last_byte_[p] != c) {
      const std::size_t chain = chains_++;
      chain_of_[k] = static_cast<std::uint16_t>(chain);
      place_[k] = 1;
      chain_longest_[chain] = 1;
      chain_room_[chain] = 0;
      return;
    }
    const std::size_t chain = chain_of_[p];
    const std::size_t place = place_[p] + 1u;
    chain_of_[k] = static_cast<std::uint16_t>(chain);
    place_[k] = static_cast<std::uint16_t>(place);
    // A chain whose members no longer fit would be left at the longest one kept (the match then
    // goes on from there one byte at a time and reaches the same code); see kChainStore.
    if (chain_longest_[chain] + 1u != place || !MakeRoom(chain, place)) return;
    chain_codes_[chain_start_[chain] + place] = static_cast<std::uint16_t>(code);
    chain_longest_[chain] = static_cast<std::uint16_t>(place);
  }

  // Room for member `place` of a chain: members 2 and on are kept (a chain is entered by an
  // ordinary step), in a block of the store that grows by doubling.
  bool MakeRoom(std::size_t chain, std::size_t place) {
    const std::size_t room = chain_room_[chain];
    if (place < room) return true;
    const std::size_t wanted = std::max<std::size_t>(8, 2 * place);
    const std::size_t start = chain_start_[chain];
    if (room != 0 && start + room == store_used_ && start + wanted <= kChainStore) {
      store_used_ = start + wanted;  // the last block grows where it is
    } else {
      if (store_used_ + wanted > kChainStore) return false;
      std::memcpy(chain_codes_.get() + store_used_, chain_codes_.get() + start,
                  std::min(room, place) * sizeof(std::uint16_t));
      chain_start_[chain] = static_cast<std::uint32_t>(store_used_);
      store_used_ += wanted;
    }
    chain_room_[chain] = static_cast<std::uint16_t>(wanted);
    return true;
  }

  // The code after the one just given out: wider codes, or a clear code and a fresh table at the
  // 12-bit limit.
  void NextCode() {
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

  void ResetTable() {
    // Each byte's own code is the first member of the chain of its runs.
    for (std::size_t b = 0; b < 256; ++b) {
      last_byte_[b] = static_cast<std::uint8_t>(b);
      chain_of_[b] = static_cast<std::uint16_t>(b);
      place_[b] = 1;
      chain_longest_[b] = 1;
      chain_room_[b] = 0;
    }
    chains_ = 256;
    store_used_ = 0;
    code_size_ = 9;
    next_free_ = kFirstFreeCode;
    limit_ = 512;
    if (dense_) {
      // The roots' rows; a code's row is cleared when the code is given out.
      std::memset(dense_.get(), 0, (std::size_t{1} << (2 * dense_bits_)) * sizeof(std::uint16_t));
    } else {
      table_.fill(0);
    }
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
    block_[block_size_++] = b;
    if (block_size_ == 255) WriteBlock();
  }

  void WriteBlock() {
    out_.push_back(static_cast<std::uint8_t>(block_size_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + block_size_);
    block_size_ = 0;
  }

  std::vector<std::uint8_t>& out_;
  std::unique_ptr<std::uint16_t[]> dense_;  // kCodeCount rows of 1 << dense_bits_ entries
  int dense_bits_ = 0;
  std::array<std::uint32_t, kTableSlots> table_;  // used without a dense table
  // Chains: for each code its last byte, its chain and its place in it (a byte's own code: 1);
  // for each chain its longest member kept and where its members lie in the store.
  static constexpr std::size_t kChainCount = 256 + kCodeCount;
  // A chain takes at most eight entries per member (eight for places 2 to 7, then blocks that
  // double: fewer than 4 x (members + 1) in all), and one table has at most 3838 members: they
  // always fit.
  static constexpr std::size_t kChainStore = 8 * kCodeCount;
  std::array<std::uint8_t, kCodeCount> last_byte_;
  std::array<std::uint16_t, kCodeCount> chain_of_;
  std::array<std::uint16_t, kCodeCount> place_;
  std::array<std::uint16_t, kChainCount> chain_longest_;
  std::array<std::uint16_t, kChainCount> chain_room_;
  std::array<std::uint32_t, kChainCount> chain_start_;
  std::unique_ptr<std::uint16_t[]> chain_codes_ =
      std::make_unique_for_overwrite<std::uint16_t[]>(kChainStore);
  std::size_t chains_ = 256;
  std::size_t store_used_ = 0;
  int code_size_ = 9;
  int next_free_ = kFirstFreeCode;
  int limit_ = 512;
  int prefix_ = 0;
  bool have_prefix_ = false;
  std::uint32_t accumulator_ = 0;  // fewer than 8 bits wait here between codes
  int bit_count_ = 0;
  std::array<std::uint8_t, 255> block_;
  std::size_t block_size_ = 0;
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
    encoder_ = std::make_unique<LzwEncoder>(out_, GifDictionary::Chosen);
    encoder_->Start();
  }
  std::vector<std::uint8_t>& out_;
  std::unique_ptr<LzwEncoder> encoder_;
};

}  // namespace

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image) {
  return EncodeGif(image, GifDictionary::Chosen);
}

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image, GifDictionary dictionary) {
  CheckGifSize(image.Width, image.Height);
  if (image.Indices.size() !=
      static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
    throw std::invalid_argument("image size does not fit a GIF file");
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + 16 + image.Indices.size() / 2);
  PutHeader(out, image.Width, image.Height);
  PutPalette(out, image.Palette);
  auto encoder = std::make_unique<LzwEncoder>(out, dictionary);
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
