/*
 * Tests the main window's logic apart from any windowing. It covers RegistryValues read from and
 * written to a settings store, and SettleFolders choosing folders on a first start. It also covers
 * the placement arithmetic, the selected chart, the mode buttons, the indicator list, and
 * MainState, which turns a data pick into chart arguments and bounds and keeps the chart list.
 * MainState is built from AppState and RegistryValues, needs its work-area bottom before placing
 * charts, and writes its values back to a store on Close. Command-line parsing, which turns file
 * names into picks, is checked last.
 */
#include "core/shell/main_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/shell/registry_values.h"
#include "core/shell/window_placement.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

// ---- values kept between runs ----

TEST(RegistryValuesTest, AnEmptyStoreGivesTheDefaults) {
  MemorySettingsStore store;
  const RegistryValues v = ReadRegistryValues(store);
  EXPECT_EQ(v.Left, 0);
  EXPECT_EQ(v.Top, 5);
  EXPECT_EQ(v.Width, 800);
  EXPECT_EQ(v.Source, SourceType::Ascii);
  EXPECT_EQ(v.AsciiDataDir, "");
  EXPECT_EQ(v.GroupDir, "");
}

TEST(RegistryValuesTest, EmptyAndUnreadableValuesCountAsMissing) {
  struct Case {
    const char* width;
    const char* source;
    int want_width;
    SourceType want_source;
  } cases[] = {{"", "", 800, SourceType::Ascii},        {"abc", "x", 800, SourceType::Ascii},
               {"0", "4", 0, SourceType::Tc2005Server}, {" 1024 ", "3", 1024, SourceType::Csi},
               {"-5", "9", 800, SourceType::Ascii},     {"700", "-1", 700, SourceType::Ascii}};
  // A value that is empty, does not parse or is out of range falls back to the default. Width 0 is
  // kept but -5 is not, spaces around " 1024 " are ignored, and source 9 or -1 gives Ascii.
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.Write(kWinDimsGroup, "Width", c.width);
    store.Write(kDirsGroup, "SourceFileType", c.source);
    store.Write(kDirsGroup, "AsciiDataDir", "");
    const RegistryValues v = ReadRegistryValues(store);
    EXPECT_EQ(v.Width, c.want_width) << c.width;
    EXPECT_EQ(v.Source, c.want_source) << c.source;
    EXPECT_EQ(v.AsciiDataDir, "");
  }
}

TEST(RegistryValuesTest, WrittenValuesReadBackAndTheSourceIsADecimalString) {
  RegistryValues v;
  v.Left = 12;
  v.Top = 40;
  v.Width = 1000;
  v.AsciiDataDir = "/data/Ascii";
  v.EquisDataDir = "/data/MS";
  v.Tc2000DataDir = "/data/Tc";
  v.CsiDataDir = "/data/Csi";
  v.Source = SourceType::Csi;
  v.ImageDir = "/img";
  v.GroupDir = "/home/Me/Groups";
  MemorySettingsStore store;
  WriteRegistryValues(store, v);
  // Values are stored as decimal strings under "group/name" keys; the Csi source is written as 3.
  EXPECT_EQ(store.values.at("Dirs/SourceFileType"), "3");
  EXPECT_EQ(store.values.at("WinDims/Width"), "1000");
  const RegistryValues back = ReadRegistryValues(store);
  EXPECT_EQ(back.Left, 12);
  EXPECT_EQ(back.Top, 40);
  EXPECT_EQ(back.Width, 1000);
  EXPECT_EQ(back.EquisDataDir, "/data/MS");
  EXPECT_EQ(back.Source, SourceType::Csi);
  EXPECT_EQ(back.GroupDir, "/home/Me/Groups");
}

