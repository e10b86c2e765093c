/*
 * SettingsEditorModel edits a working copy of one settings file, chosen from index_ and stored as
 * "<name>.prm" in home_. PreviewBars and the effect of deleting settings on an open chart are also
 * checked here. The fixture writes factory settings as Defaults.prm and lists "Defaults" first in
 * index_. Tests call Open with a chart title, pick a record with SelectKind, edit it through the
 * page calls and read IndicatorPage and Record back. The working list reaches disk only through
 * Save, SaveForSymbol or ResetDefaults. Warnings and failures are read from messages_.
 */
#include "core/settings/editor_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/chartwin/chart_document.h"
#include "core/common/day_number.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/common/value_stream.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/settings/settings_files.h"
#include "core/shell/app_state.h"
#include "samplegen/sample_data.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

class EditorModelTest : public ::testing::Test {
 protected:
  // Every test starts from a Defaults.prm with factory records and a matching first index entry.
  void SetUp() override {
    SaveSettingsFile(FactorySettings(), home_.File("Defaults.prm"));
    index_.Add({"Defaults", ""});
  }
  // Adds an index entry and its settings file, made by `change` from the factory settings.
  void AddSettings(const std::string& name, void (*change)(TPlotRecList&) = nullptr) {
    // The source path is only a name; no data file is written for it.
    TPlotRecList list = FactorySettings();
    if (change) change(list);
    SaveSettingsFile(list, home_.File(name + ".prm"));
    index_.Add({name, "/data/" + name + ".csv"});
  }
  TPlotRecList Load(const std::string& file) {
    TPlotRecList list;
    // Loading reports through messages_, so a file that reads badly would also show up in the
    // tests' message checks.
    list.LoadFromFile(home_.File(file), messages_);
    return list;
  }

  TempDir home_;
  TParamRecList index_;
  RecordingMessageSink messages_;
  // model_ is declared after home_, index_ and messages_, so they are built before it. index_ is
  // still empty here and is filled in SetUp, so the model reads the index when Open is called.
  SettingsEditorModel model_{home_.path(), index_, messages_};
};

// ACME has no index entry, so Defaults is selected. The names come from index_ in order, and kind
// 1 with chart type 3 are the factory choices.
TEST_F(EditorModelTest, ASymbolWithoutSettingsOfItsOwnOpensDefaults) {
  AddSettings("IBM");
  model_.Open("ACME");
  EXPECT_EQ(model_.SelectedName(), "Defaults");
  EXPECT_EQ(model_.SettingsNames(), (std::vector<std::string>{"Defaults", "IBM"}));
  EXPECT_EQ(model_.SelectedKind(), 1);
  EXPECT_EQ(model_.ChartType(), 3);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(EditorModelTest, TheCurrentChartsOwnSettingsAreSelectedByItsTitle) {
  AddSettings("IBM", [](TPlotRecList& l) { l[0].Style = 4; });
  // Trailing blanks are trimmed before the title is matched against the index names.
  model_.Open("IBM  ");  // titles may end in blanks
  EXPECT_EQ(model_.SelectedName(), "IBM");
  EXPECT_EQ(model_.ChartType(), 4);
}

// With two lines, a second length of 0 is shown as the first plus 30, 13 + 30 = 43, and that value
// is written into the record. The disabled third row shows 43 + 30 = 73. NumParams follows the
// number of lines.
TEST_F(EditorModelTest, TwoLinesWithAZeroSecondLengthShowAndStoreFirstPlusThirty) {
  AddSettings("IBM", [](TPlotRecList& l) { l[1].Params = {13, 0, 0, 0}; });
  model_.Open("IBM");
  model_.SelectKind(1);
  model_.NumLinesChanged(2);
  const IndicatorPageView page = model_.IndicatorPage();
  EXPECT_EQ(page.lines.value, 2);
  EXPECT_EQ(page.rows[1].value, 43);
  EXPECT_TRUE(page.rows[1].enabled);
  EXPECT_FALSE(page.rows[2].enabled);
  EXPECT_EQ(page.rows[2].value, 73);
  EXPECT_EQ(model_.Record(1).Params[1], 43.0f);
  EXPECT_EQ(model_.Record(1).NumLines, 2);
  EXPECT_EQ(model_.Record(1).NumParams, 2);
}

TEST_F(EditorModelTest, TheNumberOfLinesEnablesTheLengthRows) {
  model_.Open("");
  for (int kind : {1, 2, 3, 9}) {
    model_.SelectKind(kind);
    struct Case {
      int lines;
      bool row1, row2;
    };
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
      model_.NumLinesChanged(c.lines);
      const IndicatorPageView page = model_.IndicatorPage();
      EXPECT_EQ(page.lines.label, "Number of Lines:");
      EXPECT_EQ(page.lines.max_chars, 1);
      EXPECT_TRUE(page.rows[0].enabled) << kind;
      EXPECT_EQ(page.rows[1].enabled, c.row1) << kind << " lines " << c.lines;
      EXPECT_EQ(page.rows[2].enabled, c.row2) << kind << " lines " << c.lines;
    }
    model_.NumLinesChanged(std::nullopt);  // an empty field stores nothing
    model_.NumLinesChanged(4);             // outside 1..3: refused
    // The last accepted value, 3 from the table, is kept after the empty field and the refused 4.
    EXPECT_EQ(model_.Record(kind).NumLines, 3);
  }
}

