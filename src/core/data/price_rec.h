// The normalized price record, the price window and the small codes that travel with a series.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tickwise {

// One trading day. Data files are nothing but these records, oldest first; the on-disk layout is
// 40 bytes, little-endian, fields in this order (see record_codec.h for the byte-level form).
struct PriceRec {
  double Date = 0;  // days since 1899-12-30; 0 marks an empty slot or the end of the data
  float Open = 0;
  float High = 0;
  float Low = 0;
  float Close = 0;
  float Volume = 0;
  float OpenInt = 0;
  float TcBop = 0;  // balance of power delivered by the TC2005 server
  float TcMs = 0;   // money stream delivered by the TC2005 server
};
static_assert(sizeof(PriceRec) == 40, "PriceRec must be the 40-byte data-file record");
static_assert(offsetof(PriceRec, Open) == 8 && offsetof(PriceRec, TcMs) == 36);

inline constexpr std::size_t kPriceRecSize = 40;

// Which PriceRec fields a series carries; compared by order.
using DataFormat = std::uint8_t;
inline constexpr DataFormat dfNone = 0;
inline constexpr DataFormat dfClose = 1;
inline constexpr DataFormat dfCloseVol = 2;
inline constexpr DataFormat dfHLC = 3;
inline constexpr DataFormat dfHLCV = 4;
inline constexpr DataFormat dfOHLCV = 5;
inline constexpr DataFormat dfOHLCVI = 6;
inline constexpr DataFormat dfTcServer = 7;

// The item order of the source list of the data pick dialog; stored by the main window.
enum class SourceType : std::uint8_t {
  Ascii = 0,
  MetaStock = 1,
  Tc2000v3 = 2,
  Csi = 3,
  Tc2005Server = 4,
};

enum class Interval : std::uint8_t { Daily = 0, Weekly = 1, Monthly = 2 };

// A chart's in-memory window: the newest bar shown sits in slot 511, older bars below it, and the
// slot just below the oldest loaded bar has Date 0. At most 511 bars are loaded.
inline constexpr int kPriceWindowSlots = 512;
inline constexpr int kMaxWindowBars = 511;
using PriceWindow = std::array<PriceRec, kPriceWindowSlots>;

}  // namespace tickwise