TEST(RegistryValuesTest, AFirstStartCreatesGroupsWithItsRealSpellingAndFillsTheFolders) {
  TempDir home;
  const std::string program_dir = home.File("Tick Home");
  std::filesystem::create_directories(program_dir);
  RegistryValues v;
  // With every folder empty, the group folder is created inside the program folder, and each data
  // and image folder is set to the program folder.
  ASSERT_TRUE(SettleFolders(v, program_dir));
  EXPECT_EQ(v.GroupDir, program_dir + "/Groups");  // not lower-cased
  EXPECT_TRUE(std::filesystem::is_directory(v.GroupDir));
  for (const std::string* dir :
       {&v.AsciiDataDir, &v.EquisDataDir, &v.Tc2000DataDir, &v.CsiDataDir, &v.ImageDir})
    EXPECT_EQ(*dir, program_dir);
}

TEST(RegistryValuesTest, AGroupsFolderOfAnotherSpellingIsTakenAsItIs) {
  TempDir home;
  // A folder named GROUPS already exists, while the stored group folder does not.
  std::filesystem::create_directories(home.File("GROUPS"));
  RegistryValues v;
  v.GroupDir = home.File("gone");
  v.AsciiDataDir = "/kept";
  ASSERT_TRUE(SettleFolders(v, home.path()));
  // The existing folder is found without regard to case and taken with its own spelling; folders
  // that are already set stay as they are.
  EXPECT_EQ(v.GroupDir, home.File("GROUPS"));
  EXPECT_EQ(v.AsciiDataDir, "/kept");
  // No second folder spelled Groups may appear, unless the file system treats both names as one
  // folder.
  EXPECT_FALSE(std::filesystem::exists(home.File("Groups")) &&
               !std::filesystem::equivalent(home.File("Groups"), home.File("GROUPS")));
}

TEST(RegistryValuesTest, AnExistingGroupFolderStays) {
  TempDir home;
  std::filesystem::create_directories(home.File("MyGroups"));
  RegistryValues v;
  v.GroupDir = home.File("MyGroups");
  ASSERT_TRUE(SettleFolders(v, home.path()));
  EXPECT_EQ(v.GroupDir, home.File("MyGroups"));
  // A stored group folder that exists is kept, and no Groups folder is made.
  EXPECT_FALSE(std::filesystem::exists(home.File("Groups")));
}

// ---- window placement ----

const std::vector<WindowRect> kOneScreen = {{0, 0, 1920, 1050}};

TEST(WindowPlacementTest, TheStoredPlaceIsKept) {
  // A stored place that lies on a screen is returned unchanged.
  EXPECT_EQ(MainWindowBounds(0, 5, 800, 68, kOneScreen, 0), (WindowRect{0, 5, 800, 68}));
  EXPECT_EQ(MainWindowBounds(100, 200, 1000, 70, kOneScreen, 0), (WindowRect{100, 200, 1000, 70}));
}

TEST(WindowPlacementTest, WidthZeroSpansThePrimaryWorkArea) {
  const std::vector<WindowRect> two = {{1920, 0, 1280, 1000}, {0, 30, 1920, 1020}};
  // Width 0 takes the left, top and width of the screen at the primary index, here the second
  // entry; the stored height of 68 is kept.
  EXPECT_EQ(MainWindowBounds(300, 300, 0, 68, two, 1), (WindowRect{0, 30, 1920, 68}));
}

TEST(WindowPlacementTest, APlaceOutsideEveryScreenGoesBackToThePrimaryWorkArea) {
  const std::vector<WindowRect> two = {{0, 24, 1280, 1000}, {1280, 0, 1920, 1080}};
  // The second screen held the window; it is gone now.
  EXPECT_EQ(MainWindowBounds(1500, 100, 800, 68, {two[0]}, 0), (WindowRect{0, 24, 800, 68}));
  // The window also shrinks to the 1280-wide work area when its stored width of 2000 is wider.
  EXPECT_EQ(MainWindowBounds(-3000, -3000, 2000, 68, {two[0]}, 0), (WindowRect{0, 24, 1280, 68}));
  // Still on the second screen while it is there.
  EXPECT_EQ(MainWindowBounds(1500, 100, 800, 68, two, 0), (WindowRect{1500, 100, 800, 68}));
}

