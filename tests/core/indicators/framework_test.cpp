// The indicator record: catalogue defaults, factory, prologue, FirstBar and the record operations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/indicators/checked_math.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/osc_calc.h"
#include "core/indicators/osc_obj.h"

namespace tickwise {
namespace {

// Exposes the protected prologue for the table below.
class ProbeObj : public TOscObj {
 public:
  using TOscObj::Prologue;
};

// Walks every catalogue row except kind 0 and checks that the factory builds that row's class. The
// object must carry the row's Kind, Style, NumLines and NumParams, start with PriceField at
// kPriceClose, and be an overlay exactly for kinds 1 to 12.
TEST(Catalogue, RowsMatchTheirKindAndFactoryCreatesItsClass) {
  // Row 0 of the catalogue is the price record, so it must have no create function.
  EXPECT_EQ(IndicatorCatalogue()[0].create, nullptr);  // the price record is no indicator
  for (const IndicatorInfo& info : IndicatorCatalogue()) {
    if (info.kind == 0) continue;
    ASSERT_NE(info.create, nullptr) << int(info.kind);
    auto obj = CreateIndicator(info.kind);
    ASSERT_NE(obj, nullptr) << int(info.kind);
    const TOscObj& created = *obj;
    // typeid names are compiler-specific and may be mangled, so the check searches for the plain
    // class name inside the runtime name instead of comparing the two names.
    EXPECT_NE(std::string(typeid(created).name()).find(info.class_name), std::string::npos)
        << typeid(created).name() << " is not " << info.class_name;
    EXPECT_EQ(obj->Kind, info.kind);
    EXPECT_EQ(obj->Style, info.style);
    EXPECT_EQ(obj->NumLines, info.num_lines);
    EXPECT_EQ(obj->NumParams, info.num_params);
    EXPECT_EQ(obj->PriceField, kPriceClose);
    EXPECT_EQ(obj->Overlay, info.kind <= 12);
  }
  // Kinds 0 and 31 have no indicator row, so the factory returns null for both.
  EXPECT_EQ(CreateIndicator(0), nullptr);
  EXPECT_EQ(CreateIndicator(31), nullptr);
}

// Each kind has two spellings that differ in their blanks. Kind 4 keeps a trailing blank in
// list_text but not in main_list_text, and kind 29's main-list text has no leading blank.
TEST(Catalogue, SpellingsOfBothLists) {
  EXPECT_EQ(FindIndicatorInfo(4)->list_text, " Mov Avg Envelope ");
  EXPECT_EQ(FindIndicatorInfo(4)->main_list_text, " Mov Avg Envelope");
  EXPECT_EQ(FindIndicatorInfo(8)->main_list_text, " Wilder's Parabolic SAR");
  EXPECT_EQ(FindIndicatorInfo(26)->main_list_text, " Williams' Accum/Dist  ");
  EXPECT_EQ(FindIndicatorInfo(29)->main_list_text, "Tc Balance of Power");
  EXPECT_TRUE(FindIndicatorInfo(30)->main_list_server_only);
  EXPECT_EQ(FindIndicatorInfo(31), nullptr);
}

// param_rows map editor rows to parameter indices with a display factor, decimals and an
// increment. For example, kind 4's row 1 edits Params[1] and shows it multiplied by 100.
TEST(Catalogue, EditorLabelsFieldsAndRows) {
  const IndicatorInfo& envelope = *FindIndicatorInfo(4);
  EXPECT_EQ(envelope.param_labels[1], "% above Mov Avg:");
  EXPECT_EQ(envelope.param_rows[1].param, 1);
  EXPECT_EQ(envelope.param_rows[1].shown_factor, 100);
  EXPECT_EQ(envelope.param_rows[2].decimals, 2);
  EXPECT_FLOAT_EQ(envelope.param_rows[2].increment, 0.1f);
  EXPECT_TRUE(envelope.colour_row0_is_band);
  const IndicatorInfo& sar = *FindIndicatorInfo(8);
  EXPECT_EQ(sar.param_rows[0].shown_factor, 100);
  EXPECT_EQ(sar.param_rows[0].decimals, 3);
  EXPECT_FLOAT_EQ(sar.param_rows[0].increment, 0.01f);
  // The label is read through the row's param index, and an empty label marks the row as hidden.
  EXPECT_EQ(sar.param_labels[sar.param_rows[1].param], "");  // hidden row
  const IndicatorInfo& sd = *FindIndicatorInfo(10);
  // Kind 10's lines field is relabelled and edits Params[0] within 3..100, so its parameter rows
  // are shifted: row 0 edits Params[1].
  EXPECT_TRUE(sd.lines_field.edits_param0);
  EXPECT_EQ(sd.lines_field.label, "Mov Avg Length:");
  EXPECT_EQ(sd.lines_field.min, 3);
  EXPECT_EQ(sd.lines_field.max, 100);
  EXPECT_EQ(sd.param_rows[0].param, 1);
  EXPECT_EQ(sd.param_labels[sd.param_rows[2].param], "# Std Dev below Mov Avg:");
  EXPECT_EQ(FindIndicatorInfo(9)->lines_field.label, "Number of Lines:");
  EXPECT_EQ(FindIndicatorInfo(9)->lines_field.max, 3);
  EXPECT_TRUE(FindIndicatorInfo(14)->lines_field.label.empty());
  EXPECT_EQ(FindIndicatorInfo(25)->colour_labels[2], "-D line color:");
  EXPECT_EQ(FindIndicatorInfo(18)->param_labels[2], "3rd Mov Avg Length:");
  EXPECT_EQ(FindIndicatorInfo(7)->param_labels[0], "");
  EXPECT_EQ(FindIndicatorInfo(12)->reads, reads::kPriceField);
  EXPECT_EQ(FindIndicatorInfo(14)->reads, reads::kClose);
  EXPECT_EQ(FindIndicatorInfo(27)->reads,
            reads::kHigh | reads::kLow | reads::kClose | reads::kVolume);
  EXPECT_TRUE(FindIndicatorInfo(20)->reads & reads::kHighLowWhenCarried);
  EXPECT_EQ(FindIndicatorInfo(29)->reads, reads::kTcBop);
  // Every indicator row must keep these rules. list_text has a leading blank, reads is nonzero and
  // there are 1 to 3 lines. The pane caption is nonempty, a scale range is set, and overlay holds
  // exactly when the range is the price pane.
  for (const IndicatorInfo& info : IndicatorCatalogue()) {
    if (info.kind == 0) continue;
    EXPECT_EQ(info.list_text.front(), ' ') << int(info.kind);  // the editor's leading blank
    EXPECT_NE(info.reads, 0) << int(info.kind);
    EXPECT_GE(info.num_lines, 1);
    EXPECT_LE(info.num_lines, 3);
    EXPECT_FALSE(info.pane_caption.empty()) << int(info.kind);
    EXPECT_NE(info.scale.range, ScaleRange::kNone) << int(info.kind);
    EXPECT_EQ(info.overlay, info.scale.range == ScaleRange::kPricePane) << int(info.kind);
  }
}

// Which kinds each per-kind switch of the program picks, as sets of kinds.
TEST(Catalogue, KindsOfEachFact) {
  // Collects matching kinds in catalogue order. Because the results are compared with ascending
  // lists, the catalogue must list its rows in ascending kind order.
  auto kinds_where = [](auto predicate) {
    std::vector<int> kinds;
    for (const IndicatorInfo& info : IndicatorCatalogue())
      if (predicate(info)) kinds.push_back(info.kind);
    return kinds;
  };
  using Kinds = std::vector<int>;
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.overlay; }),
            (Kinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.needs_high_low_to_open; }),
            (Kinds{8, 17, 22, 23, 26}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.drop_needs_high_low_close; }),
            (Kinds{5, 6, 7, 8, 20, 21, 23}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.lines_follow_lengths; }),
            (Kinds{1, 2, 3, 9}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.price_field_choice; }),
            (Kinds{1, 2, 3, 4, 9, 10, 19, 20, 21}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.countdown_options; }), (Kinds{5, 6}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.colour_row0_is_band; }),
            (Kinds{4, 10, 11, 12}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.marks.shown; }), (Kinds{5, 6}));
  EXPECT_EQ(
      kinds_where([](const IndicatorInfo& i) { return i.scale.levels == ScaleLevels::kSpread; }),
      (Kinds{13, 19}));
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) { return i.scale.range == ScaleRange::kFixed; }),
            (Kinds{15, 16, 17, 22, 29}));
  // Kinds 26, 27 and 30 scale to their own values but draw no scale.
  EXPECT_EQ(kinds_where([](const IndicatorInfo& i) {
              return i.scale.range == ScaleRange::kValues && !i.scale.draws_scale;
            }),
            (Kinds{26, 27, 30}));
  // IsOverlayKind must agree with the overlay set above and give false for 0 and 31, which have no
  // indicator row.
  EXPECT_TRUE(IsOverlayKind(12));
  EXPECT_FALSE(IsOverlayKind(13));
  EXPECT_FALSE(IsOverlayKind(0));
  EXPECT_FALSE(IsOverlayKind(31));
}

