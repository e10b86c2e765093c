/*
 * Shared machinery of every indicator record: length conversion, the first loaded slot, the common
 * prologue that shrinks DisplayCount to what the loaded bars can serve, data-format adjustments
 * that touch only the price plot's record, and persistence. WriteData and ReadData must walk the
 * fields in the same order, and CopyFrom copies that same set. Format, Pane, VolumeMode,
 * NumLevels, Levels, DisplayCount and BarCount are never streamed.
 */
#include "core/indicators/osc_obj.h"

#include <cmath>
#include <cstdint>

#include "core/common/value_stream.h"
#include "core/indicators/checked_math.h"
#include "core/indicators/indicator_catalogue.h"

namespace tickwise {

// The NaN test comes first because every comparison with NaN is false and the cast would then be
// undefined; clamping before the cast keeps it defined, e.g. 14.9 gives 14 and -2.7 gives -2.
std::int32_t TruncLength(long double value) {
  if (std::isnan(value)) return 0;
  constexpr long double kLimit = 1000000.0L;
  if (value > kLimit) return static_cast<std::int32_t>(kLimit);
  if (value < -kLimit) return -static_cast<std::int32_t>(kLimit);
  return static_cast<std::int32_t>(std::trunc(value));
}

std::int32_t FirstBarOf(std::int32_t bar_count) {
  // A full window starts at slot 1, never 0, so a kind may touch the slot before FirstBar
  // (TIntensityObj writes FirstBar - 1).
  if (bar_count >= kMaxWindowBars) return 1;
  // Starting past the last slot makes every loop from FirstBar run zero times.
  if (bar_count < 0) return kPriceWindowSlots;  // no bars: nothing to compute
  return kPriceWindowSlots - bar_count;
}

// Leaves the buffer untouched.
void TOscObj::Calc(const PriceWindow&, OscBuffer&, std::int32_t& shortfall, CalcContext&) {
  shortfall = 0;
}

void TOscObj::SetDataFormat(std::uint8_t code) {
  Format = code;
  // Only the price plot's record adapts its volume and style to the format; other kinds just
  // record Format.
  if (Kind != 0) return;
  // Taken before the switch, which may clear ShowVolume.
  const auto volume_if_shown = static_cast<std::uint8_t>(ShowVolume ? 1 : 0);
  switch (code) {
    case 1:
      VolumeMode = 0;
      Style = 0;
      ShowVolume = false;
      break;
    case 2:
      VolumeMode = volume_if_shown;
      Style = 0;
      break;
    case 3:
      VolumeMode = 0;
      // Formats 3 and 4 do not allow styles 3 and 4 and fall back to style 2.
      if (Style == 3 || Style == 4) Style = 2;
      ShowVolume = false;
      break;
    case 4:
      VolumeMode = volume_if_shown;
      if (Style == 3 || Style == 4) Style = 2;
      break;
    case 5:
      VolumeMode = volume_if_shown;
      break;
    case 7:
      VolumeMode = static_cast<std::uint8_t>(ShowVolume ? 2 : 0);
      break;
    default:  // 0, 6 and unknown codes change nothing but Format
      break;
  }
}

void TOscObj::SetNumLines(std::int32_t value) {
  NumLines = value;
  const IndicatorInfo* info = FindIndicatorInfo(Kind);
  // An unknown kind, or one whose lines do not follow its lengths, keeps its NumParams.
  if (info != nullptr && info->lines_follow_lengths) NumParams = value;
}

float TOscObj::MaxParam() const {
  float m = 0;
  // Clamped to 0..4 so a negative or oversized NumParams never reads outside Params; because m
  // starts at 0, all-negative parameters give 0.
  const int count = NumParams < 0 ? 0 : (NumParams > 4 ? 4 : NumParams);
  for (int k = 0; k < count; ++k)
    if (Params[static_cast<std::size_t>(k)] > m) m = Params[static_cast<std::size_t>(k)];
  return m;
}

bool TOscObj::Prologue(std::int32_t lookback, std::int32_t& shortfall) {
  shortfall = 0;
  // A lookback no window can serve is reported, never computed.
  if (lookback > kMaxLookback) {
    shortfall = -1;
    return false;
  }
  // Computed in 64 bits so DisplayCount plus lookback cannot overflow. Example: DisplayCount 100,
  // lookback 20, BarCount 110: needed 120, missing = 20 - (110 - 100) = 10, so shortfall 10 and
  // DisplayCount becomes 90.
  const std::int64_t needed = std::int64_t{DisplayCount} + lookback;
  if (BarCount < needed) {
    const std::int64_t missing = std::int64_t{lookback} - (std::int64_t{BarCount} - DisplayCount);
    // A shortfall that does not fit 32 bits is reported like an unservable lookback, with
    // DisplayCount left unchanged.
    if (missing < 0 || missing > INT32_MAX) {
      shortfall = -1;
      return false;
    }
    shortfall = static_cast<std::int32_t>(missing);
    DisplayCount -= shortfall;
  }
  return true;
}

void TOscObj::CopyPriceToValue3(const PriceWindow& prices, OscBuffer& buffer) const {
  for (std::int32_t i = FirstBar(); i < kPriceWindowSlots; ++i)
    buffer[static_cast<std::size_t>(i)][3] = P(prices, i);
}

// Field order here is the stream format; ReadData reads it back in exactly this order, so both
// must change together.
void TOscObj::WriteData(ValueWriter& w) const {
  w.WriteInteger(Kind);
  w.WriteInteger(Interval);
  w.WriteInteger(Zoom);
  w.WriteBoolean(ShowVolume);
  w.WriteInteger(Style);
  w.WriteInteger(DrawOption);
  w.WriteBoolean(Overlay);
  for (std::int32_t c : ChartColors) w.WriteInteger(c);
  for (std::int32_t c : AuxColors) w.WriteInteger(c);
  for (std::int32_t c : LineColors) w.WriteInteger(c);
  w.WriteInteger(BandColor);
  w.WriteInteger(NumLines);
  w.WriteInteger(NumParams);
  w.WriteInteger(PriceField);
  for (float p : Params) w.WriteFloat(p);
  w.WriteBoolean(Reserved1);
  w.WriteBoolean(Relaxed);
  w.WriteBoolean(Recycle);
  w.WriteBoolean(Reserved2);
}

void TOscObj::ReadData(ValueReader& r) {
  // Integer values read into byte fields keep their low byte.
  auto low_byte = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
  // Keeping the low byte means 300 is read as 44.
  Kind = low_byte(r.ReadInteger());
  Interval = low_byte(r.ReadInteger());
  Zoom = r.ReadInteger();
  ShowVolume = r.ReadBoolean();
  // Style goes through SetStyle, while NumLines below is assigned directly, so NumParams comes
  // from the stream rather than following NumLines.
  SetStyle(low_byte(r.ReadInteger()));
  DrawOption = low_byte(r.ReadInteger());
  Overlay = r.ReadBoolean();
  for (std::int32_t& c : ChartColors) c = r.ReadInteger();
  for (std::int32_t& c : AuxColors) c = r.ReadInteger();
  for (std::int32_t& c : LineColors) c = r.ReadInteger();
  BandColor = r.ReadInteger();
  NumLines = r.ReadInteger();
  NumParams = r.ReadInteger();
  PriceField = low_byte(r.ReadInteger());
  for (float& p : Params) p = SaturateToSingle(r.ReadFloat());
  Reserved1 = r.ReadBoolean();
  Relaxed = r.ReadBoolean();
  Recycle = r.ReadBoolean();
  Reserved2 = r.ReadBoolean();
}

// Style is assigned directly here, and the fields WriteData skips keep their current values.
void TOscObj::CopyFrom(const TOscObj& s) {
  Kind = s.Kind;
  Interval = s.Interval;
  Zoom = s.Zoom;
  ShowVolume = s.ShowVolume;
  Style = s.Style;
  DrawOption = s.DrawOption;
  Overlay = s.Overlay;
  ChartColors = s.ChartColors;
  AuxColors = s.AuxColors;
  LineColors = s.LineColors;
  BandColor = s.BandColor;
  NumLines = s.NumLines;
  NumParams = s.NumParams;
  PriceField = s.PriceField;
  Params = s.Params;
  Reserved1 = s.Reserved1;
  Relaxed = s.Relaxed;
  Recycle = s.Recycle;
  Reserved2 = s.Reserved2;
}

}  // namespace tickwise