TEST(WindowPlacementTest, TheMinimumSizeHolds) {
  // Width and height are raised to at least 640 and 68.
  EXPECT_EQ(MainWindowBounds(0, 5, 300, 40, kOneScreen, 0), (WindowRect{0, 5, 640, 68}));
}

TEST(WindowPlacementTest, ChartsGoBelowTheMainWindow) {
  const WindowRect main{10, 5, 800, 70};
  // A new chart starts at main top 5 + height 70 = 75 and fills down to the work-area bottom: 1050
  // - 75 = 975.
  EXPECT_EQ(NewChartBounds(main, 1050), (WindowRect{10, 75, 800, 975}));
  // When the bottom lies above that top, the height is held at 1.
  EXPECT_EQ(NewChartBounds(main, 50).height, 1);
  // Duplicates keep the main window's left and the same top as a new chart, with a fixed size per
  // key.
  EXPECT_EQ(DuplicateChartBounds(main, DuplicateKey::CtrlF8), (WindowRect{10, 75, 508, 327}));
  EXPECT_EQ(DuplicateChartBounds(main, DuplicateKey::CtrlF9), (WindowRect{10, 75, 508, 529}));
}

TEST(WindowPlacementTest, ScrollArrowsSitInTheBottomRightCorner) {
  const ScrollArrowPlaces p = PlaceScrollArrows(500, 300);
  // The arrows are 12 square. Forward sits at 500 - 24 = 476 and 300 - 12 = 288, and back sits one
  // arrow width to its left.
  EXPECT_EQ(p.forward, (WindowRect{476, 288, 12, 12}));
  EXPECT_EQ(p.back, (WindowRect{464, 288, 12, 12}));
}

TEST(WindowPlacementTest, RenderingFollowsTheWindowState) {
  EXPECT_EQ(RenderOnResize(false, false), ResizeRender::Now);
  EXPECT_EQ(RenderOnResize(true, false), ResizeRender::WhenUserMoveEnds);
  EXPECT_EQ(RenderOnResize(false, true), ResizeRender::None);
}

// ---- selected chart, mode buttons, indicator list ----

TEST(SelectedChartTest, ActivationCtrlAndDestruction) {
  SelectedChart selected;
  // Resolve returns the stored chart only while it is among the ids passed in, and returns nothing
  // before any activation.
  EXPECT_FALSE(selected.Resolve({1, 2}));
  selected.Activated(1);
  EXPECT_EQ(selected.Resolve({1, 2}), 1u);
  // CtrlPressed replaces the stored chart as Activated does.
  selected.CtrlPressed(2);
  EXPECT_EQ(selected.Resolve({1, 2}), 2u);
  // Chart 2 closes while the main window is active: the old value stays and names no chart.
  selected.Destroyed(std::nullopt);
  EXPECT_EQ(selected.Stored(), 2u);
  EXPECT_FALSE(selected.Resolve({1}));
  // A chart closes and chart 1 becomes the active window.
  selected.Destroyed(1);
  EXPECT_EQ(selected.Resolve({1}), 1u);
}

TEST(ModeButtonsTest, OneDownASecondClickReleasesAndNoChartReleasesAtOnce) {
  ModeButtons modes;
  // Click takes the mode and whether a chart is selected. A mode stays down until it is clicked
  // again or another mode is clicked, and a click without a chart gives None.
  EXPECT_EQ(modes.Click(ChartMode::Expand, true), ChartMode::Expand);
  EXPECT_EQ(modes.Click(ChartMode::TrendLine, true), ChartMode::TrendLine);
  EXPECT_EQ(modes.Click(ChartMode::TrendLine, true), ChartMode::None);
  EXPECT_EQ(modes.Click(ChartMode::ReadValues, false), ChartMode::None);
  EXPECT_EQ(modes.Click(ChartMode::ReadValues, true), ChartMode::ReadValues);
  EXPECT_EQ(modes.Click(ChartMode::Compress, false), ChartMode::None);
}

