// Finding a byte in a line eight bytes at a time: price files are scanned for line ends and field
// separators on every byte, so the scan must not go byte by byte.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tickwise {

namespace detail {
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
// The high bit of every byte that is zero. Bytes above a zero byte may be marked as well, but the
// lowest marked byte is always a zero byte, and only the lowest one is used.
constexpr std::uint64_t ZeroBytes(std::uint64_t x) {
  return (x - kEveryByte) & ~x & kHighBits;
}
constexpr std::uint64_t Broadcast(char c) {
  return kEveryByte * static_cast<unsigned char>(c);
}
}  // namespace detail

// The first byte in [p, end) equal to `a` or `b`, or `end` when there is none.
inline const char* FindEither(const char* p, const char* end, char a, char b) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t wa = detail::Broadcast(a), wb = detail::Broadcast(b);
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t hits = detail::ZeroBytes(word ^ wa) | detail::ZeroBytes(word ^ wb);
      if (hits != 0) return p + (std::countr_zero(hits) >> 3);
    }
  }
  while (p != end && *p != a && *p != b) ++p;
  return p;
}

// The first byte in [p, end) equal to `a`, or `end` when there is none.
inline const char* FindByte(const char* p, const char* end, char a) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t wa = detail::Broadcast(a);
    for (; end - p >= 8; p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t hits = detail::ZeroBytes(word ^ wa);
      if (hits != 0) return p + (std::countr_zero(hits) >> 3);
    }
  }
  while (p != end && *p != a) ++p;
  return p;
}

}  // namespace tickwise
