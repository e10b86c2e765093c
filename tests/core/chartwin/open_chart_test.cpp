/*
 * Drives OpenChart and the ChartDocument it returns end to end against real files in two temporary
 * folders. The program folder holds Defaults.prm, per-symbol settings and the ~TEM data files, and
 * the data folder holds ASCII series from the sample generator. Each test makes a series, may
 * rewrite a settings file, opens a chart through AppState and checks the plot list, panes, chart
 * type, records and recorded messages. Where no chart results, it also checks that no ~TEM file is
 * left behind. The last tests compare kept records with a data file read back, settings saved
 * between charts, and RenderChart making a fresh bitmap each time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/chartwin/chart_document.h"
#include "core/common/day_number.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/settings/settings_files.h"
#include "core/shell/app_state.h"
#include "samplegen/sample_data.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

class OpenChartTest : public ::testing::Test {
 protected:
  // An ASCII file of `count` trading days from Monday 3 Jan 2005; `numbers` columns after the
  // date (1 close only, 5 OHLCV).
  std::string Series(const std::string& name, int count, int numbers = 5) {
    // The generator's other arguments are fixed, so only the count and the number of columns vary
    // between series.
    const auto bars = samples::GenerateSeries(7, count, EncodeDate(2005, 1, 3), 50.0);
    samples::AsciiStyle style;
    style.numbers = numbers;
    const std::string path = data_.File(name);
    samples::WriteAsciiFile(path, bars, style);
    return path;
  }
  std::unique_ptr<ChartDocument> Open(const std::string& first,
                                      std::vector<IndicatorRequest> requests = {{0, 1}},
                                      Interval interval = Interval::Daily) {
    // By default one request for kind 0 in pane 1 and the daily interval; messages go to the sink
    // that AppState shares.
    OpenChartArgs args;
    args.first_name = first;
    args.interval = interval;
    args.requests = std::move(requests);
    return OpenChart(app_, args, messages_);
  }
  // Data files in the program folder.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> out;
    for (const auto& name : home_.Names())
      if (name.rfind("~TEM", 0) == 0) out.push_back(name);
    return out;
  }
  // Rewrites Defaults.prm with the price record's ShowVolume switched.
  void SetDefaultShowVolume(bool show) {
    // Starting from the factory list means only entry 0's ShowVolume differs from factory
    // settings.
    TPlotRecList list = FactorySettings();
    list[0].ShowVolume = show;
    SaveSettingsFile(list, home_.File("Defaults.prm"));
  }

  TempDir home_, data_;
  RecordingMessageSink messages_;
  // AppState is built on the program folder and the same sink, so its messages are recorded with
  // the test's own.
  AppState app_{home_.path(), messages_};
};

std::vector<int> Kinds(const ChartDocument& chart) {
  std::vector<int> kinds;
  for (std::size_t i = 0; i < chart.PlotList().Count(); ++i)
    kinds.push_back(chart.PlotList()[i].Kind);
  return kinds;
}

TEST_F(OpenChartTest, BuildsThePriceChartFromDefaults) {
  const std::string source = Series("Acme.csv", 300);
  auto chart = Open(source);
  ASSERT_TRUE(chart);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_EQ(chart->Title(), "Acme");
  EXPECT_EQ(chart->FirstName(), source);
  EXPECT_EQ(chart->SettingsFile(), home_.File("Defaults.prm"));
  EXPECT_EQ(chart->Format(), dfOHLCV);
  EXPECT_EQ(chart->RecordCount(), 300);
  // A new chart starts at offset 1, the newest bar, and at zoom 1.
  EXPECT_EQ(chart->BarOffset(), 1);
  EXPECT_EQ(chart->Zoom(), 1);
  EXPECT_EQ(chart->PriceChartType(), 3);  // OHLC bars
  EXPECT_EQ(chart->BackgroundColor(), 0xC0C0C0);
  EXPECT_EQ(Kinds(*chart), std::vector<int>{0});
  // For 300 records the window's empty and filled slots meet between 212 and 213.
  EXPECT_EQ(chart->Prices()[212].Date, 0);
  EXPECT_NE(chart->Prices()[213].Date, 0);
  ASSERT_EQ(TempFiles().size(), 1u);
  // The document's data file is the single ~TEM file in the program folder.
  EXPECT_EQ(chart->DataFile(), home_.File(TempFiles()[0]));

  chart.reset();  // destroying the document deletes its data file
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(OpenChartTest, PaneAndShowVolumeFollowTheRequests) {
  const std::string source = Series("Acme.csv", 100);
  struct Case {
    const char* what;
    bool show_volume;  // in Defaults.prm
    std::vector<IndicatorRequest> requests;
    int price_pane;
    bool shows_volume;
  } cases[] = {
      {"price only, no volume", false, {{0, 1}}, 0, false},
      {"price only, volume", true, {{0, 1}}, 1, true},
      {"price with an overlay", false, {{0, 1}, {1, 1}}, 1, false},
      {"relative strength pane 0", true, {{0, 0}}, 0, false},
      {"oscillator in pane 3", true, {{0, 1}, {20, 3}}, 1, true},
      {"oscillator in pane 4", true, {{0, 1}, {20, 4}}, 1, false},
      {"two panes", true, {{0, 2}, {20, 5}, {21, 6}}, 2, false},
  };
  // Across the rows, a lone price request lands in pane 0 unless volume is on. The request for
  // pane 0 never shows volume. An oscillator in pane 4, or a price pane of 2, also leaves volume
  // off even though Defaults.prm has it on.
  for (const auto& c : cases) {
    SetDefaultShowVolume(c.show_volume);
    auto chart = Open(source, c.requests);
    ASSERT_TRUE(chart) << c.what;
    EXPECT_EQ(chart->PricePane(), c.price_pane) << c.what;
    EXPECT_EQ(chart->PlotList()[0].Pane, c.price_pane) << c.what;
    EXPECT_EQ(chart->PlotList()[0].ShowVolume, c.shows_volume) << c.what;
    // Every plot after the price plot keeps the pane its request gave.
    for (std::size_t i = 1; i < chart->PlotList().Count(); ++i)
      EXPECT_EQ(chart->PlotList()[i].Pane, c.requests[i].pane) << c.what;
  }
}

TEST_F(OpenChartTest, ACloseOnlySeriesLeavesOutKindsThatNeedHighAndLow) {
  auto chart = Open(Series("Close.csv", 100, 1),
                    {{0, 1}, {8, 1}, {1, 1}, {17, 4}, {22, 4}, {23, 4}, {26, 4}, {20, 4}});
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->Format(), dfClose);
  EXPECT_EQ(Kinds(*chart), (std::vector<int>{0, 1, 20}));
  EXPECT_EQ(chart->PriceChartType(), 0);  // a line
}

TEST_F(OpenChartTest, RequestKindsOutsideTheCatalogueAreSkippedAndTheTopBitIgnored) {
  // 31 is outside the catalogue, the second kind 0 is dropped, 0x80 | 2 reads as kind 2, and 0xFF
  // with its top bit cleared is 127, also outside.
  auto chart = Open(Series("Acme.csv", 100), {{0, 1}, {31, 1}, {0, 1}, {0x80 | 2, 1}, {0xFF, 4}});
  ASSERT_TRUE(chart);
  EXPECT_EQ(Kinds(*chart), (std::vector<int>{0, 2}));
}

TEST_F(OpenChartTest, IndicatorsTakeTheSettingsOfTheirKindFromTheFile) {
  TPlotRecList list = FactorySettings();
  // Entry 1 of the list holds kind 1's settings, which the request for kind 1 picks up.
  list[1].Params[0] = 42;
  list[1].LineColors[0] = 0x123456;
  SaveSettingsFile(list, home_.File("Defaults.prm"));
  auto chart = Open(Series("Acme.csv", 100), {{0, 1}, {1, 1}});
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->PlotList()[1].Params[0], 42.0f);
  EXPECT_EQ(chart->PlotList()[1].LineColors[0], 0x123456);
}

TEST_F(OpenChartTest, AShortSettingsFileGivesMissingKindsTheirFactorySettings) {
  TPlotRecList full = FactorySettings();
  TPlotRecList shortened;
  // Only kinds 0 to 4 are saved, so kind 20 has to take its settings from the factory list, whose
  // first parameter for it is 13.
  for (std::size_t kind = 0; kind < 5; ++kind) {
    auto rec = std::make_unique<TOscObj>();
    rec->CopyFrom(full[kind]);
    shortened.Add(std::move(rec));
  }
  SaveSettingsFile(shortened, home_.File("Defaults.prm"));
  auto chart = Open(Series("Acme.csv", 100), {{0, 1}, {20, 4}});
  ASSERT_TRUE(chart);
  ASSERT_EQ(Kinds(*chart), (std::vector<int>{0, 20}));
  EXPECT_EQ(chart->PlotList()[1].Params[0], 13.0f);
}

TEST_F(OpenChartTest, TheSymbolsOwnSettingsFileIsFoundByTrimmedTitle) {
  TPlotRecList list = FactorySettings();
  list[0].Style = 4;  // candles
  SaveSettingsFile(list, home_.File("Acme.prm"));
  // The settings-list entry pairs the title Acme with another path; the title alone finds
  // Acme.prm.
  app_.SettingsList.Add({"Acme", "/somewhere/else.csv"});
  // A title with trailing blanks: a heading-less file name with blanks before the extension.
  auto chart = Open(Series("Acme  .csv", 100));
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->Title(), "Acme");
  EXPECT_EQ(chart->SettingsFile(), home_.File("Acme.prm"));
  EXPECT_EQ(chart->PriceChartType(), 4);
}

TEST_F(OpenChartTest, AGroupRecordRestoresChartTypeAndZoom) {
  OpenChartArgs args;
  args.first_name = Series("Acme.csv", 100);
  args.requests = {{0, 1}};
  // The group look sets chart type 4 and zoom 3, overriding the settings file's style and the
  // default zoom; the price record's zoom follows.
  args.group = ChartGroupLook{4, 3};
  auto chart = OpenChart(app_, args, messages_);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->PriceChartType(), 4);
  EXPECT_EQ(chart->Zoom(), 3);
  EXPECT_EQ(chart->PlotList()[0].Zoom, 3);
}

TEST_F(OpenChartTest, AnUnreadableSourceSaysSoAndLeavesNothing) {
  OpenChartArgs args;
  args.first_name = data_.File("missing.csv");
  args.second_name = data_.File("other.csv");
  EXPECT_FALSE(OpenChart(app_, args, messages_));
  // The reader says what went wrong, then the chart builder that there is no chart.
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[0],
            std::string(texts::kFileNotFound) + "\"" + args.first_name + "\"");
  EXPECT_EQ(messages_.messages[1], std::string(texts::kCantDigest) + "missing.csv other.csv");
  // The failed open leaves no ~TEM file behind.
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(OpenChartTest, WithoutDefaultsThereIsNoChartAndNoDataFile) {
  std::filesystem::remove(home_.File("Defaults.prm"));
  EXPECT_FALSE(Open(Series("Acme.csv", 100)));
  // Exactly one message: the missing defaults are the only thing reported.
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0], texts::kDefaultsMissing);
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(OpenChartTest, ADamagedSettingsFileGivesNoChart) {
  // Four bytes the settings reader rejects; the last message names the file with its full path.
  home_.Write("Defaults.prm", std::string("\x01\x02\x00\x02", 4));
  EXPECT_FALSE(Open(Series("Acme.csv", 100)));
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back(),
            std::string(texts::kSettingsFileDamaged) + home_.File("Defaults.prm"));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(OpenChartTest, WeeklyChartsKeepOnlyTheConvertedFile) {
  // 300 trading days from Monday 3 Jan 2005 end on a Friday: 60 full weeks.
  auto chart = Open(Series("Acme.csv", 300), {{0, 1}}, Interval::Weekly);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->ChartInterval(), Interval::Weekly);
  // The price record stores the weekly interval as 1.
  EXPECT_EQ(chart->PlotList()[0].Interval, 1);
  EXPECT_EQ(chart->RecordCount(), 60);
  // DayOfWeek 6 is Friday, the day weekly bars are dated.
  EXPECT_EQ(DayOfWeek(chart->Prices()[511].Date), 6);
  // Only the converted file remains; the daily data file is gone.
  EXPECT_EQ(TempFiles().size(), 1u);
}

TEST_F(OpenChartTest, ASeriesTooShortForOneMonthGivesNoChart) {
  // Ten trading days from 3 Jan 2005 fall inside January, and the last month is never written, so
  // no monthly bar results.
  EXPECT_FALSE(Open(Series("Acme.csv", 10), {{0, 1}}, Interval::Monthly));
  ASSERT_EQ(messages_.messages.size(), 1u);
  // The message is the source's file name followed by a blank, because there is no second name.
  EXPECT_EQ(messages_.messages[0], std::string(texts::kCantDigest) + "Acme.csv ");
  EXPECT_TRUE(TempFiles().empty());
}

// A chart built from the records the reader kept shows what a chart reading its data file shows,
// daily and converted, at every scroll position.
TEST_F(OpenChartTest, KeptRecordsShowWhatTheDataFileShows) {
  for (Interval interval : {Interval::Daily, Interval::Weekly, Interval::Monthly}) {
    for (int count : {30, 600, 3000}) {
      SCOPED_TRACE(std::to_string(count) + " days, interval " +
                   std::to_string(static_cast<int>(interval)));
      // ReadChartSeries keeps its records as well as the data file; the asserts after it and after
      // ConvertChartSeries require the two to stay the same size.
      auto series = ReadChartSeries(SourceType::Ascii, Series("Acme.csv", count), "",
                                    app_.TempNames(), messages_);
      ASSERT_TRUE(series);
      ASSERT_EQ(series->records.size(), static_cast<std::size_t>(series->count));
      ASSERT_EQ(ConvertChartSeries(*series, interval, app_.TempNames(), messages_),
                ConvertOutcome::Converted);
      ASSERT_EQ(series->records.size(), static_cast<std::size_t>(series->count));
      ASSERT_EQ(DataFileCount(series->data_file), series->count);
      ChartDocument from_memory(messages_);
      // One document takes the kept records and the other reads the same file, so both refer to
      // one data file path.
      from_memory.SetDataFile(series->data_file, series->records);
      auto from_file = std::make_unique<ChartDocument>(messages_);
      from_file->SetDataFile(series->data_file);
      EXPECT_EQ(from_memory.RecordCount(), from_file->RecordCount());
      // memcmp compares the whole price window byte for byte, end marks included.
      EXPECT_EQ(
          std::memcmp(from_memory.Prices().data(), from_file->Prices().data(), sizeof(PriceWindow)),
          0);
      // These offsets reach deep into the 3000-day series and past the end of the shorter and
      // converted ones.
      for (std::int32_t offset : {5, 200, 1000}) {
        from_memory.ShowFromOffset(offset);
        from_file->ShowFromOffset(offset);
        EXPECT_EQ(std::memcmp(from_memory.Prices().data(), from_file->Prices().data(),
                              sizeof(PriceWindow)),
                  0)
            << offset;
      }
      // Both documents hold the one file: only the first deletes it.
      from_file.reset();
      // Neither the reads nor the destruction of the second document raised a message.
      EXPECT_TRUE(messages_.messages.empty());
    }
  }
}

// The settings file is read once for the charts of a run while it stays as it is; a file saved
// between two charts counts for the second.
TEST_F(OpenChartTest, ASettingsFileSavedBetweenChartsCountsForTheNext) {
  const std::string source = Series("Acme.csv", 100);
  // Each style is saved and then two charts are opened, and both must show it. Style 4 returns
  // after 2, so saving earlier content again still counts.
  for (std::uint8_t style : {3, 4, 2, 4}) {
    TPlotRecList list = FactorySettings();
    list[0].Style = style;
    SaveSettingsFile(list, home_.File("Defaults.prm"));
    for (int chart_number = 0; chart_number < 2; ++chart_number) {
      auto chart = Open(source);
      ASSERT_TRUE(chart);
      EXPECT_EQ(chart->PriceChartType(), style);
    }
  }
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(OpenChartTest, SetDataFileShowsTheNewestBarAndDropsTheOldFile) {
  auto chart = Open(Series("Acme.csv", 100));
  ASSERT_TRUE(chart);
  const std::string old_file = chart->DataFile();
  // Scrolling to offset 20 first makes sure the later offset and slot checks come from
  // SetDataFile, not from the start state.
  chart->ShowFromOffset(20);
  const double scrolled = chart->Prices()[511].Date;
  const std::string next = app_.TempNames().MakeTempName();
  WriteAllRecords(next, std::vector<PriceRec>(3, PriceRec{1000, 1, 2, 0.5f, 1, 0, 0, 0, 0}));
  // SetDataFile resets the offset to 1, puts the newest record in slot 511 and deletes the
  // previous data file.
  chart->SetDataFile(next);
  EXPECT_NE(scrolled, 1000);
  EXPECT_EQ(chart->BarOffset(), 1);
  EXPECT_EQ(chart->RecordCount(), 3);
  EXPECT_EQ(chart->Prices()[511].Date, 1000);
  EXPECT_FALSE(std::filesystem::exists(old_file));
  EXPECT_TRUE(messages_.messages.empty());

  chart->SetDataFile(app_.TempNames().MakeTempName());  // a file that does not exist
  // A missing file leaves the document empty and reports kPriceReadError once.
  EXPECT_EQ(chart->RecordCount(), 0);
  EXPECT_EQ(chart->Prices()[511].Date, 0);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0], texts::kPriceReadError);
}

}  // namespace
}  // namespace tickwise

#include "core/render/recording_surface.h"

namespace tickwise {
namespace {

TEST_F(OpenChartTest, RenderChartDrawsANewBitmapAndKeepsTheLayoutResults) {
  auto chart = Open(Series("Acme.csv", 300), {{0, 1}, {1, 1}, {20, 4}});
  ASSERT_TRUE(chart);
  RecordingSurface canvas(800, 600);
  RenderTarget target;
  target.canvas = &canvas;
  target.client_width = 800;
  target.client_height = 600;
  int bitmaps = 0;
  // make_bitmap counts its calls, so the test can tell a new bitmap from a reused one.
  target.make_bitmap = [&bitmaps](int w, int h) {
    ++bitmaps;
    return std::make_unique<RecordingSurface>(w, h);
  };
  ASSERT_TRUE(chart->RenderChart(target));
  EXPECT_TRUE(messages_.messages.empty()) << messages_.messages.front();
  ASSERT_TRUE(chart->Bitmap());
  EXPECT_EQ(chart->Bitmap()->Width(), 800);
  EXPECT_EQ(chart->Bitmap()->Height(), 600);
  // After a render the layout results stay on the document: the spacing and visible bars are
  // positive, the bars number at most the 300 records, and the price area's right edge lies inside
  // the client.
  EXPECT_GT(chart->BarSpacing(), 0);
  EXPECT_GT(chart->VisibleBars(), 0);
  EXPECT_LE(chart->VisibleBars(), 300);
  EXPECT_GT(chart->PriceRight(), 4);
  EXPECT_LT(chart->PriceRight(), 800);
  EXPECT_EQ(chart->PriceChartType(), 3);
  canvas.SetFont(kChartWindowFont);
  // The price area ends one text line above the client bottom: 600 less the height of "Wg" in the
  // chart window font.
  EXPECT_EQ(chart->PriceBottom(), 600 - canvas.MeasureText("Wg").Height);

  // Every render starts from a new renderer and a new bitmap.
  chart->ShowFromOffset(50);
  ASSERT_TRUE(chart->RenderChart(target));
  // Two renders called make_bitmap twice, once each.
  EXPECT_EQ(bitmaps, 2);
}

}  // namespace
}  // namespace tickwise
