// Field-by-field little-endian encoding of the 40-byte PriceRec.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/data/price_rec.h"

namespace tickwise {

namespace detail {
// Reads four bytes as a little-endian value on any host. For example, bytes 01 02 03 04 give
// 0x04030201. On little-endian hosts a single memcpy does this without needing alignment.
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
// The low word comes first, so all eight bytes are in little-endian order.
inline std::uint64_t LoadU64(const std::uint8_t* p) {
  return std::uint64_t(LoadU32(p)) | std::uint64_t(LoadU32(p + 4)) << 32;
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 4);  // one store instead of four
    return;
  }
  // This byte-by-byte store is the path for big-endian hosts and writes the same byte order as the
  // memcpy above.
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}
inline void StoreU64(std::uint8_t* p, std::uint64_t v) {
  StoreU32(p, std::uint32_t(v));
  StoreU32(p + 4, std::uint32_t(v >> 32));
}
// memcpy moves the bit pattern unchanged and avoids aliasing a uint32_t as a float.
inline float LoadF32(const std::uint8_t* p) {
  std::uint32_t bits = LoadU32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline double LoadF64(const std::uint8_t* p) {
  std::uint64_t bits = LoadU64(p);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}
inline void StoreF32(std::uint8_t* p, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  StoreU32(p, bits);
}
inline void StoreF64(std::uint8_t* p, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  StoreU64(p, bits);
}
}  // namespace detail

// Offset 0 Date (double), then Open, High, Low, Close, Volume, OpenInt, TcBop, TcMs (singles).
inline void EncodePriceRec(const PriceRec& r, std::uint8_t* out) {
  // Date fills bytes 0 to 7, and the eight singles follow at 8, 12, and so on up to 36, ending at
  // 40, which is kPriceRecSize.
  detail::StoreF64(out, r.Date);
  const float fields[8] = {r.Open, r.High, r.Low, r.Close, r.Volume, r.OpenInt, r.TcBop, r.TcMs};
  for (int i = 0; i < 8; ++i) detail::StoreF32(out + 8 + 4 * i, fields[i]);
}

// Reverses EncodePriceRec field by field, so `in` must point to at least 40 readable bytes.
inline PriceRec DecodePriceRec(const std::uint8_t* in) {
  PriceRec r;
  r.Date = detail::LoadF64(in);
  r.Open = detail::LoadF32(in + 8);
  r.High = detail::LoadF32(in + 12);
  r.Low = detail::LoadF32(in + 16);
  r.Close = detail::LoadF32(in + 20);
  r.Volume = detail::LoadF32(in + 24);
  r.OpenInt = detail::LoadF32(in + 28);
  r.TcBop = detail::LoadF32(in + 32);
  r.TcMs = detail::LoadF32(in + 36);
  return r;
}

}  // namespace tickwise