TEST(ModeButtonsTest, EachModeHasItsCursor) {
  EXPECT_EQ(ChartCursorOf(ChartMode::RemoveIndicators), 5);
  EXPECT_EQ(ChartCursorOf(ChartMode::ReadValues), 6);
  EXPECT_EQ(ChartCursorOf(ChartMode::Compress), 8);
  EXPECT_EQ(ChartCursorOf(ChartMode::Expand), 9);
  EXPECT_EQ(ChartCursorOf(ChartMode::Fibonacci), 10);
  EXPECT_EQ(ChartCursorOf(ChartMode::Pitchfork), 11);
  EXPECT_EQ(ChartCursorOf(ChartMode::TrendLine), 12);
  // Both line modes share one cursor.
  EXPECT_EQ(ChartCursorOf(ChartMode::ChannelLine), 12);
  EXPECT_EQ(ChartCursorOf(ChartMode::None), 0);
}

TEST(IndicatorListTest, TwentyEightEntriesOrThirtyWithTheServer) {
  const auto plain = IndicatorListTexts(false);
  const auto server = IndicatorListTexts(true);
  ASSERT_EQ(plain.size(), 28u);
  ASSERT_EQ(server.size(), 30u);
  EXPECT_EQ(server[28], "Tc Balance of Power");
  EXPECT_EQ(server[29], "Tc Money Stream");
  // List entries count from 0 and kinds from 1, so entry 27 is kind 28. An entry outside the list,
  // such as 28 without the server or -1, gives kind 0.
  EXPECT_EQ(IndicatorKindOfListEntry(0, false), 1);
  EXPECT_EQ(IndicatorKindOfListEntry(27, false), 28);
  EXPECT_EQ(IndicatorKindOfListEntry(28, false), 0);
  EXPECT_EQ(IndicatorKindOfListEntry(29, true), 30);
  EXPECT_EQ(IndicatorKindOfListEntry(-1, true), 0);
}

TEST(IndicatorListTest, TheSelectionIsKeptWhileItsEntryStays) {
  const auto plain = IndicatorListTexts(false);
  const auto server = IndicatorListTexts(true);
  // The selected index survives the switch when the new list has an entry at that position; past
  // the end, or at -1, it becomes 0.
  EXPECT_EQ(KeptIndicatorSelection(plain, 5, server), 5);
  EXPECT_EQ(KeptIndicatorSelection(server, 12, plain), 12);
  EXPECT_EQ(KeptIndicatorSelection(server, 29, plain), 0);
  EXPECT_EQ(KeptIndicatorSelection(server, -1, plain), 0);
}

// ---- the main state ----

class MainStateTest : public ::testing::Test {
 protected:
  // The empty RegistryValues is settled when the MainState is built, so the first test sees every
  // folder filled. The work-area bottom of 1050 is where the chart bounds below end.
  MainStateTest() : app_(home_.File("home"), messages_), state_(app_, RegistryValues{}, messages_) {
    state_.WorkAreaBottom = 1050;
  }
  TempDir home_;
  RecordingMessageSink messages_;
  AppState app_;
  MainState state_;
  const WindowRect main_{0, 5, 800, 68};
};

// A pick of an ASCII file from dir with the given directory listing and nothing else set.
DataPickResult AsciiPick(const std::string& dir, const std::string& file,
                         std::vector<std::string> list) {
  DataPickResult r;
  r.Source = SourceType::Ascii;
  r.Directory = dir;
  r.ChartFile1 = file;
  r.ListSources = std::move(list);
  return r;
}