TEST(Catalogue, ListsOfTheEditorAndTheMainWindow) {
  // The editor list holds one entry per kind 1..30 at index kind - 1, so editor[3] is kind 4's
  // list_text with its trailing blank.
  const auto editor = EditorListTexts();
  ASSERT_EQ(editor.size(), 30u);
  EXPECT_EQ(editor.front(), " Mov Avg Arithmatic");
  EXPECT_EQ(editor[3], " Mov Avg Envelope ");
  EXPECT_EQ(editor.back(), " Tc Money Stream");
  // Without the server flag the main list has two entries fewer (28). The server list adds the Tc
  // entries for kinds 29 and 30 at indexes 28 and 29, without the leading blank.
  const auto files = MainListTexts(false);
  ASSERT_EQ(files.size(), 28u);
  EXPECT_EQ(files[3], " Mov Avg Envelope");
  EXPECT_EQ(files[7], " Wilder's Parabolic SAR");
  EXPECT_EQ(files.back(), " Volume");
  const auto server = MainListTexts(true);
  ASSERT_EQ(server.size(), 30u);
  EXPECT_EQ(server[28], "Tc Balance of Power");
  EXPECT_EQ(server[29], "Tc Money Stream");
}

// ParamRowLabel resolves a row's label through param_rows. Kind 10's row 0 therefore shows the
// label of Params[1], and hidden or unused rows give an empty string.
TEST(Catalogue, ParameterRowLabels) {
  struct Case {
    int kind;
    std::array<std::string_view, 3> rows;
  };
  const Case cases[] = {
      {1, {"1st Mov Avg length:", "2nd Mov Avg length:", "3rd Mov Avg length:"}},
      {8, {"Acceleration increment:", "", ""}},
      {10, {"Lookback for Std Dev:", "# Std Dev above Mov Avg:", "# Std Dev below Mov Avg:"}},
      {7, {"", "", ""}},
      {24, {"Lookback length:", "Smooth length:", ""}},
  };
  for (const Case& c : cases)
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(ParamRowLabel(*FindIndicatorInfo(c.kind), row),
                c.rows[static_cast<std::size_t>(row)])
          << c.kind << " row " << row;
  // Rows outside 0..2 yield an empty label instead of reading past the three-row arrays.
  EXPECT_EQ(ParamRowLabel(*FindIndicatorInfo(1), 3), "");
  EXPECT_EQ(ParamRowLabel(*FindIndicatorInfo(1), -1), "");
}

