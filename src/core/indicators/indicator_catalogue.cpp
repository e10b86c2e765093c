/*
 * Builds one constant table with a row for each indicator kind and answers questions about it. Row
 * 0 describes the price chart itself, and rows 1 to 30 describe the overlays and oscillators. Each
 * row holds the list texts, pane caption, scale rule, editor labels and rows, factory defaults and
 * a pointer to a creating function. A compile-time check makes row k describe kind k, keeps every
 * pane caption zero-terminated and puts the server-only kinds at the end. The free functions read
 * that table: lookup by kind, the two lists of kind names, editor labels, and copying a kind's
 * factory defaults into a TOscObj.
 */
#include "core/indicators/indicator_catalogue.h"

#include "core/indicators/kinds_averages.h"
#include "core/indicators/kinds_bands.h"
#include "core/indicators/kinds_oscillators.h"
#include "core/indicators/kinds_setup.h"
#include "core/indicators/kinds_volume.h"

namespace tickwise {
namespace {

using namespace colour;

// Rows name only the fields that differ from the defaults; GCC 12 would warn about every field a
// designated initialiser leaves out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

template <typename Class>
std::unique_ptr<TOscObj> Make() {
  // Each indicator row's `create` points at one instantiation of this template, so creating a kind
  // gives a fresh default-constructed object of its class, owned by the caller through the
  // returned pointer.
  return std::make_unique<Class>();
}

// Fields read.
constexpr std::uint16_t kP = reads::kPriceField;
// Bit masks of the bar fields a kind reads, combined with OR: kHLC is high, low and close
// together, and kOHLC adds open to those.
constexpr std::uint16_t kC = reads::kClose;
constexpr std::uint16_t kHLC = reads::kHigh | reads::kLow | reads::kClose;
constexpr std::uint16_t kOHLC = reads::kOpen | kHLC;

// Line colours.
constexpr std::array<std::int32_t, 3> kBlueLimeYellow = {kBlue, kLime, kYellow};
// One colour per line, in line order; 0 fills the slots of lines a kind never draws.
constexpr std::array<std::int32_t, 3> kBlueOnly = {kBlue, 0, 0};
constexpr std::array<std::int32_t, 3> kLimeRed = {kLime, kRed, 0};
constexpr std::array<std::int32_t, 3> kBlueFuchsia = {kBlue, kFuchsia, 0};

// Editor labels.
constexpr std::array<std::string_view, 3> kThreeLineColours = {
    "1st line color:", "2nd line color:", "3rd line color:"};
// Parameter label arrays have four slots to match the four `params` of a row, so a three-length
// kind leaves the fourth label empty.
constexpr std::array<std::string_view, 4> kThreeAverages = {
    "1st Mov Avg length:", "2nd Mov Avg length:", "3rd Mov Avg length:", ""};
// Colour label arrays have three slots, one per entry of `line_colors`; an empty text marks a slot
// with no colour to edit.
constexpr std::array<std::string_view, 3> kLineColour = {"Line color:", "", ""};
constexpr std::array<std::string_view, 3> kBandColour = {"Band color:", "", ""};
constexpr std::array<std::string_view, 4> kLookbackOnly = {"Lookback length:", "", "", ""};
constexpr std::array<std::string_view, 3> kSetupColours = {
    "BOT setup count color:", "TOP setup count color:", ""};
constexpr std::array<std::string_view, 4> kSetupParams = {
    "Setup Bar Count (9 Min):", "Countdown Bar Count:", "", ""};
constexpr std::array<std::string_view, 4> kBollingerParams = {
    "Mov Avg length:", "Lookback for Std Dev:", "# of Std Dev:", ""};

// Editor fields.
constexpr LinesField kNumberOfLines = {
    .label = "Number of Lines:", .min = 1, .max = 3, .max_chars = 1};
// Used by the standard deviation bands: the editor's lines field there edits parameter 0, the
// average length, limited to 3..100 and at most 3 typed characters, instead of a number of lines.
constexpr LinesField kAverageLengthField = {
    .label = "Mov Avg Length:", .min = 3, .max = 100, .max_chars = 3, .edits_param0 = true};
// An editor row for a parameter stored as a fraction and shown scaled by 100 with two decimals;
// the envelope's 0.02 defaults use it for their two percentages.
constexpr ParamRow PercentRow(std::int8_t param) {
  return {.param = param, .shown_factor = 100, .decimals = 2, .increment = 0.1f};
}
// An editor row that shows the stored value unscaled with two decimals, as for the bands' 1.25 and
// 1.5 standard deviations.
constexpr ParamRow TwoDecimalsRow(std::int8_t param) {
  return {.param = param, .decimals = 2, .increment = 0.1f};
}

// Value scales.
constexpr ScaleRule kOnPrices = {.range = ScaleRange::kPricePane, .picture = ValuePicture::kPrice};
// Scale for spread-like oscillators (BWI, volatility): one value line sets the range, reference
// levels come from the spread rule, and signed value texts are drawn.
constexpr ScaleRule kSpreadLevels = {.range = ScaleRange::kValues,
                                     .value_lines = 1,
                                     .levels = ScaleLevels::kSpread,
                                     .draws_scale = true,
                                     .picture = ValuePicture::kSigned};
// Scale whose range comes from the values of the first `lines` lines, with a scale and signed
// value texts; `lines` is 2 for the detrended average and 3 for ADX.
constexpr ScaleRule ValuesOf(std::int32_t lines) {
  return {.range = ScaleRange::kValues,
          .value_lines = lines,
          .draws_scale = true,
          .picture = ValuePicture::kSigned};
}
// As ValuesOf, but with one forced value 0 so the zero line always lies inside the range.
// `include` has two slots, and only the first is used because the count is 1.
constexpr ScaleRule ValuesWithZero(std::int32_t lines) {
  ScaleRule rule = ValuesOf(lines);
  rule.include_count = 1;
  rule.include = {0, 0};
  return rule;
}
// CCI forces both -100 and 100 into the range, so its reference levels at ±100 stay visible even
// when the values stay between them.
constexpr ScaleRule kCciScale = {.range = ScaleRange::kValues,
                                 .value_lines = 1,
                                 .include_count = 2,
                                 .include = {-100, 100},
                                 .draws_scale = true,
                                 .picture = ValuePicture::kSigned};
// A range fixed regardless of the data: 0..100 for the RSIs and stochastics, -100..0 for Williams
// %R, -100..100 for the balance of power.
constexpr ScaleRule Fixed(float bottom, float top, ValuePicture picture) {
  return {
      .range = ScaleRange::kFixed, .fixed = {bottom, top}, .draws_scale = true, .picture = picture};
}
// Values only: no reference levels, no scale and no value texts.
constexpr ScaleRule kBareValues = {.range = ScaleRange::kValues, .value_lines = 1};
// Volume has its own range and level rules and volume-style value texts, driven by its single
// line.
constexpr ScaleRule kVolumeScale = {.range = ScaleRange::kVolume,
                                    .value_lines = 1,
                                    .levels = ScaleLevels::kVolume,
                                    .draws_scale = true,
                                    .picture = ValuePicture::kVolume};

// The size is kIndicatorKindCount + 1 because row 0 is the price chart and has no factory. A row
// may only name the fields that differ from the struct's defaults, and its position must equal its
// `kind`, which RowsAreWellFormed checks below. A missing trailing row would be left with kind 0
// and so fail that check.
constexpr std::array<IndicatorInfo, kIndicatorKindCount + 1> kCatalogue = {{
    {.kind = 0, .class_name = "TOscObj", .style = kFactoryPriceStyle, .price_field = 0},

    // ---- Overlays: drawn over the prices on the price pane's scale.
    {.kind = 1,
     .list_text = " Mov Avg Arithmatic",
     .main_list_text = " Mov Avg Arithmatic",
     .class_name = "TAriMAObj",
     .create = &Make<TAriMAObj>,
     .overlay = true,
     .pane_caption = "Ari MA  ",
     .scale = kOnPrices,
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {13, 26, 52, 0},
     .line_colors = kBlueLimeYellow,
     .lines_follow_lengths = true,
     .param_labels = kThreeAverages,
     .colour_labels = kThreeLineColours,
     .lines_field = kNumberOfLines,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 2,
     .list_text = " Mov Avg Exponential",
     .main_list_text = " Mov Avg Exponential",
     .class_name = "TExpMAObj",
     .create = &Make<TExpMAObj>,
     .overlay = true,
     .pane_caption = "Exp MA  ",
     .scale = kOnPrices,
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {13, 26, 52, 0},
     .line_colors = kBlueLimeYellow,
     .lines_follow_lengths = true,
     .param_labels = kThreeAverages,
     .colour_labels = kThreeLineColours,
     .lines_field = kNumberOfLines,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 3,
     .list_text = " Mov Linear Regr Line",
     .main_list_text = " Mov Linear Regr Line",
     .class_name = "TRegrLineMAObj",
     .create = &Make<TRegrLineMAObj>,
     .overlay = true,
     .pane_caption = "Mov RegrLine",
     .scale = kOnPrices,
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {13, 21, 34, 0},
     .line_colors = kBlueLimeYellow,
     .lines_follow_lengths = true,
     .param_labels = kThreeAverages,
     .colour_labels = kThreeLineColours,
     .lines_field = kNumberOfLines,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 4,
     .list_text = " Mov Avg Envelope ",
     .main_list_text = " Mov Avg Envelope",
     .class_name = "TMAEnvlObj",
     .create = &Make<TMAEnvlObj>,
     .overlay = true,
     .pane_caption = "MA Envl  ",
     .scale = kOnPrices,
     .style = 7,
     .num_lines = 2,
     .num_params = 3,
     .params = {13, 0.02f, 0.02f, 0},
     .band_color = kYellow,
     .param_labels = {"Exp Mov Avg length:", "% above Mov Avg:", "% below Mov Avg:", ""},
     .colour_labels = kBandColour,
     .param_rows = {{{.param = 0}, PercentRow(1), PercentRow(2)}},
     .colour_row0_is_band = true,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 5,
     .list_text = " Ceequential",
     .main_list_text = " Ceequential",
     .class_name = "TSeqObj",
     .create = &Make<TSeqObj>,
     .overlay = true,
     .pane_caption = "Ceequential ",
     .scale = kOnPrices,
     .marks = {.shown = true, .top_over_high = 1.25f, .top_under_low = 0.5f},
     .style = 0,
     .num_lines = 1,
     .num_params = 2,
     .params = {9, 13, 0, 0},
     .line_colors = kLimeRed,
     .relaxed = true,
     .param_labels = kSetupParams,
     .colour_labels = kSetupColours,
     .countdown_options = true,
     .reads = kOHLC,
     .drop_needs_high_low_close = true},
    {.kind = 6,
     .list_text = " Kombo",
     .main_list_text = " Kombo",
     .class_name = "TComboObj",
     .create = &Make<TComboObj>,
     .overlay = true,
     .pane_caption = "Kombo  ",
     .scale = kOnPrices,
     .marks = {.shown = true, .top_over_high = 2.25f, .top_under_low = 1.5f},
     .style = 0,
     .num_lines = 1,
     .num_params = 2,
     .params = {9, 13, 0, 0},
     .line_colors = kLimeRed,
     .relaxed = true,
     .param_labels = kSetupParams,
     .colour_labels = kSetupColours,
     .countdown_options = true,
     .reads = kOHLC,
     .drop_needs_high_low_close = true},
    {.kind = 7,
     .list_text = " Support Resistance",
     .main_list_text = " Support Resistance",
     .class_name = "TSwingObj",
     .create = &Make<TSwingObj>,
     .overlay = true,
     .pane_caption = "Sup-Res  ",
     .scale = kOnPrices,
     .style = 10,
     .num_lines = 1,
     .num_params = 0,
     .line_colors = kLimeRed,
     .colour_labels = {"Support line color:", "Resistance line color:", ""},
     .reads = kHLC,
     .drop_needs_high_low_close = true},
    {.kind = 8,
     .list_text = " Wilders Parabolic ",
     .main_list_text = " Wilder's Parabolic SAR",
     .class_name = "TSARObj",
     .create = &Make<TSARObj>,
     .overlay = true,
     .pane_caption = "Wldr SAR  ",
     .scale = kOnPrices,
     .style = 5,
     .num_lines = 1,
     .num_params = 1,
     .params = {0.025f, 0, 0, 0},
     .line_colors = {kRed, 0, 0},
     .param_labels = {"Acceleration increment:", "", "", ""},
     .colour_labels = {"SAR point color:", "", ""},
     .param_rows = {{{.param = 0, .shown_factor = 100, .decimals = 3, .increment = 0.01f},
                     {.param = 1},
                     {.param = 2}}},
     .reads = kHLC,
     .needs_high_low_to_open = true,
     .drop_needs_high_low_close = true},
    {.kind = 9,
     .list_text = " Regression Lines",
     .main_list_text = " Regression Lines",
     .class_name = "TRegrObj",
     .create = &Make<TRegrObj>,
     .overlay = true,
     .pane_caption = "Regr Line  ",
     .scale = kOnPrices,
     .style = 6,
     .num_lines = 3,
     .num_params = 3,
     .params = {30, 60, 90, 0},
     .line_colors = kBlueLimeYellow,
     .lines_follow_lengths = true,
     .param_labels = {"Lookback for 1st line:", "Lookback for 2nd line:", "Lookback for 3rd line:",
                      ""},
     .colour_labels = kThreeLineColours,
     .lines_field = kNumberOfLines,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 10,
     .list_text = " Std Deviation Bands",
     .main_list_text = " Std Deviation Bands",
     .class_name = "TSDBandObj",
     .create = &Make<TSDBandObj>,
     .overlay = true,
     .pane_caption = "SD Band  ",
     .scale = kOnPrices,
     .style = 7,
     .num_lines = 2,
     .num_params = 3,
     .params = {13, 21, 1.25f, 1.5f},
     .band_color = kYellow,
     .param_labels = {"Mov Avg Length:", "Lookback for Std Dev:", "# Std Dev above Mov Avg:",
                      "# Std Dev below Mov Avg:"},
     .colour_labels = kBandColour,
     .lines_field = kAverageLengthField,
     .param_rows = {{{.param = 1}, TwoDecimalsRow(2), TwoDecimalsRow(3)}},
     .colour_row0_is_band = true,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 11,
     .list_text = " Breakout Channel",
     .main_list_text = " Breakout Channel",
     .class_name = "TBOChannelObj",
     .create = &Make<TBOChannelObj>,
     .overlay = true,
     .pane_caption = "BO Channel ",
     .scale = kOnPrices,
     .style = 7,
     .num_lines = 2,
     .num_params = 1,
     .params = {20, 0, 0, 0},
     .band_color = kBlue,
     .param_labels = {"Lookback for Hi/Lo:", "", "", ""},
     .colour_labels = kBandColour,
     .colour_row0_is_band = true,
     .reads = kHLC},
    {.kind = 12,
     .list_text = " Bollinger Bands",
     .main_list_text = " Bollinger Bands",
     .class_name = "TBolBandObj",
     .create = &Make<TBolBandObj>,
     .overlay = true,
     .pane_caption = "Bol Band  ",
     .scale = kOnPrices,
     .style = 7,
     .num_lines = 2,
     .num_params = 3,
     .params = {21, 21, 2, 0},
     .band_color = kRed,
     .param_labels = kBollingerParams,
     .colour_labels = kBandColour,
     .colour_row0_is_band = true,
     .reads = kP},

    // ---- Oscillators: drawn in panes of their own.
    {.kind = 13,
     .list_text = " B-Band Width Indicator",
     .main_list_text = " B-Band Width Indicator",
     .class_name = "TBWIObj",
     .create = &Make<TBWIObj>,
     .pane_caption = "BWI  ",
     .scale = kSpreadLevels,
     .style = 0,
     .num_lines = 1,
     .num_params = 3,
     .params = {21, 21, 2, 0},
     .line_colors = {kRed, 0, 0},
     .num_levels = 3,
     .param_labels = kBollingerParams,
     .colour_labels = kLineColour,
     .reads = kP},
    {.kind = 14,
     .list_text = " MACD",
     .main_list_text = " MACD",
     .class_name = "TMACDObj",
     .create = &Make<TMACDObj>,
     .pane_caption = "Macd  ",
     .scale = ValuesWithZero(2),
     .style = 0,
     .num_lines = 2,
     .num_params = 3,
     .params = {12, 26, 9, 0},
     .line_colors = kBlueFuchsia,
     .num_levels = 3,
     .param_labels = {"1st Mov Avg length:", "2nd Mov Avg length:", "Length for Mov Avg of Diff:",
                      ""},
     .colour_labels = {"1st line color:", "2nd line color:", ""},
     .reads = kC},
    {.kind = 15,
     .list_text = " Wilders RSI",
     .main_list_text = " Wilder's RSI",
     .class_name = "TRsi_WObj",
     .create = &Make<TRsi_WObj>,
     .pane_caption = "Wldr Rsi  ",
     .scale = Fixed(0, 100, ValuePicture::kPercent),
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {13, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .levels = {25, 50, 75, 0},
     .param_labels = kLookbackOnly,
     .colour_labels = kLineColour,
     .reads = kP},
    {.kind = 16,
     .list_text = " Tri Weighted RSI",
     .main_list_text = " Tri Weighted RSI",
     .class_name = "TRsi_TObj",
     .create = &Make<TRsi_TObj>,
     .pane_caption = "TriWgt Rsi  ",
     .scale = Fixed(0, 100, ValuePicture::kPercent),
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {9, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .levels = {25, 50, 75, 0},
     .param_labels = kLookbackOnly,
     .colour_labels = kLineColour,
     .reads = kP},
    {.kind = 17,
     .list_text = " Lanes Stochastics",
     .main_list_text = " Lane's Stochastics",
     .class_name = "TStochObj",
     .create = &Make<TStochObj>,
     .pane_caption = "Stoch  ",
     .scale = Fixed(0, 100, ValuePicture::kPercent),
     .style = 0,
     .num_lines = 2,
     .num_params = 2,
     .params = {13, 3, 0, 0},
     .line_colors = kBlueFuchsia,
     .num_levels = 3,
     .levels = {20, 50, 80, 0},
     .param_labels = {"Lookback length:", "Length for %D smooth:", "", ""},
     .colour_labels = {"%K line color:", "%D line color:", ""},
     .reads = kHLC,
     .needs_high_low_to_open = true},
    {.kind = 18,
     .list_text = " TRIX",
     .main_list_text = " TRIX",
     .class_name = "TTrixObj",
     .create = &Make<TTrixObj>,
     .pane_caption = "Trix  ",
     .scale = ValuesWithZero(1),
     .style = 0,
     .num_lines = 1,
     .num_params = 3,
     .params = {11, 11, 11, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .param_labels = {"1st Mov Avg length:", "2nd Mov Avg length:", "3rd Mov Avg Length:", ""},
     .colour_labels = kLineColour,
     .reads = kC},
    {.kind = 19,
     .list_text = " Volatility",
     .main_list_text = " Volatility",
     .class_name = "TSigmaObj",
     .create = &Make<TSigmaObj>,
     .pane_caption = "Volatility  ",
     .scale = kSpreadLevels,
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {18, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .param_labels = kLookbackOnly,
     .colour_labels = kLineColour,
     .price_field_choice = true,
     .reads = kP},
    {.kind = 20,
     .list_text = " DeTrended Mov Avg",
     .main_list_text = " DeTrended Mov Avg",
     .class_name = "TDeTrendObj",
     .create = &Make<TDeTrendObj>,
     .pane_caption = "DeTrend MA  ",
     .scale = ValuesOf(2),
     .style = 2,
     .num_lines = 1,
     .num_params = 1,
     .params = {13, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .param_labels = {"Arith Mov Avg length:", "", "", ""},
     .colour_labels = kLineColour,
     .price_field_choice = true,
     .reads = kP | kC | reads::kHighLowWhenCarried,
     .drop_needs_high_low_close = true},
    {.kind = 21,
     .list_text = " Regression Line Slope",
     .main_list_text = " Regression Line Slope",
     .class_name = "TRegrSlpObj",
     .create = &Make<TRegrSlpObj>,
     .pane_caption = "Regr Slope  ",
     .scale = ValuesWithZero(1),
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {18, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .param_labels = kLookbackOnly,
     .colour_labels = kLineColour,
     .price_field_choice = true,
     .reads = kP,
     .drop_needs_high_low_close = true},
    {.kind = 22,
     .list_text = " Williams %R",
     .main_list_text = " Williams' %R",
     .class_name = "TWmsRObj",
     .create = &Make<TWmsRObj>,
     .pane_caption = "Wms %R  ",
     .scale = Fixed(-100, 0, ValuePicture::kSigned),
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {14, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .levels = {-20, -50, -80, 0},
     .param_labels = kLookbackOnly,
     .colour_labels = kLineColour,
     .reads = kHLC,
     .needs_high_low_to_open = true},
    {.kind = 23,
     .list_text = " CCI",
     .main_list_text = " CCI",
     .class_name = "TCCIObj",
     .create = &Make<TCCIObj>,
     .pane_caption = "CCI  ",
     .scale = kCciScale,
     .style = 0,
     .num_lines = 1,
     .num_params = 1,
     .params = {20, 0, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 3,
     .levels = {-100, 0, 100, 0},
     .param_labels = kLookbackOnly,
     .colour_labels = kLineColour,
     .reads = kHLC,
     .needs_high_low_to_open = true,
     .drop_needs_high_low_close = true},
    {.kind = 24,
     .list_text = " Rate of Change",
     .main_list_text = " Rate of Change",
     .class_name = "TRocObj",
     .create = &Make<TRocObj>,
     .pane_caption = "Roc   ",
     .scale = ValuesWithZero(1),
     .style = 0,
     .num_lines = 1,
     .num_params = 2,
     .params = {4, 9, 0, 0},
     .line_colors = kBlueOnly,
     .num_levels = 1,
     .param_labels = {"Lookback length:", "Smooth length:", "", ""},
     .colour_labels = kLineColour,
     .reads = kC},
    {.kind = 25,
     .list_text = " Wilders ADX",
     .main_list_text = " Wilder's ADX",
     .class_name = "TAdxObj",
     .create = &Make<TAdxObj>,
     .pane_caption = "Wldr Adx  ",
     .scale = ValuesOf(3),
     .style = 0,
     .num_lines = 3,
     .num_params = 1,
     .params = {14, 0, 0, 0},
     .line_colors = {kBlue, kLime, kRed},
     .num_levels = 1,
     .levels = {20, 0, 0, 0},
     .param_labels = kLookbackOnly,
     .colour_labels = {"ADX line color:", "+D line color:", "-D line color:"},
     .reads = kHLC},
    {.kind = 26,
     .list_text = " Williams Accum/Dist",
     .main_list_text = " Williams' Accum/Dist  ",
     .class_name = "TWmsADObj",
     .create = &Make<TWmsADObj>,
     .pane_caption = "Wms A/D  ",
     .scale = kBareValues,
     .style = 0,
     .num_lines = 1,
     .num_params = 0,
     .line_colors = kBlueOnly,
     .colour_labels = kLineColour,
     .reads = kHLC,
     .needs_high_low_to_open = true},
    {.kind = 27,
     .list_text = " DB Intraday Intensity",
     .main_list_text = " DB Intraday Intensity",
     .class_name = "TIntensityObj",
     .create = &Make<TIntensityObj>,
     .pane_caption = "Intensity ",
     .scale = kBareValues,
     .style = 0,
     .num_lines = 1,
     .num_params = 0,
     .line_colors = kBlueOnly,
     .colour_labels = kLineColour,
     .reads = kHLC | reads::kVolume},
    {.kind = 28,
     .list_text = " Volume",
     .main_list_text = " Volume",
     .class_name = "TVolObj",
     .create = &Make<TVolObj>,
     .pane_caption = "Volume ",
     .scale = kVolumeScale,
     .style = 9,
     .num_lines = 1,
     .num_params = 0,
     .line_colors = {kGreen, kRed, 0},
     .num_levels = 2,
     .colour_labels = {"Up Vol color:", "Dn Vol color:", ""},
     .reads = kC | reads::kVolume},
    {.kind = 29,
     .list_text = " Tc Balance of Power",
     .main_list_text = "Tc Balance of Power",
     .main_list_server_only = true,
     .class_name = "TTcBoPObj",
     .create = &Make<TTcBoPObj>,
     .pane_caption = "Tc BoP  ",
     .scale = Fixed(-100, 100, ValuePicture::kSigned),
     .style = 8,
     .num_lines = 1,
     .num_params = 0,
     .line_colors = kBlueOnly,
     .num_levels = 2,
     .levels = {30, -30, 0, 0},
     .colour_labels = {"BoP color:", "", ""},
     .reads = reads::kTcBop},
    {.kind = 30,
     .list_text = " Tc Money Stream",
     .main_list_text = "Tc Money Stream",
     .main_list_server_only = true,
     .class_name = "TTcMsObj",
     .create = &Make<TTcMsObj>,
     .pane_caption = "Tc MS   ",
     .scale = kBareValues,
     .style = 0,
     .num_lines = 1,
     .num_params = 0,
     .line_colors = kBlueOnly,
     .colour_labels = {"Money Stream color:", "", ""},
     .reads = reads::kTcMs},
}};

#pragma GCC diagnostic pop

// Row k describes kind k, and every caption can be handed on as a zero-terminated text. (That
// every indicator row has a factory is tested at run time: under the sanitizers a function's
// address is no constant.)
constexpr bool RowsAreWellFormed() {
  // Walks every row, row 0 included, and returns false at the first broken rule.
  for (std::size_t k = 0; k < kCatalogue.size(); ++k) {
    const IndicatorInfo& row = kCatalogue[k];
    // A row out of place would make FindIndicatorInfo and the list positions give the wrong kind's
    // data.
    if (row.kind != k) return false;
    // A caption whose data pointer is not null must have a zero right after its last character, so
    // its data() can be passed on as a C string. String literals satisfy this, while a caption cut
    // out of a longer text would not. Captions left at their default with a null pointer are
    // skipped.
    if (row.pane_caption.data() != nullptr && row.pane_caption.data()[row.pane_caption.size()] != 0)
      return false;
    // The main window's list leaves out server-only kinds, which therefore come last.
    if (k + 1 < kCatalogue.size() && row.main_list_server_only &&
        !kCatalogue[k + 1].main_list_server_only)
      return false;
  }
  // Reached only when every row passed all three checks.
  return true;
}
// Evaluated while compiling, so a misordered row, an unterminated caption or a server-only kind
// followed by an ordinary one stops the build.
static_assert(RowsAreWellFormed(), "catalogue row k must describe kind k");

}  // namespace

// The whole table as a fixed-extent span, row 0 included, so callers can take subspan<1>() to skip
// the price chart row at no cost.
std::span<const IndicatorInfo, kIndicatorKindCount + 1> IndicatorCatalogue() {
  return kCatalogue;
}

// Valid kinds run from 0 to kIndicatorKindCount inclusive. Anything else, such as -1 or a kind
// read from a newer file, gives null instead of reading past the table.
const IndicatorInfo* FindIndicatorInfo(int kind) {
  if (kind < 0 || kind > kIndicatorKindCount) return nullptr;
  return &kCatalogue[static_cast<std::size_t>(kind)];
}

// Unknown kinds count as not overlays, so a bad kind is never placed on the price pane's scale.
bool IsOverlayKind(int kind) {
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  return info != nullptr && info->overlay;
}

// Names for the editor's kind list, rows 1 onward, server-only kinds included; entry i therefore
// stands for kind i + 1.
std::vector<std::string_view> EditorListTexts() {
  std::vector<std::string_view> texts;
  // subspan<1> drops the price chart row, which has no list text of its own.
  for (const IndicatorInfo& info : IndicatorCatalogue().subspan<1>())
    texts.push_back(info.list_text);
  return texts;
}

// Names for the main window's list. With `tc2005_source` set it holds all kinds 1..30; otherwise
// it stops before the first server-only kind and holds kinds 1..28.
std::vector<std::string_view> MainListTexts(bool tc2005_source) {
  std::vector<std::string_view> texts;
  // Starts at row 1 for the same reason as the editor list, so positions still map to kind - 1.
  for (const IndicatorInfo& info : IndicatorCatalogue().subspan<1>()) {
    // The server-only kinds are the last ones, so entry i still stands for kind i + 1.
    if (info.main_list_server_only && !tc2005_source) break;
    // Only reached for kinds the current source can use, so the list never has gaps.
    texts.push_back(info.main_list_text);
  }
  return texts;
}

// Maps an editor row to a parameter through `param_rows` and then to that parameter's label. For
// the envelope, row 1 names parameter 1 and gives "% above Mov Avg:". A row or parameter number
// out of range gives an empty view.
std::string_view ParamRowLabel(const IndicatorInfo& info, int row) {
  // Rejects negative rows and rows past the end of `param_rows` before any indexing.
  if (row < 0 || row >= static_cast<int>(info.param_rows.size())) return {};
  const int param = info.param_rows[static_cast<std::size_t>(row)].param;
  // Guards against a `param_rows` entry naming a parameter with no label slot.
  if (param < 0 || param >= static_cast<int>(info.param_labels.size())) return {};
  return info.param_labels[static_cast<std::size_t>(param)];
}

// Resets a record to the factory settings of `kind`. An unknown kind leaves the record untouched.
// Fields not assigned here, such as chart colours for kinds other than 0, keep their current
// values.
void ApplyFactoryDefaults(TOscObj& rec, IndicatorKind kind) {
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  if (!info) return;
  rec.Kind = kind;
  rec.Overlay = info->overlay;
  rec.Style = info->style;
  // DrawOption and Recycle have no column in the table, so every kind starts from 0 and false.
  rec.DrawOption = 0;
  rec.NumLines = info->num_lines;
  rec.NumParams = info->num_params;
  // Parameters, colours and levels are copied as whole arrays, so slots a kind does not use also
  // get the table's values (zeros unless the row gives more).
  rec.Params = info->params;
  rec.LineColors = info->line_colors;
  rec.BandColor = info->band_color;
  rec.NumLevels = info->num_levels;
  rec.Levels = info->levels;
  // Copies the row's price field, so choosing a kind also sets which price it reads.
  rec.PriceField = info->price_field;
  rec.Relaxed = info->relaxed;
  rec.Recycle = false;
  // Only the price chart row carries the chart's own colours and the volume switch. Other kinds
  // leave these settings of the record as they were.
  if (kind == 0) {
    rec.ShowVolume = false;
    rec.ChartColors = kFactoryChartColors;
    rec.AuxColors = kFactoryAuxColors;
  }
}

}  // namespace tickwise
