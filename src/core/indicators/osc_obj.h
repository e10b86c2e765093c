// The indicator record TOscObj (kind 0 is the price plot's own record), the output buffer of a
// computation and the pieces every computation shares: the common prologue, FirstBar and the
// conversion of a length parameter to a whole number.
#pragma once

#include <array>
#include <cstdint>

#include "core/data/price_rec.h"

namespace tickwise {

class CalcContext;
class ValueReader;
class ValueWriter;

// 0 = the price plot's record, 1..30 = an indicator kind (item index + 1 of the indicator lists).
using IndicatorKind = std::uint8_t;
inline constexpr int kIndicatorKindCount = 30;

// One output slot per price-window slot: values 0..2 are output lines 0..2, value 3 the input
// series or a fourth output. Zero-filled (`OscBuffer buf{};`) before every computation.
inline constexpr int kOscSlots = 512;
using OscSlot = std::array<float, 4>;
using OscBuffer = std::array<OscSlot, kOscSlots>;
static_assert(sizeof(OscBuffer) == 8192);

// Price fields by PriceField code.
inline constexpr std::uint8_t kPriceHigh = 0;
inline constexpr std::uint8_t kPriceLow = 1;
inline constexpr std::uint8_t kPriceClose = 2;

// The longest lookback a window of 512 slots can ever serve; a length beyond it gives the
// "Oscillator value too large for data." result instead of reaching outside the window.
inline constexpr std::int32_t kMaxLookback = 511;

// A length parameter as a whole number, truncated toward zero. Values that are not numbers give 0
// and huge values are held at +-1000000, so that no later arithmetic overflows.
std::int32_t TruncLength(long double value);

// The slot of the oldest loaded bar: 512 - bar count, or 1 when the window is full.
std::int32_t FirstBarOf(std::int32_t bar_count);

// The price a PriceField code names (0 High, 1 Low, anything else Close).
inline float PriceOf(const PriceRec& rec, std::uint8_t price_field) {
  switch (price_field) {
    case kPriceHigh:
      return rec.High;
    case kPriceLow:
      return rec.Low;
    default:
      return rec.Close;
  }
}

class TOscObj {
 public:
  TOscObj() = default;
  virtual ~TOscObj() = default;
  TOscObj(const TOscObj&) = default;
  TOscObj& operator=(const TOscObj&) = default;

  // Computes the indicator into `buffer` (zero-filled by the caller, see PrepareCalc). `shortfall`
  // is 0 unless the common prologue finds too few bars; a negative value means the lookback cannot
  // be served. `context` holds what the computation may need besides (scratch space, where to
  // report). The plain record computes nothing.
  virtual void Calc(const PriceWindow& prices, OscBuffer& buffer, std::int32_t& shortfall,
                    CalcContext& context);

  void SetDataFormat(std::uint8_t code);
  void SetStyle(std::uint8_t value) { Style = value; }
  void SetShowVolume(bool value) { ShowVolume = value; }
  void SetPane(std::uint8_t value) { Pane = value; }
  void SetDisplayCount(std::int32_t value) { DisplayCount = value; }
  void SetBarCount(std::int32_t value) { BarCount = value; }
  // For the kinds that compute one line per length (catalogue) the count of lengths follows.
  void SetNumLines(std::int32_t value);
  float GetParam(int index) const { return Params[Clamp4(index)]; }
  void SetParam(int index, float value) { Params[Clamp4(index)] = value; }
  float GetLevel(int index) const { return Levels[Clamp4(index)]; }
  // The largest of the first NumParams parameters, starting from 0.
  float MaxParam() const;
  // The slot of the oldest loaded bar for the current BarCount.
  std::int32_t FirstBar() const { return FirstBarOf(BarCount); }

  // The persisted fields in value-stream order (throws EStreamReadError on malformed input).
  void ReadData(ValueReader& reader);
  void WriteData(ValueWriter& writer) const;
  // Every persisted field except Format.
  void CopyFrom(const TOscObj& source);

  // Fields in declaration order; all zero until a kind's constructor sets its defaults.
  std::uint8_t Format = 0;
  IndicatorKind Kind = 0;
  std::uint8_t Interval = 0;
  std::int32_t Zoom = 0;
  std::uint8_t Style = 0;
  std::uint8_t Pane = 0;
  std::uint8_t VolumeMode = 0;
  bool Overlay = false;
  bool ShowVolume = false;
  bool Reserved1 = false;
  std::uint8_t DrawOption = 0;
  std::array<std::int32_t, 4> ChartColors{};
  std::array<std::int32_t, 2> AuxColors{};
  std::array<std::int32_t, 3> LineColors{};
  std::int32_t BandColor = 0;
  std::int32_t NumLines = 0;
  std::int32_t NumParams = 0;
  std::array<float, 4> Params{};
  std::uint8_t PriceField = 0;
  std::int32_t NumLevels = 0;
  std::array<float, 4> Levels{};
  std::int32_t DisplayCount = 0;
  std::int32_t BarCount = 0;
  bool Relaxed = false;
  bool Recycle = false;
  bool Reserved2 = false;

 protected:
  // The common prologue: sets `shortfall`, shortens DisplayCount when the loaded bars cannot
  // serve the display plus `lookback`, and returns false when nothing may be computed (negative
  // shortfall).
  bool Prologue(std::int32_t lookback, std::int32_t& shortfall);
  // Copies the PriceField price of every slot from FirstBar to 511 into value 3.
  void CopyPriceToValue3(const PriceWindow& prices, OscBuffer& buffer) const;
  // The PriceField price of one slot.
  float P(const PriceWindow& prices, std::int32_t slot) const {
    return PriceOf(prices[static_cast<std::size_t>(slot)], PriceField);
  }

 private:
  static int Clamp4(int index) { return index < 0 ? 0 : (index > 3 ? 3 : index); }
};

}  // namespace tickwise