TEST(Catalogue, PaneCaptionsAndScales) {
  // Captions are compared with their stored trailing blanks.
  EXPECT_EQ(FindIndicatorInfo(3)->pane_caption, "Mov RegrLine");
  EXPECT_EQ(FindIndicatorInfo(24)->pane_caption, "Roc   ");
  EXPECT_EQ(FindIndicatorInfo(30)->pane_caption, "Tc MS   ");
  // Kind 23's scale must always include -100 and 100 whatever the values are, while kind 22 uses
  // the fixed range -100..0.
  const ScaleRule& cci = FindIndicatorInfo(23)->scale;
  EXPECT_EQ(cci.include_count, 2);
  EXPECT_EQ(cci.include[0], -100);
  EXPECT_EQ(cci.include[1], 100);
  const ScaleRule& williams = FindIndicatorInfo(22)->scale;
  EXPECT_EQ(williams.fixed[0], -100);
  EXPECT_EQ(williams.fixed[1], 0);
  EXPECT_EQ(FindIndicatorInfo(15)->scale.picture, ValuePicture::kPercent);
  EXPECT_EQ(FindIndicatorInfo(14)->scale.value_lines, 2);
  EXPECT_EQ(FindIndicatorInfo(25)->scale.value_lines, 3);
  EXPECT_EQ(FindIndicatorInfo(28)->scale.range, ScaleRange::kVolume);
  // Exact float equality is sound here because 1.25 and 1.5 are exactly representable in binary.
  EXPECT_EQ(FindIndicatorInfo(5)->marks.top_over_high, 1.25f);
  EXPECT_EQ(FindIndicatorInfo(6)->marks.top_under_low, 1.5f);
}