// The factory 0.025 is shown as 2.5, with steps of 0.01 and three decimals, and an entry of 2.5 is
// stored back as 0.025.
TEST_F(EditorModelTest, PercentagesAreShownTimesAHundredAndStoredDividedByIt) {
  model_.Open("");
  model_.SelectKind(8);
  IndicatorPageView page = model_.IndicatorPage();
  EXPECT_EQ(page.rows[0].label, "Acceleration increment:");
  EXPECT_DOUBLE_EQ(page.rows[0].value, 2.5);
  EXPECT_EQ(page.rows[0].range.increment, 0.01);
  EXPECT_EQ(page.rows[0].range.decimals, 3);
  EXPECT_FALSE(page.rows[1].visible);
  EXPECT_FALSE(page.rows[2].visible);
  model_.ParamLeft(0, 2.5);
  EXPECT_FLOAT_EQ(model_.Record(8).Params[0], 0.025f);

  model_.SelectKind(4);
  page = model_.IndicatorPage();
  EXPECT_EQ(page.rows[0].label, "Exp Mov Avg length:");
  EXPECT_EQ(page.rows[0].value, 13);
  EXPECT_EQ(page.rows[1].label, "% above Mov Avg:");
  EXPECT_DOUBLE_EQ(page.rows[1].value, 2);
  EXPECT_EQ(page.rows[1].range.increment, 0.1);
  model_.ParamLeft(1, 3);
  model_.ParamLeft(2, 1.5);
  // For kind 4 only rows 1 and 2 are percentages; row 0, the length, is stored as entered.
  model_.ParamLeft(0, 20);
  EXPECT_FLOAT_EQ(model_.Record(4).Params[1], 0.03f);
  EXPECT_FLOAT_EQ(model_.Record(4).Params[2], 0.015f);
  EXPECT_EQ(model_.Record(4).Params[0], 20.0f);
  EXPECT_EQ(model_.IndicatorPage().colours[0].label, "Band color:");
}

// An empty field, NaN and a row index past the three rows each leave kind 15 at its factory
// parameters.
TEST_F(EditorModelTest, AnUnreadableParameterChangesNothing) {
  model_.Open("");
  model_.SelectKind(15);
  model_.ParamLeft(0, std::nullopt);
  model_.ParamLeft(0, std::nan(""));
  model_.ParamLeft(3, 5);
  EXPECT_EQ(model_.Record(15).Params, (std::array<float, 4>{13, 0, 0, 0}));
}

// For kind 10 the lines field edits Params[0], the average length, within 3..100. Rows 0..2 then
// edit Params[1..3] instead of Params[0..2].
TEST_F(EditorModelTest, KindTenEditsItsAverageLengthInTheLinesField) {
  model_.Open("");
  model_.SelectKind(10);
  IndicatorPageView page = model_.IndicatorPage();
  EXPECT_TRUE(page.lines.visible);
  EXPECT_EQ(page.lines.label, "Mov Avg Length:");
  EXPECT_EQ(page.lines.max_chars, 3);
  EXPECT_EQ(page.lines.range.min, 3);
  EXPECT_EQ(page.lines.range.max, 100);
  EXPECT_EQ(page.lines.value, 13);
  EXPECT_EQ(page.rows[0].label, "Lookback for Std Dev:");
  EXPECT_EQ(page.rows[0].value, 21);
  EXPECT_EQ(page.rows[1].label, "# Std Dev above Mov Avg:");
  EXPECT_DOUBLE_EQ(page.rows[1].value, 1.25);
  EXPECT_EQ(page.rows[1].range.increment, 0.1);
  EXPECT_EQ(page.rows[2].label, "# Std Dev below Mov Avg:");
  EXPECT_DOUBLE_EQ(page.rows[2].value, 1.5);
  EXPECT_EQ(page.colours[0].colour, colour::kYellow);  // the band colour

  model_.NumLinesChanged(40);
  model_.ParamLeft(0, 30);
  model_.ParamLeft(1, 2.25);
  model_.ParamLeft(2, 0.75);
  // The refused 2 leaves Params[0] at 40, and NumLines keeps its stored 2 because this field never
  // writes it.
  model_.NumLinesChanged(2);  // below 3: refused
  EXPECT_EQ(model_.Record(10).Params, (std::array<float, 4>{40, 30, 2.25f, 0.75f}));
  EXPECT_EQ(model_.Record(10).NumLines, 2);  // the number of lines is not touched
}

