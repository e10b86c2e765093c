// A cursor over the bytes of one binary record. Every read is checked against the end; once a
// read has failed the cursor stays failed and every further read yields zeros, so a caller
// parses a whole record and tests Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tickwise {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  std::size_t Offset() const { return offset_; }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - offset_; }

  // Moves to `offset` from the start; fails when it lies beyond the end.
  ByteCursor& Seek(std::size_t offset) {
    if (!ok_ || offset > bytes_.size()) return Fail();
    offset_ = offset;
    return *this;
  }
  ByteCursor& Skip(std::size_t count) {
    if (!Has(count)) return Fail();
    offset_ += count;
    return *this;
  }

  std::uint8_t U8() {
    const std::uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  // Little-endian unsigned 16-bit value.
  std::uint16_t U16() {
    const std::uint8_t* p = Take(2);
    return p ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : 0;
  }
  // `count` bytes as text; empty after a failure.
  std::string_view Text(std::size_t count) {
    const std::uint8_t* p = Take(count);
    return p ? std::string_view(reinterpret_cast<const char*>(p), count) : std::string_view();
  }
  // Four bytes in file order (an MBF single, for example); zeros after a failure.
  void Bytes4(std::uint8_t out[4]) {
    const std::uint8_t* p = Take(4);
    for (int i = 0; i < 4; ++i) out[i] = p ? p[i] : 0;
  }

 private:
  // Written so that offset + count cannot overflow.
  bool Has(std::size_t count) const { return ok_ && count <= bytes_.size() - offset_; }
  const std::uint8_t* Take(std::size_t count) {
    if (!Has(count)) {
      Fail();
      return nullptr;
    }
    const std::uint8_t* p = bytes_.data() + offset_;
    offset_ += count;
    return p;
  }
  ByteCursor& Fail() {
    ok_ = false;
    return *this;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace tickwise