TEST_F(MainStateTest, AFirstStartPointsEveryFolderAtTheProgramFolder) {
  EXPECT_EQ(state_.Registry.AsciiDataDir, app_.ProgramDir());
  EXPECT_EQ(state_.Registry.ImageDir, app_.ProgramDir());
  EXPECT_EQ(state_.Registry.GroupDir, app_.ProgramDir() + "/Groups");
  EXPECT_EQ(state_.Source(), SourceType::Ascii);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(MainStateTest, ThePickedFileOpensBelowTheMainWindowAndTheListIsSorted) {
  const auto chart = state_.ApplyPickResult(
      AsciiPick("/d", "/d/bolt.txt", {"/d/CROWN.csv", "/d/bolt.txt", "/d/ACME.csv", "/d/Bolt.txt"}),
      main_);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->args.first_name, "/d/bolt.txt");
  EXPECT_EQ(chart->args.second_name, "");
  // The chart goes below the main window {0, 5, 800, 68}: its top is 5 + 68 = 73 and its height
  // 1050 - 73 = 977.
  EXPECT_EQ(chart->bounds, (WindowRect{0, 73, 800, 977}));
  // The list is sorted without regard to case, and "/d/Bolt.txt", which differs from "/d/bolt.txt"
  // only in case, appears once.
  EXPECT_EQ(state_.ChartList,
            (std::vector<std::string>{"/d/ACME.csv", "/d/bolt.txt", "/d/CROWN.csv"}));
  // The position points at the picked file within the sorted list.
  EXPECT_EQ(state_.ChartListPos, 1);
  EXPECT_EQ(state_.Registry.AsciiDataDir, "/d");
  EXPECT_EQ(state_.NextIndicators, (std::vector<IndicatorRequest>{kPriceChartRequest}));
}

TEST_F(MainStateTest, ARelativeStrengthPairLeavesTheListEmpty) {
  DataPickResult r = AsciiPick("/d", "/d/A.csv", {"/d/A.csv", "/d/B.csv"});
  r.ChartFile2 = "/d/B.csv";
  r.ChartOption = 2;
  r.ChartInterval = Interval::Weekly;
  // With a second file the pick opens a relative strength pair; option 2 gives the relative
  // strength request, and no list is kept to walk.
  const auto chart = state_.ApplyPickResult(r, main_);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->args.second_name, "/d/B.csv");
  EXPECT_EQ(chart->args.interval, Interval::Weekly);
  EXPECT_EQ(chart->args.requests, (std::vector<IndicatorRequest>{kRelativeStrengthRequest}));
  EXPECT_TRUE(state_.ChartList.empty());
  EXPECT_EQ(state_.NewChartInterval, Interval::Weekly);
  EXPECT_EQ(state_.ChartOption, 2);
}

TEST_F(MainStateTest, FavouritesBecomeTheList) {
  state_.FavoritesList.Add({"ZED", "/x/ZED.csv"});
  state_.FavoritesList.Add({"ABE", "/x/ABE.csv"});
  DataPickResult r = AsciiPick("/x", "/x/ZED.csv", {"/x/other.csv"});
  r.UseFavList = true;
  // UseFavList makes the favourites' paths the list, sorted, in place of the folder listing.
  const auto chart = state_.ApplyPickResult(r, main_);
  ASSERT_TRUE(chart);
  EXPECT_EQ(state_.ChartList, (std::vector<std::string>{"/x/ABE.csv", "/x/ZED.csv"}));
  EXPECT_EQ(state_.ChartListPos, 0);
}

TEST_F(MainStateTest, TheServerListKeepsItsOrderAndTheFoldersStay) {
  DataPickResult r;
  r.Source = SourceType::Tc2005Server;
  r.ChartFile1 = "MSFT";
  r.ListSources = {"MSFT", "AAPL", "IBM"};
  const std::string before = state_.Registry.AsciiDataDir;
  // A server pick keeps the list in the order given and leaves the data folders alone.
  state_.ApplyPickResult(r, main_);
  EXPECT_EQ(state_.ChartList, (std::vector<std::string>{"MSFT", "AAPL", "IBM"}));
  EXPECT_EQ(state_.ChartListPos, 0);
  EXPECT_EQ(state_.Source(), SourceType::Tc2005Server);
  EXPECT_EQ(state_.Registry.AsciiDataDir, before);
}