TEST_F(EditorModelTest, WhichControlsEachKindShows) {
  model_.Open("");
  struct Case {
    int kind;
    bool lines;
    int rows;     // visible parameter rows
    int colours;  // visible colour rows
    bool price_enabled;
    bool countdown;
  };
  const Case cases[] = {
      {1, true, 3, 3, true, false},    {4, false, 3, 1, true, false},
      {5, false, 2, 2, false, true},   {6, false, 2, 2, false, true},
      {7, false, 0, 2, false, false},  {8, false, 1, 1, false, false},
      {10, true, 3, 1, true, false},   {11, false, 1, 1, false, false},
      {14, false, 3, 2, false, false}, {19, false, 1, 1, true, false},
      {20, false, 1, 1, true, false},  {21, false, 1, 1, true, false},
      {25, false, 1, 3, false, false}, {26, false, 0, 1, false, false},
      {28, false, 0, 2, false, false}, {30, false, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    model_.SelectKind(c.kind);
    const IndicatorPageView page = model_.IndicatorPage();
    int rows = 0, colours = 0;
    // Each visible flag adds 0 or 1 to the count.
    for (const auto& row : page.rows) rows += row.visible;
    for (const auto& row : page.colours) colours += row.visible;
    EXPECT_EQ(page.lines.visible, c.lines) << c.kind;
    EXPECT_EQ(rows, c.rows) << c.kind;
    EXPECT_EQ(colours, c.colours) << c.kind;
    EXPECT_EQ(page.price.enabled, c.price_enabled) << c.kind;
    // The price field and the countdown options are never shown together: kinds 5 and 6 show the
    // countdown and hide the price field.
    EXPECT_EQ(page.price.visible, !c.countdown) << c.kind;
    EXPECT_EQ(page.countdown.visible, c.countdown) << c.kind;
  }
}

// Kind 19 takes a price field, so clicking 0 stores 0. Kind 15 has its price field disabled, so
// the click is ignored and 2, Close, is kept.
TEST_F(EditorModelTest, PriceFieldAndCountdownOptionsAreStoredInTheRecord) {
  model_.Open("");
  model_.SelectKind(19);
  model_.PriceFieldClicked(0);
  EXPECT_EQ(model_.Record(19).PriceField, 0);
  model_.SelectKind(15);  // takes no price field: keeps Close
  model_.PriceFieldClicked(1);
  EXPECT_EQ(model_.Record(15).PriceField, 2);
  model_.SelectKind(5);
  EXPECT_TRUE(model_.IndicatorPage().countdown.relaxed);
  model_.SetRelaxed(false);
  model_.SetRecycle(true);
  EXPECT_FALSE(model_.Record(5).Relaxed);
  EXPECT_TRUE(model_.Record(5).Recycle);
}

// For the band kinds 4, 10, 11 and 12, colour button 0 sets both BandColor and LineColors[0]. For
// kind 14, button 1 sets only LineColors[1].
TEST_F(EditorModelTest, TheFirstColourButtonOfABandKindChangesBothColours) {
  model_.Open("");
  for (int kind : {4, 10, 11, 12}) {
    model_.SelectKind(kind);
    model_.ColourLeft(0, 0x123456);
    EXPECT_EQ(model_.Record(kind).BandColor, 0x123456) << kind;
    EXPECT_EQ(model_.Record(kind).LineColors[0], 0x123456) << kind;
    EXPECT_EQ(model_.IndicatorPage().colours[0].colour, 0x123456) << kind;
  }
  model_.SelectKind(14);
  model_.ColourLeft(1, 0x00AA00);
  EXPECT_EQ(model_.Record(14).LineColors[1], 0x00AA00);
}

// Saving writes the chart colours in the order background, price bars, scale text, with the scale
// text stored twice in slots 2 and 3.
TEST_F(EditorModelTest, SaveWritesTheScaleTextColourIntoBothChartColours) {
  AddSettings("IBM");
  model_.Open("IBM");
  model_.SetChartType(4);
  model_.SelectElement(ChartElement::Background);
  model_.SetElementColour(0x101010);
  model_.SelectElement(ChartElement::PriceBars);
  model_.SetElementColour(0x202020);
  model_.SelectElement(ChartElement::ScaleText);
  model_.SetElementColour(0x303030);
  ASSERT_TRUE(model_.Save());
  const TPlotRecList saved = Load("IBM.prm");
  ASSERT_EQ(saved.Count(), 31u);
  EXPECT_EQ(saved[0].Style, 4);
  EXPECT_EQ(saved[0].ChartColors,
            (std::array<std::int32_t, 4>{0x101010, 0x202020, 0x303030, 0x303030}));
  // The chart page reads the scale text back from the fourth colour.
  TPlotRecList odd = FactorySettings();
  odd[0].ChartColors = {1, 2, 3, 4};
  SaveSettingsFile(odd, home_.File("IBM.prm"));
  // Selecting IBM again rereads the file just written, and the scale text colour is read from slot
  // 3, so it shows 4 rather than 3.
  model_.SelectSettings(1);
  EXPECT_EQ(model_.ElementColour(ChartElement::ScaleText), 4);
  EXPECT_EQ(model_.ElementColour(ChartElement::Background), 1);
}

// Selecting another settings entry reloads from disk, so the unsaved 21 is lost and the file still
// holds 13.
TEST_F(EditorModelTest, EditsStayInTheWorkingListUntilSaved) {
  AddSettings("IBM");
  model_.Open("IBM");
  model_.SelectKind(15);
  model_.ParamLeft(0, 21);
  model_.SelectSettings(0);  // another file: the edit is discarded
  model_.SelectSettings(1);
  EXPECT_EQ(model_.Record(15).Params[0], 13.0f);
  EXPECT_EQ(Load("IBM.prm")[15].Params[0], 13.0f);
}

// ResetDefaults writes factory records to Defaults.prm only and selects Defaults. IBM.prm stays
// byte for byte the same, the index is unchanged and no extra file is left in home_.
TEST_F(EditorModelTest, FactorySettingsRewriteDefaultsOnly) {
  TPlotRecList changed = FactorySettings();
  changed[15].Params[0] = 30;
  SaveSettingsFile(changed, home_.File("Defaults.prm"));
  AddSettings("IBM", [](TPlotRecList& l) { l[15].Params[0] = 40; });
  const std::string ibm_before = ReadFileContents(home_.File("IBM.prm"));
  model_.Open("IBM");
  ASSERT_TRUE(model_.ResetDefaults());
  EXPECT_EQ(model_.SelectedName(), "Defaults");
  EXPECT_EQ(model_.Record(15).Params[0], 13.0f);
  EXPECT_EQ(Load("Defaults.prm")[15].Params[0], 13.0f);
  EXPECT_EQ(ReadFileContents(home_.File("IBM.prm")), ibm_before);
  EXPECT_EQ(index_.Count(), 2u);
  EXPECT_EQ(home_.Names(), (std::vector<std::string>{"Defaults.prm", "IBM.prm"}));
}

// Without Defaults.prm, Open reports one message and fills the working list with the 31 factory
// records; ResetDefaults then writes the file again.
TEST_F(EditorModelTest, FactorySettingsRestoreAMissingDefaultsFile) {
  std::filesystem::remove(home_.File("Defaults.prm"));
  model_.Open("");
  ASSERT_EQ(messages_.messages.size(), 1u);  // the missing file is reported
  EXPECT_EQ(model_.WorkingList().Count(), 31u);
  ASSERT_TRUE(model_.ResetDefaults());
  EXPECT_EQ(Load("Defaults.prm").Count(), 31u);
}

// The second entry differs only in case. Both are refused and each refusal adds the same message,
// while the file and both entries are kept.
TEST_F(EditorModelTest, DefaultsCannotBeDeleted) {
  index_.Add({"defaults", ""});  // the same file, spelt otherwise
  model_.Open("");
  for (int item : {0, 1}) {
    model_.SelectSettings(item);
    EXPECT_FALSE(model_.DeleteSelected());
  }
  EXPECT_EQ(messages_.messages,
            std::vector<std::string>(2, std::string(texts::kEditorDontDeleteDefaults)));
  EXPECT_TRUE(std::filesystem::exists(home_.File("Defaults.prm")));
  EXPECT_EQ(index_.Count(), 2u);
}

// Of the two IBM entries only the first is removed, with IBM.prm. The name list still shows IBM
// from the entry left, and the selection falls back to item 0, Defaults.
TEST_F(EditorModelTest, DeletingRemovesTheFileAndTheFirstEntryOfThatName) {
  AddSettings("IBM");
  index_.Add({"IBM", "/other/IBM.csv"});
  AddSettings("MSFT");
  model_.Open("IBM");
  ASSERT_TRUE(model_.DeleteSelected());
  EXPECT_FALSE(std::filesystem::exists(home_.File("IBM.prm")));
  ASSERT_EQ(index_.Count(), 3u);
  EXPECT_EQ(index_[1].Name, "IBM");
  EXPECT_EQ(index_[1].SourcePath, "/other/IBM.csv");
  EXPECT_EQ(model_.SettingsNames(), (std::vector<std::string>{"Defaults", "IBM", "MSFT"}));
  EXPECT_EQ(model_.SelectedSettings(), 0);
  EXPECT_EQ(model_.SelectedName(), "Defaults");
}

// SaveForSymbol runs the callback first. If it returns false, nothing is written; if it returns
// true, the model selects the last index entry and writes the working list to its .prm, leaving
// Defaults.prm as it was.
TEST_F(EditorModelTest, SaveForSymbolWritesTheEntryTheDialogAppended) {
  model_.Open("");
  model_.SelectKind(15);
  model_.ParamLeft(0, 21);
  // Cancelled: nothing is written.
  EXPECT_FALSE(model_.SaveForSymbol([] { return false; }));
  EXPECT_EQ(home_.Names(), std::vector<std::string>{"Defaults.prm"});
  ASSERT_TRUE(model_.SaveForSymbol([this] {
    index_.AddOrReplace({"IBM", "/data/IBM_D.TXT"});
    return true;
  }));
  EXPECT_EQ(model_.SelectedName(), "IBM");
  EXPECT_EQ(model_.SettingsNames().back(), "IBM");
  EXPECT_EQ(Load("IBM.prm")[15].Params[0], 21.0f);
  EXPECT_EQ(Load("Defaults.prm")[15].Params[0], 13.0f);
  // Saving for the same name again adds no second item.
  ASSERT_TRUE(model_.SaveForSymbol([this] {
    index_.AddOrReplace({"IBM", "/data/IBM_W.TXT"});
    return true;
  }));
  EXPECT_EQ(model_.SettingsNames(), (std::vector<std::string>{"Defaults", "IBM"}));
}

// Save returns false and reports one message that begins with kEditorSaveFailed; rfind at 0 tests
// that prefix. The folder in the way keeps its contents and no temporary file is left in home_.
TEST_F(EditorModelTest, AFailedWriteSaysSoAndLeavesNoPartialFile) {
  AddSettings("IBM");
  model_.Open("IBM");
  // A folder where the file should be: the rename over it fails, whoever runs the test.
  std::filesystem::remove(home_.File("IBM.prm"));
  std::filesystem::create_directory(home_.File("IBM.prm"));
  std::filesystem::create_directory(home_.File("IBM.prm/keep"));
  EXPECT_FALSE(model_.Save());
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].rfind(std::string(texts::kEditorSaveFailed), 0), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(home_.File("IBM.prm/keep")));
  EXPECT_EQ(home_.Names(), (std::vector<std::string>{"Defaults.prm", "IBM.prm"}));
}

