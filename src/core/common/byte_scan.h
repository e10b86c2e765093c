// Finding a byte in a line eight bytes at a time: price files are scanned for line ends and field
// separators on every byte, so the scan must not go byte by byte. Digits are read the same way.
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

// The decimal digits at the start of [p, p + limit), limit at most 8: how many and the number
// they make. All eight bytes at `p` are read (those from `limit` on count as no digit), so they
// must be readable; the digits are found and combined a word at a time.
struct DigitRun {
  std::uint64_t value = 0;
  int length = 0;
};
inline DigitRun LeadingDigits(const char* p, int limit) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // Digits become 0..9; every other byte gets its high bit in `other`. A byte of 0x8A or more
    // carries into the byte above it, but it is marked itself, and only the lowest mark is used.
    const std::uint64_t x = word ^ detail::Broadcast('0');
    std::uint64_t other = ((x + detail::kEveryByte * 0x76) | x) & detail::kHighBits;
    if (limit < 8) other |= detail::kHighBits << (8 * limit);
    const int length = std::countr_zero(other) >> 3;
    if (length == 0) return {};
    // The digits moved to the top bytes (zeros before them change nothing), then combined in
    // pairs, fours and eights.
    std::uint64_t v = x << (8 * (8 - length));
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    return {v, length};
  }
  DigitRun run;
  while (run.length < limit && static_cast<unsigned char>(p[run.length] - '0') <= 9)
    run.value = run.value * 10 + static_cast<unsigned>(p[run.length++] - '0');
  return run;
}

}  // namespace tickwise