TEST_F(MainStateTest, PathsAreFoundWithoutRegardToCase) {
  // The picked path matches its list entry even though the folder and extension differ in case.
  state_.ApplyPickResult(AsciiPick("/d", "/D/acme.CSV", {"/d/ACME.csv", "/d/BOLT.txt"}), main_);
  EXPECT_EQ(state_.ChartListPos, 0);
  state_.ApplyPickResult(AsciiPick("/d", "/d/bolt.TXT", {"/d/ACME.csv", "/d/BOLT.txt"}), main_);
  EXPECT_EQ(state_.ChartListPos, 1);
  // A chart that is not in its own list starts the walk at the top.
  state_.ApplyPickResult(AsciiPick("/d", "/d/other.txt", {"/d/ACME.csv", "/d/BOLT.txt"}), main_);
  EXPECT_EQ(state_.ChartListPos, 0);
}

TEST_F(MainStateTest, TheSavedIndicatorListFeedsOptionOne) {
  // Without a saved indicator list, option 1 gives just the price chart; once the file is written
  // in the program folder, the next call reads it.
  EXPECT_EQ(state_.RequestsForOption(1), (std::vector<IndicatorRequest>{kPriceChartRequest}));
  ReplaceFileContents(app_.ProgramDir() + "/osc_list.OSL",
                      std::string("\x00\x01\x0c\x00\x0e\x04", 6));
  EXPECT_EQ(state_.RequestsForOption(1), (std::vector<IndicatorRequest>{{0, 1}, {12, 0}, {14, 4}}));
  EXPECT_EQ(state_.RequestsForOption(0), (std::vector<IndicatorRequest>{kPriceChartRequest}));
  EXPECT_EQ(state_.RequestsForOption(2), (std::vector<IndicatorRequest>{kRelativeStrengthRequest}));
}

TEST_F(MainStateTest, DuplicatesNeedAListAndASelectedChart) {
  // Nothing is duplicated before a pick has made a list.
  EXPECT_FALSE(state_.DuplicateCurrentEntry(Interval::Daily, main_, DuplicateKey::CtrlF8));
  state_.ApplyPickResult(AsciiPick("/d", "/d/B.csv", {"/d/A.csv", "/d/B.csv"}), main_);
  // Without an interval, nothing is duplicated either.
  EXPECT_FALSE(state_.DuplicateCurrentEntry(std::nullopt, main_, DuplicateKey::CtrlF8));
  const auto f9 = state_.DuplicateCurrentEntry(Interval::Monthly, main_, DuplicateKey::CtrlF9);
  ASSERT_TRUE(f9);
  EXPECT_EQ(f9->args.first_name, "/d/B.csv");
  EXPECT_EQ(f9->args.second_name, "");
  EXPECT_EQ(f9->args.interval, Interval::Monthly);
  // Ctrl+F9 gives the 508 x 529 size at the same top where a new chart would start, 73.
  EXPECT_EQ(f9->bounds, (WindowRect{0, 73, 508, 529}));
  // A position past the end of the list (a list that shrank) takes the last entry.
  state_.ChartListPos = 9;
  EXPECT_EQ(
      state_.DuplicateCurrentEntry(Interval::Daily, main_, DuplicateKey::CtrlF8)->args.first_name,
      "/d/B.csv");
}

TEST_F(MainStateTest, CloseWritesTheWindowAndFoldersAndRemovesTemporaryFiles) {
  state_.ApplyPickResult(AsciiPick("/d", "/d/B.csv", {"/d/B.csv"}), main_);
  const std::string temp = app_.TempNames().MakeTempName();
  std::ofstream(temp) << "x";
  MemorySettingsStore store;
  // Close writes the given window rectangle and the folders to the store, deletes the temporary
  // files named by AppState, writes PrmsList.Lst to the program folder and empties the chart list.
  state_.Close(store, {30, 40, 900, 70}, messages_);
  const RegistryValues back = ReadRegistryValues(store);
  EXPECT_EQ(back.Left, 30);
  EXPECT_EQ(back.Top, 40);
  EXPECT_EQ(back.Width, 900);
  EXPECT_EQ(back.AsciiDataDir, "/d");
  EXPECT_EQ(back.GroupDir, app_.ProgramDir() + "/Groups");
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_TRUE(std::filesystem::exists(app_.ProgramDir() + "/PrmsList.Lst"));
  EXPECT_TRUE(state_.ChartList.empty());
}