// A failed reset reports the same failure text and leaves what is at the Defaults path untouched.
TEST_F(EditorModelTest, AFailedFactoryResetKeepsTheOldDefaults) {
  model_.Open("");
  const std::string defaults = home_.File("Defaults.prm");
  std::filesystem::remove(defaults);
  std::filesystem::create_directory(defaults);
  std::filesystem::create_directory(defaults + "/keep");
  EXPECT_FALSE(model_.ResetDefaults());
  EXPECT_EQ(messages_.messages.front().rfind(std::string(texts::kEditorSaveFailed), 0), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(defaults + "/keep"));
}

// Only records 0..15 are written. Open pads the list to 31 with factory records without a message,
// keeps the 21 in record 15, and Save then writes all 31.
TEST_F(EditorModelTest, AShortSettingsFileIsCompletedWithFactoryRecords) {
  TPlotRecList shortened = FactorySettings();
  while (shortened.Count() > 16) shortened.Delete(shortened.Count() - 1);
  shortened[15].Params[0] = 21;
  SaveSettingsFile(shortened, home_.File("IBM.prm"));
  index_.Add({"IBM", ""});
  model_.Open("IBM");
  EXPECT_TRUE(messages_.messages.empty());
  ASSERT_EQ(model_.WorkingList().Count(), 31u);
  EXPECT_EQ(model_.Record(15).Params[0], 21.0f);
  EXPECT_EQ(model_.Record(25).Kind, 25);
  ASSERT_TRUE(model_.Save());
  EXPECT_EQ(Load("IBM.prm").Count(), 31u);
}