// Kind 0 defaults describe the price record: style 3, two chart colours, two aux colours, and
// volume hidden.
TEST(Catalogue, FactoryPriceRecord) {
  TOscObj rec;
  ApplyFactoryDefaults(rec, 0);
  EXPECT_EQ(rec.Style, 3);
  EXPECT_EQ(rec.ChartColors[0], 0xC0C0C0);
  EXPECT_EQ(rec.ChartColors[1], 0);
  EXPECT_EQ(rec.AuxColors[0], 0xFF0000);
  EXPECT_EQ(rec.AuxColors[1], 0xFF00FF);
  EXPECT_FALSE(rec.ShowVolume);
}

// The same record is reset three times, so each ApplyFactoryDefaults call must set the fields
// checked after it whatever kind came before. Kind 22's levels run from -20 at index 0 to -80 at
// index 2.
TEST(Catalogue, LevelsAndColoursOfSomeKinds) {
  TOscObj rec;
  ApplyFactoryDefaults(rec, 22);
  EXPECT_EQ(rec.NumLevels, 3);
  EXPECT_EQ(rec.GetLevel(0), -20);
  EXPECT_EQ(rec.GetLevel(2), -80);
  ApplyFactoryDefaults(rec, 5);
  EXPECT_TRUE(rec.Relaxed);
  EXPECT_EQ(rec.LineColors[1], 0x0000FF);
  ApplyFactoryDefaults(rec, 12);
  EXPECT_EQ(rec.BandColor, 0x0000FF);
}

// The one preparation of every computation: what the renderer, the command-line tool and the
// tests set before Calc.
TEST(Record, PrepareCalcSetsTheChartsCountsFormatAndInterval) {
  // PrepareCalc stores the counts, format and interval on the record and returns a buffer. Every
  // value in the buffer must be zero so that no stale value can appear in a line.
  auto rec = CreateIndicator(19);
  const auto buffer =
      PrepareCalc(*rec, {.bar_count = 300, .display_count = 120, .data_format = 3, .interval = 2});
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(rec->BarCount, 300);
  EXPECT_EQ(rec->DisplayCount, 120);
  EXPECT_EQ(rec->Format, 3);
  EXPECT_EQ(rec->Interval, 2);
  for (const OscSlot& slot : *buffer)
    for (float v : slot) ASSERT_EQ(v, 0.0f);
}