TEST_F(MainStateTest, ClosingAndStartingAgainRestoresPlaceFoldersAndSource) {
  DataPickResult r = AsciiPick("/data/csi", "/data/csi/F001.DTA", {"/data/csi/F001.DTA"});
  r.Source = SourceType::Csi;
  // The Csi pick stores its directory as the Csi data folder and makes Csi the source.
  state_.ApplyPickResult(r, main_);
  MemorySettingsStore store;
  state_.Close(store, {7, 9, 1000, 70}, messages_);
  RecordingMessageSink again_messages;
  AppState again_app(home_.File("home"), again_messages);
  // A second MainState built from what the first one wrote gets the same source, folder and place
  // back.
  MainState again(again_app, ReadRegistryValues(store), again_messages);
  EXPECT_EQ(again.Source(), SourceType::Csi);
  EXPECT_EQ(again.Registry.CsiDataDir, "/data/csi");
  EXPECT_EQ(again.Registry.Left, 7);
  EXPECT_EQ(again.Registry.Width, 1000);
}

TEST(CommandLineTest, FilesGroupsAndOptions) {
  // Options may appear among the files. "--" ends the options, so "-odd.csv" counts as a file, and
  // set.GRP goes to the group list.
  const auto r = ParseCommandLine({"a.csv", "--help", "set.GRP", "-v", "--", "-odd.csv"});
  EXPECT_TRUE(r.help);
  EXPECT_TRUE(r.version);
  EXPECT_EQ(r.price_files, (std::vector<std::string>{"a.csv", "-odd.csv"}));
  EXPECT_EQ(r.group_files, (std::vector<std::string>{"set.GRP"}));
  // An unrecognised option is returned in unknown_option.
  EXPECT_EQ(ParseCommandLine({"--bogus", "x"}).unknown_option, "--bogus");
}

TEST(CommandLineTest, AFileIsPickedAsAnAsciiChartOfItsFolder) {
  // The file's folder becomes the pick's directory, the listing becomes its ListSources, and the
  // source is Ascii.
  const auto r =
      PickResultForFile("/data/ACME.csv", {"/data/ACME.csv", "/data/BOLT.txt"}, Interval::Weekly);
  EXPECT_EQ(r.Source, SourceType::Ascii);
  EXPECT_EQ(r.Directory, "/data");
  EXPECT_EQ(r.ChartFile1, "/data/ACME.csv");
  EXPECT_EQ(r.ChartInterval, Interval::Weekly);
  EXPECT_EQ(r.ListSources.size(), 2u);
  // A relative name is made absolute.
  EXPECT_EQ(PickResultForFile("rel.csv", {}, Interval::Daily).ChartFile1.front(), '/');
}

}  // namespace
}  // namespace tickwise

namespace tickwise {
namespace {

TEST(WindowPlacementTest, TheClientAreaLiesInsideTheBorders) {
  EXPECT_EQ(ClientBoundsOfFrame({10, 75, 508, 327}, {}), (WindowRect{10, 75, 508, 327}));
  // The four border widths are taken off the frame: left 10 + 4 = 14, top 75 + 24 = 99, width 508
  // - 4 - 4 = 500, height 327 - 24 - 4 = 299.
  EXPECT_EQ(ClientBoundsOfFrame({10, 75, 508, 327}, {4, 24, 4, 4}), (WindowRect{14, 99, 500, 299}));
  // A frame smaller than its borders keeps a 1 x 1 client area.
  EXPECT_EQ(ClientBoundsOfFrame({0, 0, 5, 5}, {4, 24, 4, 4}), (WindowRect{4, 24, 1, 1}));
}

}  // namespace
}  // namespace tickwise