// The file holds record 0 and then one integer that starts record 1 and stops. Open reports the
// read trouble and then the damaged file with its path, in that order, and still pads the working
// list to 31.
TEST_F(EditorModelTest, ADamagedSettingsFileIsReportedAndItsReadableRecordsKept) {
  ValueWriter writer;
  writer.WriteListBegin();
  FactorySettings()[0].WriteData(writer);
  writer.WriteInteger(1);  // a record that ends early
  const auto& bytes = writer.Bytes();
  ReplaceFileContents(home_.File("IBM.prm"), std::string(bytes.begin(), bytes.end()));
  index_.Add({"IBM", ""});
  model_.Open("IBM");
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[0], texts::kTroubleReadingOsc);
  EXPECT_EQ(messages_.messages[1],
            std::string(texts::kSettingsFileDamaged) + home_.File("IBM.prm"));
  EXPECT_EQ(model_.WorkingList().Count(), 31u);
}

// PreviewBars keeps every bar inside 45..95 with high and low around open and close. Two calls
// give the same bars, as the check on bar 17 shows.
TEST(EditorPreviewTest, BarsStayInsideTheScaleAndRepeat) {
  const auto bars = PreviewBars(40);
  ASSERT_EQ(bars.size(), 40u);
  for (const auto& bar : bars) {
    EXPECT_GE(bar.low, 45);
    EXPECT_LE(bar.high, 95);
    EXPECT_LE(bar.low, std::min(bar.open, bar.close));
    EXPECT_GE(bar.high, std::max(bar.open, bar.close));
  }
  EXPECT_EQ(PreviewBars(40)[17].close, bars[17].close);
}

