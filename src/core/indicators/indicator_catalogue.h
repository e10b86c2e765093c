// The catalogue of the indicator kinds: one constant row per kind that holds every fact about it
// (list texts, class, factory settings, editor labels and fields, pane caption, value scale, the
// price fields it reads and what it needs of a series). Row 0 is the factory price record. The
// factory, the renderer, the chart document, the settings editor, the main window's list and the
// command-line tool all read this table; nothing else repeats a fact of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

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

// Where the value range of an indicator's pane comes from.
enum class ScaleRange : std::uint8_t {
  kNone,       // kind 0: not an indicator
  kPricePane,  // the price pane's range (the overlays)
  kFixed,      // fixed[0] .. fixed[1], whatever the values
  kValues,     // smallest .. largest of the first `value_lines` lines, widened to `include`
  kVolume,     // as kValues over line 0, then the top rounded up to the grid and the bottom 0
};

// Reference levels set from the range; the others keep the record's factory levels.
enum class ScaleLevels : std::uint8_t {
  kFactory,  // the record's own levels
  kSpread,   // levels 0..2: bottom, 0 (or the middle when 0 lies outside), top
  kVolume,   // levels 0..1: half the top as a whole number, the top
};

// The picture of the value texts that follow the caption.
enum class ValuePicture : std::uint8_t {
  kNone,     // no value texts
  kPrice,    // " #0.00## ; -#0.00## " when the price pane's top is at most 10, else " ###0.## "
  kSigned,   // " +##0.#0 ; -##0.#0 "
  kPercent,  // " +##.#0 "
  kVolume,   // " ##0.0 Mil" when the lower level is at least 500000, else " ####"
};

// How the renderer scales an indicator's pane.
struct ScaleRule {
  ScaleRange range = ScaleRange::kNone;
  std::int32_t value_lines = 0;    // kValues, kVolume: lines searched for the smallest and largest
  std::array<float, 2> fixed{};    // kFixed: bottom and top
  std::int32_t include_count = 0;  // kValues: how many of `include` the range must contain
  std::array<float, 2> include{};
  ScaleLevels levels = ScaleLevels::kFactory;
  bool draws_scale = false;  // reference lines, ticks and labels at the right (scale mode 2)
  ValuePicture picture = ValuePicture::kNone;
};

// Kinds 5 and 6 mark their counts and signals over the high and under the low of a bar. The top
// edge of a mark sits `top_over_high` text heights above the high, or `top_under_low` text
// heights minus one below the low, so that the marks of both kinds fit on one chart.
struct CountdownMarks {
  bool shown = false;
  float top_over_high = 0;
  float top_under_low = 0;
};

// The settings editor's number-of-lines field.
struct LinesField {
  std::string_view label;  // empty: the field is hidden
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t max_chars = 0;
  bool edits_param0 = false;  // the field edits Params[0] (truncated), not NumLines
};

// One of the settings editor's three parameter rows.
struct ParamRow {
  std::int8_t param = -1;     // the Params index it edits; its label is param_labels[param]
  float shown_factor = 1;     // shown value = stored value x factor; stored = entered / factor
  std::int8_t decimals = -1;  // the shown value is rounded to this many decimals; -1 not rounded
  float increment = 1;        // the spin's step
};

// Rows 0, 1, 2 edit Params[0..2] as stored.
inline constexpr std::array<ParamRow, 3> kPlainParamRows = {
    {{0, 1, -1, 1}, {1, 1, -1, 1}, {2, 1, -1, 1}}};

struct IndicatorInfo {
  IndicatorKind kind = 0;

  // --- Lists: the settings editor's list holds all 30 texts (leading blank included); the main
  // window's list holds its own spelling, the last two only while the TC2005 server is the source.
  std::string_view list_text;
  std::string_view main_list_text;
  bool main_list_server_only = false;

  // --- Class.
  std::string_view class_name;
  std::unique_ptr<TOscObj> (*create)() = nullptr;  // the kind's class with its factory settings

  // --- Drawing.
  bool overlay = false;           // drawn over the prices (kinds 1..12), else in a pane of its own
  std::string_view pane_caption;  // trailing spaces belong to it; ends in a terminating zero
  ScaleRule scale;
  CountdownMarks marks;

  // --- Factory settings (Format, Pane, the counts and the price record's colours aside).
  std::uint8_t style = 0;
  std::int32_t num_lines = 0;
  std::int32_t num_params = 0;
  std::array<float, 4> params{};
  std::array<std::int32_t, 3> line_colors{};
  std::int32_t band_color = 0;
  std::int32_t num_levels = 0;
  std::array<float, 4> levels{};
  std::uint8_t price_field = kPriceClose;
  bool relaxed = false;
  // Kinds 1, 2, 3 and 9 compute one line per length: the number of lines sets NumParams too.
  bool lines_follow_lengths = false;

  // --- Settings editor: labels by Params index and by colour row (empty: not used).
  std::array<std::string_view, 4> param_labels{};
  std::array<std::string_view, 3> colour_labels{};
  LinesField lines_field;
  std::array<ParamRow, 3> param_rows = kPlainParamRows;
  bool colour_row0_is_band = false;  // colour row 0 shows BandColor, else LineColors[0]
  bool price_field_choice = false;   // the High / Low / Close buttons are enabled
  bool countdown_options = false;    // the "relaxed" and "recycle" boxes replace them

  // --- Data.
  std::uint16_t reads = 0;  // reads:: bits
  // Left out when a chart is built from a series without high and low (Format below 3).
  bool needs_high_low_to_open = false;
  // A drop on a chart whose series has no high, low and close is refused with a message.
  bool drop_needs_high_low_close = false;
};

// Row k describes kind k (0 = the factory price record, 1..30 = indicators).
std::span<const IndicatorInfo, kIndicatorKindCount + 1> IndicatorCatalogue();
// The row of `kind`, or nullptr outside 0..30.
const IndicatorInfo* FindIndicatorInfo(int kind);
// Kinds 1..12 are overlays; 0 and kinds outside 1..30 are not.
bool IsOverlayKind(int kind);

// The settings editor's indicator list: the 30 list texts, entry i standing for kind i + 1.
std::vector<std::string_view> EditorListTexts();
// The main window's indicator list, entry i standing for kind i + 1: its own spellings, the
// server-only kinds (at the end) only while the TC2005 server is the source.
std::vector<std::string_view> MainListTexts(bool tc2005_source);
// The label of the settings editor's parameter row `row` (0..2); empty when the row is hidden.
std::string_view ParamRowLabel(const IndicatorInfo& info, int row);

// Factory price record (kind 0): chart type and colours.
inline constexpr std::uint8_t kFactoryPriceStyle = 3;  // OHLC Bar
inline constexpr std::array<std::int32_t, 4> kFactoryChartColors = {colour::kSilver, colour::kBlack,
                                                                    colour::kBlack, colour::kBlack};
inline constexpr std::array<std::int32_t, 2> kFactoryAuxColors = {colour::kBlue, colour::kFuchsia};

// Sets the factory defaults of `kind` (0..30) on a record: Kind, Overlay, Style, NumLines,
// NumParams, Params, colours, levels, PriceField, Relaxed. Other fields are left as they are.
void ApplyFactoryDefaults(TOscObj& rec, IndicatorKind kind);

}  // namespace tickwise