// On the price record, SetDataFormat stores the code in Format and adapts Style, VolumeMode and
// ShowVolume to what the data holds. For example, style 4 with code 3 becomes style 2, with
// VolumeMode 0 and volume hidden.
TEST(Record, SetDataFormatOnThePriceRecord) {
  struct Case {
    std::uint8_t style, code;
    bool show_volume;
    std::uint8_t want_style, want_volume_mode;
    bool want_show;
  };
  const Case cases[] = {
      {4, 3, true, 2, 0, false},  // candle on HLC data becomes HLC bar, volume off
      {3, 1, true, 0, 0, false},  // close only: a line
      {3, 2, true, 0, 1, true},  {3, 4, true, 2, 1, true},
      {4, 5, true, 4, 1, true},  {4, 6, true, 4, 0, true},  // 6 changes nothing but Format
      {3, 7, true, 3, 2, true},
  };
  for (const Case& c : cases) {
    TOscObj rec;
    rec.Style = c.style;
    rec.ShowVolume = c.show_volume;
    rec.SetDataFormat(c.code);
    EXPECT_EQ(rec.Format, c.code);
    EXPECT_EQ(rec.Style, c.want_style) << int(c.code);
    EXPECT_EQ(rec.VolumeMode, c.want_volume_mode) << int(c.code);
    EXPECT_EQ(rec.ShowVolume, c.want_show) << int(c.code);
  }
  // An indicator record (Kind 12) keeps its Style when the format changes.
  TOscObj indicator;
  indicator.Kind = 12;
  indicator.Style = 7;
  indicator.SetDataFormat(1);
  EXPECT_EQ(indicator.Style, 7);
}

// For kind 1 the line count sets NumParams, so 2 lines give 2 parameters. Kind 14 changes only
// NumLines, and NumParams stays 3.
TEST(Record, SetNumLinesFollowsLengthsOnlyForAverageKinds) {
  auto sma = CreateIndicator(1);
  sma->SetNumLines(2);
  EXPECT_EQ(sma->NumParams, 2);
  TOscObj macd;
  ApplyFactoryDefaults(macd, 14);
  macd.SetNumLines(1);
  EXPECT_EQ(macd.NumLines, 1);
  EXPECT_EQ(macd.NumParams, 3);
}

// MaxParam returns the largest of the first NumParams parameters, floored at 0, so negatives and
// NaN count as nothing. NumParams is limited to the four parameters that exist: with 99 and
// {1,2,3,4} the result is 4.
TEST(Record, MaxParam) {
  TOscObj rec;
  rec.Params = {13, 52, 26, 99};
  // With NumParams 0 no parameter is examined, so the result is 0 even though Params holds 99.
  EXPECT_EQ(rec.MaxParam(), 0);  // NumParams 0
  rec.NumParams = 3;
  EXPECT_EQ(rec.MaxParam(), 52);
  rec.Params = {-4, std::nanf(""), -1, 0};
  EXPECT_EQ(rec.MaxParam(), 0);
  rec.NumParams = 99;  // a settings file may hold anything: only four parameters exist
  rec.Params = {1, 2, 3, 4};
  EXPECT_EQ(rec.MaxParam(), 4);
}

// CopyFrom copies kind, parameters and zoom but keeps the destination's Format, Pane, levels and
// DisplayCount. Here dst keeps Format 1, Pane 6, NumLevels 0 and DisplayCount 77.
TEST(Record, CopyFromLeavesFormatPaneLevelsAndCounts) {
  TOscObj src;
  ApplyFactoryDefaults(src, 15);
  src.Format = 5;
  src.Pane = 3;
  src.Zoom = 2;
  src.Params[0] = 21;
  TOscObj dst;
  dst.Format = 1;
  dst.Pane = 6;
  dst.DisplayCount = 77;
  dst.CopyFrom(src);
  EXPECT_EQ(dst.Kind, 15);
  EXPECT_EQ(dst.Params[0], 21);
  EXPECT_EQ(dst.Zoom, 2);
  EXPECT_EQ(dst.Format, 1);
  EXPECT_EQ(dst.Pane, 6);
  EXPECT_EQ(dst.NumLevels, 0);
  EXPECT_EQ(dst.DisplayCount, 77);
}