// A chart keeps the list it was built with; deleting its settings affects only the next build.
TEST(EditorDeleteWhileOpenTest, AnOpenChartKeepsItsSettingsAndTheNextBuildUsesDefaults) {
  // The chart is built from Acme.prm with the records requested for kinds 0 and 15, so its plot
  // list holds two records.
  TempDir home, data;
  RecordingMessageSink messages;
  AppState app(home.path(), messages);
  TPlotRecList own = FactorySettings();
  own[0].Style = 4;
  own[15].Params[0] = 21;
  SaveSettingsFile(own, home.File("Acme.prm"));
  app.SettingsList.Add({"Acme", ""});
  const std::string source = data.File("Acme.csv");
  samples::WriteAsciiFile(source, samples::GenerateSeries(3, 200, EncodeDate(2005, 1, 3), 40.0),
                          samples::AsciiStyle{});
  OpenChartArgs args;
  args.first_name = source;
  args.requests = {{0, 1}, {15, 5}};
  auto chart = OpenChart(app, args, messages);
  ASSERT_TRUE(chart);
  ASSERT_EQ(chart->SettingsFile(), home.File("Acme.prm"));

  SettingsEditorModel editor(home.path(), app.SettingsList, messages);
  editor.Open(chart->Title());
  ASSERT_EQ(editor.SelectedName(), "Acme");
  // Deleting removes Acme.prm while the chart is open. The chart keeps its list, and the next
  // OpenChart falls back to Defaults.prm with factory parameters, without any message.
  ASSERT_TRUE(editor.DeleteSelected());

  EXPECT_EQ(chart->PlotList()[0].Style, 4);
  ASSERT_EQ(chart->PlotList().Count(), 2u);
  EXPECT_EQ(chart->PlotList()[1].Kind, 15);
  EXPECT_EQ(chart->PlotList()[1].Params[0], 21.0f);
  auto next = OpenChart(app, args, messages);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->SettingsFile(), home.File("Defaults.prm"));
  ASSERT_EQ(next->PlotList().Count(), 2u);
  EXPECT_EQ(next->PlotList()[1].Params[0], 13.0f);
  EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace tickwise
