// The catalogue of the indicator kinds as one constant table: list texts, class names, factory
// settings, levels, editor labels and the price fields each kind reads. Row 0 is the factory
// price record. The factory, the settings editor, the main window's list and the command-line
// tool all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/indicators/osc_obj.h"

namespace tickwise {

// Colours are 0x00BBGGRR.
namespace colour {
inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kBlue = 0xFF0000;
inline constexpr std::int32_t kLime = 0x00FF00;
inline constexpr std::int32_t kYellow = 0x00FFFF;
inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kFuchsia = 0xFF00FF;
inline constexpr std::int32_t kGreen = 0x008000;
inline constexpr std::int32_t kSilver = 0xC0C0C0;
}  // namespace colour

// Price-window fields a kind reads (bit set).
namespace reads {
inline constexpr std::uint16_t kPriceField = 1 << 0;  // the PriceField price
inline constexpr std::uint16_t kOpen = 1 << 1;
inline constexpr std::uint16_t kHigh = 1 << 2;
inline constexpr std::uint16_t kLow = 1 << 3;
inline constexpr std::uint16_t kClose = 1 << 4;
inline constexpr std::uint16_t kVolume = 1 << 5;
inline constexpr std::uint16_t kTcBop = 1 << 6;
inline constexpr std::uint16_t kTcMs = 1 << 7;
// High and Low only when the series carries them (Format 3 or more).
inline constexpr std::uint16_t kHighLowWhenCarried = 1 << 8;
}  // namespace reads

struct IndicatorInfo {
  IndicatorKind kind;
  std::string_view list_text;       // the settings editor's list, leading blank included
  std::string_view main_list_text;  // the main window's list
  bool main_list_server_only;       // shown there only while the TC2005 server is the source
  std::string_view class_name;
  bool overlay;
  std::uint8_t style;
  std::int32_t num_lines;
  std::int32_t num_params;
  std::array<float, 4> params;
  std::array<std::int32_t, 3> line_colors;
  std::int32_t band_color;
  std::int32_t num_levels;
  std::array<float, 4> levels;
  bool relaxed;
  // Editor labels; an empty text means the field is not used.
  std::array<std::string_view, 4> param_labels;
  std::uint8_t params_shown_x100;  // bit k: the editor shows Params[k] multiplied by 100
  bool param0_in_lines_field;      // kind 10: Params[0] is edited in the number-of-lines field
  std::array<std::string_view, 3> colour_labels;
  std::uint16_t reads;  // reads:: bits
};

// Row k describes kind k (0 = the factory price record, 1..30 = indicators).
std::span<const IndicatorInfo, kIndicatorKindCount + 1> IndicatorCatalogue();
// The row of `kind`, or nullptr outside 0..30.
const IndicatorInfo* FindIndicatorInfo(int kind);

// Factory price record (kind 0): chart type and colours.
inline constexpr std::uint8_t kFactoryPriceStyle = 3;  // OHLC Bar
inline constexpr std::array<std::int32_t, 4> kFactoryChartColors = {colour::kSilver, colour::kBlack,
                                                                    colour::kBlack, colour::kBlack};
inline constexpr std::array<std::int32_t, 2> kFactoryAuxColors = {colour::kBlue, colour::kFuchsia};

// Sets the factory defaults of `kind` (0..30) on a record: Kind, Overlay, Style, NumLines,
// NumParams, Params, colours, levels, PriceField 2, Relaxed. Other fields are left as they are.
void ApplyFactoryDefaults(TOscObj& rec, IndicatorKind kind);

}  // namespace tickwise