// Prologue limits the display to the bars left after the lookback and reports the cut as the
// shortfall. For example, 100 bars with lookback 13 leave 87 bars, so a display of 120 becomes 87
// with shortfall 33. A lookback beyond the 511 bars returns false, sets shortfall to -1 and leaves
// DisplayCount untouched.
TEST(Prologue, ShortfallTable) {
  struct Case {
    std::int32_t bars, display, lookback;
    bool computes;
    std::int32_t shortfall, display_after;
  };
  const Case cases[] = {
      {100, 120, 13, true, 33, 87},   // the display is shortened by the missing bars
      {511, 200, 13, true, 0, 200},   // enough bars: nothing changes
      {200, 100, 100, true, 0, 100},  // exactly enough
      {200, 100, 101, true, 1, 99},        {50, 48, 0, true, 0, 48}, {511, 200, 511, true, 200, 0},
      {511, 200, 512, false, -1, 200},      // no window can serve this lookback
      {511, 200, 1000000, false, -1, 200},  // a length of 1e9 from a settings file
  };
  for (const Case& c : cases) {
    ProbeObj obj;
    obj.BarCount = c.bars;
    obj.DisplayCount = c.display;
    // The shortfall starts at 99 so that every case proves Prologue writes it.
    std::int32_t shortfall = 99;
    EXPECT_EQ(obj.Prologue(c.lookback, shortfall), c.computes) << c.lookback;
    EXPECT_EQ(shortfall, c.shortfall) << c.lookback;
    EXPECT_EQ(obj.DisplayCount, c.display_after) << c.lookback;
  }
}

// FirstBarOf(n) is 512 - n for n up to 511 and 1 beyond that. For example, 300 gives 212, 1 gives
// 511 and 600 gives 1.
TEST(FirstBar, OfBarCount) {
  EXPECT_EQ(FirstBarOf(300), 212);
  EXPECT_EQ(FirstBarOf(510), 2);
  EXPECT_EQ(FirstBarOf(511), 1);
  EXPECT_EQ(FirstBarOf(600), 1);
  EXPECT_EQ(FirstBarOf(1), 511);
}

// TruncLength truncates toward zero and clamps to plus or minus 1000000. NaN becomes 0 and
// infinity becomes the upper bound, so lengths from a settings file stay bounded.
TEST(TruncLength, WholeNumbersTowardZeroAndHostileValues) {
  EXPECT_EQ(TruncLength(13.9L), 13);
  EXPECT_EQ(TruncLength(-2.5L), -2);
  EXPECT_EQ(TruncLength(1e9L), 1000000);
  EXPECT_EQ(TruncLength(-1e30L), -1000000);
  EXPECT_EQ(TruncLength(std::numeric_limits<long double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncLength(std::numeric_limits<long double>::infinity()), 1000000);
}

// CheckedDiv reports different messages for a nonzero value over zero and for 0/0. CheckedSqrt of
// a negative number and ToSingle beyond float range both throw EMathError.
TEST(CheckedMath, FaultsRaiseTheirMessages) {
  EXPECT_EQ(CheckedDiv(1, 4), 0.25L);
  try {
    CheckedDiv(1, 0);
    // FAIL is reached only if the call above did not throw.
    FAIL();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  try {
    CheckedDiv(0, 0);
    FAIL();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_THROW(CheckedSqrt(-1), EMathError);
  // 1e39 exceeds float's largest finite value, about 3.4e38, so narrowing it to single precision
  // must throw rather than give infinity.
  EXPECT_THROW(ToSingle(1e39L), EMathError);
  EXPECT_EQ(ToSingle(0.5L), 0.5f);
}

}  // namespace
}  // namespace tickwise
