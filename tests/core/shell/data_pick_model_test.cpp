/*
 * Tests DataPickModel, the model behind a dialog that picks data to chart, against temporary
 * folders of ASCII, MetaStock, TC2000 v3 and CSI data, a home folder for symbol-list files and a
 * fake TC2005 server. The fixture fills the folders before each test, and Make builds a model
 * whose server factory returns the fake or null depending on server_reachable_. Tests drive the
 * model through source-type switches, folder moves, list clicks, favourites and ratio buttons.
 * They then check the lists it shows, the beeps and messages the sink records, the symbol-list
 * files in the home folder and the DataPickResult after Ok. favorites_ is the program-wide list
 * that the model loads into and edits in place, so tests also inspect it directly.
 */
#include "core/shell/data_pick_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/data/fake_tc2005_server.h"
#include "support/binary_fixtures.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

namespace fs = std::filesystem;
using samples::CsiMasterFile;
using samples::CsiSecurity;
using samples::MetaStockMasterFile;
using testing::FakeTc2005Server;
using testing::TempDir;
using testing::WriteBinary;

// Used to check whether the model has created or deleted a symbol-list file in the home folder.
bool Exists(const std::string& path) {
  return fs::exists(path);
}

// A symbol-list file holding these (Name, SourcePath) entries.
void WriteList(const std::string& path, const std::vector<TParamRecObj>& entries) {
  // Seeds a symbol-list file in the same format the model reads, so it must be written before Make
  // loads it.
  TParamRecList list;
  for (const auto& e : entries) list.Add(e);
  list.SaveToFile(path);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The (Name, SourcePath) entries of a symbol-list file.
Entries ReadList(const std::string& path) {
  // Reads the file back through the same list class, so comparisons see entries in file order
  // rather than raw bytes.
  TParamRecList list;
  list.LoadFromFile(path);
  Entries entries;
  for (const auto& e : list.Items()) entries.emplace_back(e.Name, e.SourcePath);
  return entries;
}

// The constructor runs before each test, so every test starts with fresh folders, an empty
// favourites list and zero beeps.
class DataPickModelTest : public ::testing::Test {
 protected:
  DataPickModelTest() {
    // Mixes upper and lower case extensions, a name without an extension, a dot-file and a .grp
    // group file. Under "*.*" every one except .hidden is expected in the file list.
    for (const char* name : {"IBMX.TXT", "msft.txt", "README", "acme.csv", ".hidden", "G1.grp"})
      ascii_.Write(name, "x");
    // A subfolder that must not appear among files; it also serves as a real folder for the
    // fallback and per-type folder tests.
    fs::create_directory(ascii_.File("sub"));
    // Only the two .ndx names match the TC2000 mask "*.ndx"; c.txt is there to be left out.
    for (const char* name : {"A.NDX", "b.ndx", "c.txt"}) tc2000_.Write(name, "x");
    // The master file spelled in lower case, as folders copied from elsewhere often are.
    WriteBinary(metastock_, "master",
                MetaStockMasterFile({{1, 20, "IBM CORP", "IBM"}, {2, 28, "BRK.A", "BRKA"}}));
    // The data files are spelled in two cases, and SecurityPaths must report F1.DAT and f2.dat
    // exactly as they exist, for the first and second master entries.
    WriteBinary(metastock_, "F1.DAT", {1, 2, 3});
    WriteBinary(metastock_, "f2.dat", {1, 2, 3});
    // One stock and one commodity; the tests expect the commodity's list item to read "CL Mar99",
    // built from its symbol, month and year.
    CsiSecurity stock;
    stock.symbol = "ACME";
    CsiSecurity commodity;
    commodity.commodity = true;
    commodity.symbol = "CL";
    commodity.month = "3";
    commodity.year = "99";
    WriteBinary(csi_, "QMASTER", CsiMasterFile({stock, commodity}));

    // Symbol lists live in ProgramDir. DataDirs gives each file-based type its starting folder;
    // the fallback test shows index 0 belongs to ASCII and index 1 to MetaStock.
    start_.ProgramDir = home_.path();
    start_.DataDirs = {ascii_.path(), metastock_.path(), tc2000_.path(), csi_.path()};
    // The server test expects "Tech" with 7 to show as a manually created chart list and "Banks"
    // with 0 as a global list, each after a leading "None".
    server_.sort_names = {"Alpha", "Volume"};
    server_.chart_lists = {{"Tech", "Banks"}, {7, 0}};
    server_.list_symbols = {{"MSFT", "AAPL", "IBM"}, {"Microsoft", "Apple", "IBM Corp"}};
  }

  // The factory lambda is called when the server is needed, not when the model is made, so setting
  // server_reachable_ later affects a later SetSourceType as well.
  DataPickModel Make(SourceType source = SourceType::Ascii) {
    start_.Source = source;
    return DataPickModel(start_, favorites_, messages_, [this]() -> ITc2005Server* {
      return server_reachable_ ? &server_ : nullptr;
    });
  }

  // Path of a file in the program folder, where the model keeps its symbol-list files.
  std::string Home(const std::string& name) const { return home_.File(name); }

  // Returns -1 when the item is absent, otherwise its position.
  static int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    const auto at = std::find(items.begin(), items.end(), item);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
  }

  // Picks `name` in the file list.
  static void PickFile(DataPickModel& model, const std::string& name) {
    // ASSERT_GE inside a void helper returns only from this helper, so the calling test goes on;
    // the streamed name says which file was missing.
    const int i = IndexOf(model.Files(), name);
    ASSERT_GE(i, 0) << name;
    model.SelectFile(i);
  }

  TempDir home_, ascii_, metastock_, tc2000_, csi_;
  DataPickStart start_;
  TParamRecList favorites_;
  // Counts beeps and keeps message texts; table tests reset beeps before each case because the
  // sink is shared by every model made.
  RecordingMessageSink messages_;
  FakeTc2005Server server_;
  // Read by the factory on each call.
  bool server_reachable_ = true;
};

// One model is switched through all five types, checking caption, label, shown list and reported
// source each time.
TEST_F(DataPickModelTest, EachSourceTypeHasItsCaptionLabelAndList) {
  struct Case {
    SourceType source;
    std::string_view caption, label;
    DataPickModel::PickList list;
  } cases[] = {
      {SourceType::Ascii, "Pick file to chart", "Pick symbol/file to chart ...",
       DataPickModel::PickList::Files},
      {SourceType::MetaStock, "Pick symbol to chart", "Pick symbol to chart ...",
       DataPickModel::PickList::Securities},
      {SourceType::Tc2000v3, "Pick file to chart", "Pick file to chart ...",
       DataPickModel::PickList::Files},
      {SourceType::Csi, "Pick symbol to chart", "Pick symbol to chart ...",
       DataPickModel::PickList::Securities},
      {SourceType::Tc2005Server, "Pick a chart list and symbol to chart", "Chart lists ...",
       DataPickModel::PickList::ChartLists},
  };
  // The model is reused, so each switch starts from the previous type. The server is reachable, so
  // the switch to Tc2005Server succeeds.
  auto model = Make();
  for (const auto& c : cases) {
    model.SetSourceType(c.source);
    EXPECT_EQ(model.Caption(), c.caption);
    EXPECT_EQ(model.PickLabel(), c.label);
    EXPECT_EQ(model.ShownList(), c.list);
    EXPECT_EQ(model.Source(), c.source);
  }
}

TEST_F(DataPickModelTest, FileListsMatchTheirMaskWithoutRegardToCaseAndShowTheMask) {
  // The expected order puts upper-case names before lower-case ones, a plain character-code order.
  auto model = Make();
  // "*.*" is every visible file, also one without an extension; folders are not files.
  EXPECT_EQ(model.Files(),
            (std::vector<std::string>{"G1.grp", "IBMX.TXT", "README", "acme.csv", "msft.txt"}));
  EXPECT_EQ(model.Edit1(), "*.*");
  EXPECT_EQ(model.Directory(), ascii_.path());
  // The TC2000 type moves to its own folder and mask; both A.NDX and b.ndx match "*.ndx"
  // regardless of case, and c.txt does not.
  model.SetSourceType(SourceType::Tc2000v3);
  EXPECT_EQ(model.Directory(), tc2000_.path());
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"A.NDX", "b.ndx"}));
  EXPECT_EQ(model.Edit1(), "*.ndx");
  // Picking a file replaces the mask in the symbol field with the file name.
  PickFile(model, "b.ndx");
  EXPECT_EQ(model.Edit1(), "b.ndx");
  // Moving to another folder lists it and shows the mask again.
  model.SetDirectory(ascii_.path() + "/");
  EXPECT_EQ(model.Directory(), ascii_.path());
  EXPECT_TRUE(model.Files().empty());
  EXPECT_EQ(model.Edit1(), "*.ndx");
}

TEST_F(DataPickModelTest, MetaStockAndCsiFoldersShowTheirMasterLists) {
  // Items are the names from the master file, in file order, paired by index with SecurityPaths.
  auto model = Make(SourceType::MetaStock);
  EXPECT_EQ(model.ListItems(), (std::vector<std::string>{"IBM CORP", "BRK.A"}));
  // The paths keep the spelling of the files that exist.
  EXPECT_EQ(model.SecurityPaths(),
            (std::vector<std::string>{metastock_.File("F1.DAT"), metastock_.File("f2.dat")}));
  // Item 1 is BRK.A, so Ok charts the data file at index 1, f2.dat.
  model.ClickList(1);
  EXPECT_EQ(model.Edit1(), "BRK.A");
  ASSERT_TRUE(model.Ok());
  const DataPickResult result = model.Result();
  EXPECT_EQ(result.Source, SourceType::MetaStock);
  EXPECT_EQ(result.ChartFile1, metastock_.File("f2.dat"));
  EXPECT_EQ(result.ChartFile2, "");
  EXPECT_EQ(result.Directory, metastock_.path());
  EXPECT_EQ(result.ListSources, model.SecurityPaths());

  // The expected CSI paths follow the entries' order, F001 then F002.
  auto csi = Make(SourceType::Csi);
  EXPECT_EQ(csi.ListItems(), (std::vector<std::string>{"ACME", "CL Mar99"}));
  EXPECT_EQ(csi.SecurityPaths(),
            (std::vector<std::string>{csi_.File("F001.DTA"), csi_.File("F002.DTA")}));
}

TEST_F(DataPickModelTest, ChangingTheFolderOfMasterListsClearsTheSymbol) {
  auto model = Make(SourceType::MetaStock);
  model.ClickList(0);
  EXPECT_EQ(model.Edit1(), "IBM CORP");
  // Moving here empties the list, the paths and the symbol field. Only one beep in all is expected
  // across this move and the refused Ok.
  model.SetDirectory(ascii_.path());  // no master file here
  EXPECT_EQ(model.Edit1(), "");
  EXPECT_TRUE(model.ListItems().empty());
  EXPECT_TRUE(model.SecurityPaths().empty());
  EXPECT_FALSE(model.Ok());  // nothing to chart
  EXPECT_EQ(messages_.beeps, 1);
  // Moving back reads the master file again.
  model.SetDirectory(metastock_.path());
  EXPECT_EQ(model.ListItems().size(), 2u);
}

TEST_F(DataPickModelTest, SwitchingFromAsciiToMetaStockSavesAndLoadsTheFavourites) {
  // Seeded out of order; after the switch the names come back sorted.
  WriteList(Home("EquisSymbols.Lst"),
            {{"ZETA", "/ms/F9.DAT"}, {"ALPHA", "/ms/F3.DAT"}, {"MID", "/ms/F4.DAT"}});
  auto model = Make();
  PickFile(model, "IBMX.TXT");
  ASSERT_EQ(model.DropEdit1OnFavorites(), DataPickModel::AddResult::Added);
  PickFile(model, "acme.csv");
  ASSERT_EQ(model.DropEdit1OnFavorites(), DataPickModel::AddResult::Added);
  // Favourites of files show the name without its extension.
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"IBMX", "acme"}));
  // Adding favourites writes nothing until the type changes or Ok draws them.
  EXPECT_FALSE(Exists(Home("AsciiSymbols.Lst")));

  // Leaving ASCII writes its list with full paths and loads the MetaStock list into favorites_;
  // the favourites tick is off after the switch.
  model.SetSourceType(SourceType::MetaStock);
  // The real spelling of the path is kept, so that the file can be opened again.
  EXPECT_EQ(ReadList(Home("AsciiSymbols.Lst")),
            (Entries{{"IBMX", ascii_.File("IBMX.TXT")}, {"acme", ascii_.File("acme.csv")}}));
  EXPECT_EQ(model.FavFileName(), Home("EquisSymbols.Lst"));
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"ALPHA", "MID", "ZETA"}));
  EXPECT_EQ(favorites_.Count(), 3u);
  EXPECT_FALSE(model.UseFavList());

  // Back to ASCII: the MetaStock list is written back, the ASCII list is loaded.
  model.SetSourceType(SourceType::Ascii);
  EXPECT_EQ(ReadList(Home("EquisSymbols.Lst")).size(), 3u);
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"IBMX", "acme"}));
}

TEST_F(DataPickModelTest, TheSymbolListFileIsAnIndexFile) {
  auto model = Make();
  PickFile(model, "README");
  model.DropEdit1OnFavorites();
  // The switch away from ASCII is what writes the list.
  model.SetSourceType(SourceType::Csi);
  const std::string path = ascii_.File("README");
  // The path length is appended as a single char, so these expected bytes match only for paths
  // shorter than 256 characters.
  std::string expected = "\x01\x06\x06README\x06";
  expected += static_cast<char>(path.size());
  expected += path;
  expected += '\x00';
  EXPECT_EQ(ReadFileContents(Home("AsciiSymbols.Lst")), expected);
}

TEST_F(DataPickModelTest, ASymbolListSpelledOtherwiseIsTheSameFile) {
  // A list spelled in lower case is found and reported as FavFileName. The switch rewrites it
  // under that spelling rather than creating a second file.
  WriteList(Home("asciisymbols.lst"), {{"OLD", "/x/OLD.TXT"}});
  auto model = Make();
  EXPECT_EQ(model.FavFileName(), Home("asciisymbols.lst"));
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"OLD"}));
  model.SetSourceType(SourceType::MetaStock);
  EXPECT_FALSE(Exists(Home("AsciiSymbols.Lst")));
  EXPECT_EQ(ReadList(Home("asciisymbols.lst")).size(), 1u);
}

TEST_F(DataPickModelTest, DroppingTheSameFileTwiceKeepsOneItem) {
  auto model = Make();
  PickFile(model, "IBMX.TXT");
  // The newly added favourite is selected.
  ASSERT_EQ(model.DropEdit1OnFavorites(), DataPickModel::AddResult::Added);
  EXPECT_EQ(model.SelectedFavorites(), (std::vector<int>{0}));
  // The second drop finds the name already present: it shows one message, adds nothing and does
  // not beep.
  EXPECT_EQ(model.DropEdit1OnFavorites(), DataPickModel::AddResult::AlreadyInList);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{"IBMX is already in the list."}));
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"IBMX"}));
  EXPECT_EQ(favorites_.Count(), 1u);
  EXPECT_EQ(messages_.beeps, 0);
}

TEST_F(DataPickModelTest, FavouritesAreSortedByCharacterCodesAndTheNewOneIsSelected) {
  auto model = Make();
  // Added in an order that differs from the final one, to show sorting on each add.
  for (const char* name : {"msft.txt", "IBMX.TXT", "README", "acme.csv"}) {
    PickFile(model, name);
    model.DropEdit1OnFavorites();
  }
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"IBMX", "README", "acme", "msft"}));
  // The last one added, "acme", sits at index 2 and is the only selection.
  EXPECT_EQ(model.SelectedFavorites(), (std::vector<int>{2}));
  // Strictly increasing names show that favorites_ itself is sorted and holds no duplicates.
  for (std::size_t i = 0; i + 1 < favorites_.Count(); ++i)
    EXPECT_LT(favorites_[i].Name, favorites_[i + 1].Name);
}

TEST_F(DataPickModelTest, MasksAndUnknownNamesCannotBeAdded) {
  auto model = Make();
  // The symbol field starts as the mask "*.*", which cannot be dragged; dropping it is refused
  // with a beep.
  EXPECT_FALSE(model.CanDragEdit1());  // "*.*"
  EXPECT_EQ(model.DropEdit1OnFavorites(), DataPickModel::AddResult::Refused);
  EXPECT_EQ(messages_.beeps, 1);

  auto ms = Make(SourceType::MetaStock);
  // MetaStock starts with an empty symbol field, which is also refused; nothing reached the shared
  // list from either model.
  EXPECT_FALSE(ms.CanDragEdit1());  // empty
  EXPECT_EQ(ms.DropEdit1OnFavorites(), DataPickModel::AddResult::Refused);
  EXPECT_TRUE(favorites_.Empty());
}

TEST_F(DataPickModelTest, ASecurityNameStaysWholeAsAFavourite) {
  auto model = Make(SourceType::MetaStock);
  // The dot in "BRK.A" is kept, unlike a file name, and the source path is the entry's data file.
  model.ClickList(1);
  ASSERT_EQ(model.DropEdit1OnFavorites(), DataPickModel::AddResult::Added);
  ASSERT_EQ(favorites_.Count(), 1u);
  EXPECT_EQ(favorites_[0].Name, "BRK.A");
  EXPECT_EQ(favorites_[0].SourcePath, metastock_.File("f2.dat"));
}

TEST_F(DataPickModelTest, DeletingRemovesEverySelectedItemAndEveryEntryOfItsName) {
  // The name A appears twice. Sorted, indices 0 and 3 are the first A and C; deleting them removes
  // both A entries and C, leaving B and D.
  WriteList(Home("AsciiSymbols.Lst"),
            {{"B", "/b"}, {"A", "/a1"}, {"C", "/c"}, {"A", "/a2"}, {"D", "/d"}});
  auto model = Make();
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"A", "A", "B", "C", "D"}));
  model.SetSelectedFavorites({0, 3});
  model.DeleteSelectedFavorites();
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(favorites_.Count(), 2u);
  EXPECT_TRUE(model.SelectedFavorites().empty());
  // Nothing reaches the disk until the type changes or OK draws the favourites.
  EXPECT_EQ(ReadList(Home("AsciiSymbols.Lst")).size(), 5u);
}

TEST_F(DataPickModelTest, EmptyingTheFavouritesAndLeavingTheListDeletesTheFile) {
  WriteList(Home("AsciiSymbols.Lst"), {{"A", "/a"}});
  auto model = Make();
  // Leaving with entries left only clears the selection; the file stays.
  model.SetSelectedFavorites({0});
  model.LeaveFavorites();
  EXPECT_TRUE(model.SelectedFavorites().empty());
  EXPECT_TRUE(Exists(Home("AsciiSymbols.Lst")));
  model.SetSelectedFavorites({0});
  // Deleting the only entry keeps the file until the favourites are left.
  model.DeleteSelectedFavorites();
  EXPECT_TRUE(Exists(Home("AsciiSymbols.Lst")));
  model.LeaveFavorites();
  EXPECT_FALSE(Exists(Home("AsciiSymbols.Lst")));
}

TEST_F(DataPickModelTest, FavouritesChangedAndCancelledAreNotWritten) {
  WriteList(Home("AsciiSymbols.Lst"), {{"A", "/a"}});
  const std::string before = ReadFileContents(Home("AsciiSymbols.Lst"));
  {
    // The model is destroyed without Ok or a type switch, so the file keeps its bytes even though
    // favorites_ gained an entry.
    auto model = Make();
    PickFile(model, "IBMX.TXT");
    model.DropEdit1OnFavorites();
    EXPECT_EQ(favorites_.Count(), 2u);
  }  // the dialog is cancelled
  EXPECT_EQ(ReadFileContents(Home("AsciiSymbols.Lst")), before);
}

TEST_F(DataPickModelTest, FavouritesOfAnEarlierOpeningAreReplacedByTheFile) {
  // The program-wide list still holds the favourites the last OK drew.
  favorites_.Add({"STALE", "/stale"});
  WriteList(Home("AsciiSymbols.Lst"), {{"A", "/a"}});
  auto model = Make();
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"A"}));
  ASSERT_EQ(favorites_.Count(), 1u);
  EXPECT_EQ(favorites_[0].Name, "A");
}

TEST_F(DataPickModelTest, OkWithTheFavouritesChartsTheFirstAndSavesThem) {
  WriteList(Home("AsciiSymbols.Lst"), {{"zed", "/z"}, {"B", "/b"}});
  auto model = Make();
  // Stored as zed then B; in character-code order B comes first, so Ok charts /b and rewrites the
  // file in sorted order.
  model.SetUseFavList(true);
  ASSERT_TRUE(model.Ok());
  const DataPickResult result = model.Result();
  EXPECT_TRUE(result.UseFavList);
  EXPECT_EQ(result.ChartFile1, "/b");
  EXPECT_EQ(result.ChartFile2, "");
  EXPECT_EQ(favorites_[0].Name, "B");
  EXPECT_EQ(ReadList(Home("AsciiSymbols.Lst")), (Entries{{"B", "/b"}, {"zed", "/z"}}));
}

TEST_F(DataPickModelTest, OkRefusalsBeepAndStay) {
  struct Case {
    const char* what;
    SourceType source;
    std::function<void(DataPickModel&)> setup;
  };
  // Each case builds a new model; a refusal must beep once and leave the source type unchanged.
  const Case cases[] = {
      {"a chart group file", SourceType::Ascii, [](DataPickModel& m) { PickFile(m, "G1.grp"); }},
      {"the mask", SourceType::Ascii, [](DataPickModel&) {}},
      {"favourites wanted but none", SourceType::Ascii,
       [](DataPickModel& m) {
         // A file is picked so that the empty favourites list is the only reason to refuse.
         PickFile(m, "IBMX.TXT");
         m.SetUseFavList(true);
       }},
      {"no security picked", SourceType::MetaStock, [](DataPickModel&) {}},
      {"no server symbol", SourceType::Tc2005Server,
       [](DataPickModel& m) { m.SetUseFavList(false); }},
  };
  for (const auto& c : cases) {
    // The sink is shared, so beeps are counted from zero per case.
    messages_.beeps = 0;
    auto model = Make(c.source);
    c.setup(model);
    EXPECT_FALSE(model.Ok()) << c.what;
    EXPECT_EQ(messages_.beeps, 1) << c.what;
    EXPECT_EQ(model.Source(), c.source) << c.what;
  }
}

TEST_F(DataPickModelTest, OkChartsTheFileOfTheSymbolField) {
  auto model = Make();
  PickFile(model, "msft.txt");
  // The chosen interval passes through to the result.
  model.SetInterval(Interval::Weekly);
  ASSERT_TRUE(model.Ok());
  const DataPickResult result = model.Result();
  EXPECT_EQ(result.ChartFile1, ascii_.File("msft.txt"));
  EXPECT_EQ(result.ChartInterval, Interval::Weekly);
  EXPECT_EQ(result.Directory, ascii_.path());
  EXPECT_FALSE(result.UseFavList);
  // ListSources holds all five listed files in list order, so IBMX.TXT is at index 1.
  EXPECT_EQ(result.ListSources.size(), 5u);
  EXPECT_EQ(result.ListSources[1], ascii_.File("IBMX.TXT"));
}

TEST_F(DataPickModelTest, ChoosingAChartOptionResetsTheRelativeStrengthPair) {
  // Option 2 shows the relative-strength group and hides the favourites group.
  start_.ChartOption = 2;
  auto model = Make();
  EXPECT_TRUE(model.RelStrengthGroupShown());
  EXPECT_FALSE(model.FavoritesGroupShown());
  PickFile(model, "IBMX.TXT");
  // Ratio file 1 is the folder plus the symbol field; its label is the shortened form of that
  // path.
  ASSERT_TRUE(model.SetRatioFile(1));
  EXPECT_EQ(model.RatioFile1(), ascii_.File("IBMX.TXT"));
  EXPECT_EQ(model.RatioLabel1(), ShortenedRatioLabel(ascii_.File("IBMX.TXT")));
  model.SetUseFavList(true);
  // Choosing option 2 again clears the pair and unticks the favourites.
  model.SetChartOption(2);
  EXPECT_EQ(model.RatioFile1(), "");
  EXPECT_EQ(model.RatioLabel1(), "");
  EXPECT_FALSE(model.UseFavList());
  model.SetChartOption(1);
  EXPECT_FALSE(model.RelStrengthGroupShown());
  EXPECT_TRUE(model.FavoritesGroupShown());
}

TEST_F(DataPickModelTest, RatioLabelsShortenLongPaths) {
  // A 24-character path is cut to its first three characters, " ..." and its last component; the
  // 16- and 20-character values stay whole.
  EXPECT_EQ(ShortenedRatioLabel("/home/user/data/IBMX.TXT"), "/ho .../IBMX.TXT");
  EXPECT_EQ(ShortenedRatioLabel("/data/a/IBMX.TXT"), "/data/a/IBMX.TXT");
  EXPECT_EQ(ShortenedRatioLabel("12345678901234567890"), "12345678901234567890");
}

TEST_F(DataPickModelTest, RatioButtonsRefuseMasksAndUnknownSecurities) {
  start_.ChartOption = 2;
  auto model = Make();
  // The mask and an empty symbol field are both refused; the two beeps are counted across both
  // models through the shared sink.
  EXPECT_FALSE(model.SetRatioFile(1));  // "*.*"
  auto ms = Make(SourceType::MetaStock);
  EXPECT_FALSE(ms.SetRatioFile(2));  // nothing picked
  EXPECT_EQ(messages_.beeps, 2);
  ms.ClickList(0);
  ASSERT_TRUE(ms.SetRatioFile(2));
  // Item 0's data file, F1.DAT, becomes file 2.
  EXPECT_EQ(ms.RatioFile2(), metastock_.File("F1.DAT"));
  EXPECT_EQ(ms.RatioLabel2(), metastock_.File("F1.DAT"));
}

TEST_F(DataPickModelTest, RelativeStrengthPairs) {
  struct Case {
    const char* what;
    const char* file1;
    const char* file2;
    const char* edit1;
    bool closes;
    bool pair;  // else Edit1 alone
  };
  // closes is whether Ok accepts; pair says the result holds both files, otherwise the symbol
  // field alone is charted.
  const Case cases[] = {
      {"two files of one kind", "IBMX.TXT", "msft.txt", "acme.csv", true, true},
      {"different extensions", "IBMX.TXT", "acme.csv", "README", true, false},
      {"the same file twice", "msft.txt", "msft.txt", "README", true, false},
      {"the same file spelled otherwise", "IBMX.TXT", "ibmx.txt", "README", true, false},
      {"a file that has gone", "IBMX.TXT", "gone.txt", "README", false, false},
  };
  for (const auto& c : cases) {
    messages_.beeps = 0;
    start_.ChartOption = 2;
    auto model = Make();
    model.SetDirectory(ascii_.path());
    // "File 1" and "File 2" take the folder + the symbol field, whatever the list shows.
    ascii_.Write("gone.txt", "x");
    model.SetDirectory(ascii_.path());
    PickFile(model, c.file1);
    ASSERT_TRUE(model.SetRatioFile(1));
    // ibmx.txt exists only for that case, alongside IBMX.TXT.
    if (std::string(c.file2) == "ibmx.txt") {
      ascii_.Write("ibmx.txt", "x");
      model.SetDirectory(ascii_.path());
    }
    PickFile(model, c.file2);
    ASSERT_TRUE(model.SetRatioFile(2));
    // With both extra files gone, the "spelled otherwise" case still closes, so ibmx.txt is
    // expected to count as IBMX.TXT and be treated as the same file.
    fs::remove(ascii_.File("gone.txt"));
    fs::remove(ascii_.File("ibmx.txt"));
    // Listed again so the symbol field can be picked from the current contents.
    model.SetDirectory(ascii_.path());
    PickFile(model, c.edit1);
    EXPECT_EQ(model.Ok(), c.closes) << c.what;
    // Only a refused Ok beeps.
    EXPECT_EQ(messages_.beeps, c.closes ? 0 : 1) << c.what;
    if (!c.closes) continue;
    const DataPickResult result = model.Result();
    if (c.pair) {
      EXPECT_EQ(result.ChartFile1, ascii_.File(c.file1)) << c.what;
      EXPECT_EQ(result.ChartFile2, ascii_.File(c.file2)) << c.what;
    } else {
      EXPECT_EQ(result.ChartFile1, ascii_.File(c.edit1)) << c.what;
      EXPECT_EQ(result.ChartFile2, "") << c.what;
    }
  }
}

TEST_F(DataPickModelTest, ATc2000FileAsFile1MakesTheChartOneOfTc2000Data) {
  start_.ChartOption = 2;
  auto model = Make();
  model.SetDirectory(tc2000_.path());
  PickFile(model, "A.NDX");
  // File 1 is a TC2000 file; with File 2 of another extension, only the symbol field is charted,
  // but the result's type becomes Tc2000v3.
  ASSERT_TRUE(model.SetRatioFile(1));
  model.SetDirectory(ascii_.path());
  PickFile(model, "IBMX.TXT");
  ASSERT_TRUE(model.SetRatioFile(2));
  ASSERT_TRUE(model.Ok());  // the extensions differ: IBMX.TXT alone, as TC2000 v3 data
  EXPECT_EQ(model.Result().Source, SourceType::Tc2000v3);
  EXPECT_EQ(model.Result().ChartFile1, ascii_.File("IBMX.TXT"));
}

TEST_F(DataPickModelTest, ARefusedPairLeavesTheSourceTypeAsItWas) {
  start_.ChartOption = 2;
  auto model = Make();
  model.SetDirectory(tc2000_.path());
  PickFile(model, "A.NDX");
  ASSERT_TRUE(model.SetRatioFile(1));
  PickFile(model, "b.ndx");
  ASSERT_TRUE(model.SetRatioFile(2));
  // With b.ndx gone, Ok refuses, and the type stays ASCII although File 1 came from TC2000.
  fs::remove(tc2000_.File("b.ndx"));
  EXPECT_FALSE(model.Ok());
  EXPECT_EQ(model.Source(), SourceType::Ascii);
}

TEST_F(DataPickModelTest, TheServerShowsItsChartListsSortsAndSymbols) {
  auto model = Make(SourceType::Tc2005Server);
  // The server starts with the favourites ticked and no folder.
  EXPECT_TRUE(model.UseFavList());
  EXPECT_FALSE(model.UsesFolder());
  EXPECT_EQ(model.ListItems(),
            (std::vector<std::string>{"None", "Tech - Manually created chart list",
                                      "Banks - Global list"}));
  // A "None" sort comes first, and the first real sort is selected at start.
  EXPECT_EQ(model.Sorts(), (std::vector<std::string>{"None", "Alpha", "Volume"}));
  EXPECT_EQ(model.SortIndex(), 1);
  EXPECT_EQ(model.FavFileName(), Home("Tc2000v4Symbols.Lst"));

  server_.calls.clear();
  // The call carries the clicked item index and the current sort index.
  model.ClickList(2);
  EXPECT_EQ(server_.calls, (std::vector<std::string>{"GetSortedListSymbols 2 1"}));
  // Unsorted, in the server's order; the first is picked.
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"MSFT", "AAPL", "IBM"}));
  // The symbols keep the server's order, and the first is selected and placed in the symbol field.
  EXPECT_FALSE(model.FavoritesSorted());
  EXPECT_EQ(model.SelectedFavorites(), (std::vector<int>{0}));
  EXPECT_EQ(model.Edit1(), "MSFT");
  model.ClickFavorite(2);
  EXPECT_EQ(model.Edit1(), "IBM");

  server_.calls.clear();
  // The "None" item asks for list 0's symbols without sorting.
  model.ClickList(0);
  EXPECT_EQ(server_.calls, (std::vector<std::string>{"GetListSymbols 0"}));
}

TEST_F(DataPickModelTest, ASortOrderTakesAllSymbolsOrThoseOfTheList) {
  struct Case {
    int list;  // -1: no list clicked
    int sort;
    const char* call;
  } cases[] = {{2, 2, "GetSortedListSymbols 2 2"},
               {2, 0, "GetAllSymbols"},
               {1, 2, "GetAllSymbols"},
               {0, 1, "GetAllSymbols"},
               {-1, 2, "GetAllSymbols"}};
  for (const auto& c : cases) {
    auto model = Make(SourceType::Tc2005Server);
    if (c.list >= 0) model.ClickList(c.list);
    server_.calls.clear();
    model.SetSortIndex(c.sort);
    EXPECT_EQ(server_.calls, (std::vector<std::string>{c.call})) << c.list << " " << c.sort;
    // The fake returns the same symbols for each call, so the first one, MSFT, is always picked.
    EXPECT_EQ(model.Edit1(), "MSFT");
  }
}

TEST_F(DataPickModelTest, OkWithServerSymbolsWritesThemAsFavourites) {
  auto model = Make(SourceType::Tc2005Server);
  model.ClickList(1);
  // With the favourites ticked, Ok charts the first symbol, passes all of them and writes them
  // with each symbol as its own path.
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(model.Result().ChartFile1, "MSFT");
  EXPECT_EQ(model.Result().ListSources, (std::vector<std::string>{"MSFT", "AAPL", "IBM"}));
  EXPECT_EQ(ReadList(Home("Tc2000v4Symbols.Lst")),
            (Entries{{"MSFT", "MSFT"}, {"AAPL", "AAPL"}, {"IBM", "IBM"}}));
}

TEST_F(DataPickModelTest, OkWithOneServerSymbolChartsIt) {
  auto model = Make(SourceType::Tc2005Server);
  model.ClickList(1);
  model.ClickFavorite(1);
  // After ClickFavorite(1) put AAPL in the symbol field, unticking makes Ok chart that symbol
  // alone.
  model.SetUseFavList(false);
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(model.Result().Source, SourceType::Tc2005Server);
  EXPECT_EQ(model.Result().ChartFile1, "AAPL");
}

TEST_F(DataPickModelTest, AServerPairIsRefusedSinceSymbolsAreNotFiles) {
  // A file of the symbol's name in the working folder must not count.
  const auto cwd = fs::current_path();
  // The working folder now holds files named like the symbols, so a check relative to it would
  // find them; the pair must still be refused.
  fs::current_path(home_.path());
  home_.Write("MSFT", "x");
  home_.Write("AAPL", "x");
  start_.ChartOption = 2;
  auto model = Make(SourceType::Tc2005Server);
  model.ClickList(1);
  ASSERT_TRUE(model.SetRatioFile(1));
  model.ClickFavorite(1);
  ASSERT_TRUE(model.SetRatioFile(2));
  EXPECT_EQ(model.RatioLabel2(), "AAPL");
  EXPECT_FALSE(model.Ok());
  EXPECT_EQ(messages_.beeps, 1);
  // Restores the working folder for the tests that follow.
  fs::current_path(cwd);
}

TEST_F(DataPickModelTest, TheServerTicksTheFavouritesOnlyWhileTheyAreShown) {
  start_.ChartOption = 2;
  auto model = Make();
  model.SetSourceType(SourceType::Tc2005Server);
  // With option 2 the favourites group is hidden, so switching to the server leaves the tick off.
  EXPECT_FALSE(model.UseFavList());
  model.ClickList(1);
  ASSERT_TRUE(model.SetRatioFile(1));
  model.ClickFavorite(1);
  ASSERT_TRUE(model.SetRatioFile(2));
  EXPECT_FALSE(model.Ok());  // the pair is refused, not the favourites drawn
  EXPECT_EQ(messages_.beeps, 1);
}

TEST_F(DataPickModelTest, AServerThatCannotBeReachedStopsTheStart) {
  server_reachable_ = false;
  try {
    // Reached only on success; construction with no server must throw this error with this text.
    Make(SourceType::Tc2005Server);
    FAIL() << "no error";
  } catch (const ETcServerError& error) {
    EXPECT_EQ(std::string(error.what()), "Can't connect to TC2005 Server.");
  }
}

TEST_F(DataPickModelTest, SwitchingToAnUnreachableServerChangesNothing) {
  WriteList(Home("AsciiSymbols.Lst"), {{"A", "/a"}});
  auto model = Make();
  PickFile(model, "IBMX.TXT");
  // First no server at all, then one that is reached but fails its first call; both must throw and
  // leave the type, caption, symbol field and favourites as they were.
  for (const bool reachable : {false, true}) {
    server_reachable_ = reachable;
    if (reachable) server_.failing = {"GetChartLists"};  // reached, but the lists fail
    EXPECT_THROW(model.SetSourceType(SourceType::Tc2005Server), ETcServerError);
    EXPECT_EQ(model.Source(), SourceType::Ascii);
    EXPECT_EQ(model.Caption(), "Pick file to chart");
    EXPECT_EQ(model.Edit1(), "IBMX.TXT");
    EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(favorites_.Count(), 1u);
  }
}

TEST_F(DataPickModelTest, ServerErrorsInTheListsAreShown) {
  auto model = Make(SourceType::Tc2005Server);
  // Each failed call is reported as its own message, named by the call.
  server_.failing = {"GetSortedListSymbols", "GetAllSymbols"};
  model.ClickList(2);
  model.SetSortIndex(0);
  EXPECT_EQ(messages_.messages,
            (std::vector<std::string>{"GetSortedListSymbols failed", "GetAllSymbols failed"}));
}

TEST_F(DataPickModelTest, SwitchingToTheServerKeepsTheFavouritesOfTheTypeLeft) {
  auto model = Make();
  PickFile(model, "IBMX.TXT");
  model.DropEdit1OnFavorites();
  model.SetSourceType(SourceType::Tc2005Server);
  // The ASCII list is saved on the switch.
  EXPECT_EQ(ReadList(Home("AsciiSymbols.Lst")).size(), 1u);
  // The file favourites do not stay in the list that now holds the server's symbols.
  EXPECT_TRUE(model.FavoriteItems().empty());
  EXPECT_TRUE(favorites_.Empty());
  // The symbol field stays empty until a chart list is clicked.
  EXPECT_EQ(model.Edit1(), "");
  model.SetSourceType(SourceType::Ascii);
  // Returning reloads the ASCII favourites with the tick off.
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"IBMX"}));
  EXPECT_FALSE(model.UseFavList());
}

TEST_F(DataPickModelTest, ADamagedSymbolListKeepsItsBytesAndItsReadableEntries) {
  WriteList(Home("AsciiSymbols.Lst"), {{"A", "/a"}, {"B", "/b"}});
  std::string bytes = ReadFileContents(Home("AsciiSymbols.Lst"));
  // Cutting four bytes leaves the first entry readable and the second truncated.
  bytes.resize(bytes.size() - 4);  // cut inside the second entry
  home_.Write("AsciiSymbols.Lst", bytes);
  auto model = Make();
  // The readable entry loads, and one message starting with the damaged-list text is shown. The
  // bytes are copied to ".damaged" and the original file is left untouched.
  EXPECT_EQ(model.FavoriteItems(), (std::vector<std::string>{"A"}));
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].rfind(texts::kSymbolListDamaged, 0), 0u);
  EXPECT_EQ(ReadFileContents(Home("AsciiSymbols.Lst.damaged")), bytes);
  EXPECT_EQ(ReadFileContents(Home("AsciiSymbols.Lst")), bytes);

  // Unreadable bytes for the MetaStock list; the switch saves the one ASCII entry, loads no
  // favourites and adds a second message.
  home_.Write("EquisSymbols.Lst", std::string("\x07garbage", 8));
  model.SetSourceType(SourceType::MetaStock);  // the readable ASCII entry is saved
  EXPECT_EQ(ReadList(Home("AsciiSymbols.Lst")).size(), 1u);
  EXPECT_TRUE(model.FavoriteItems().empty());
  EXPECT_EQ(messages_.messages.size(), 2u);
  // An empty list deletes its file only when the damaged bytes are kept beside it.
  model.LeaveFavorites();
  EXPECT_TRUE(Exists(Home("EquisSymbols.Lst.damaged")));
}

TEST_F(DataPickModelTest, AMasterFileOfGarbageShowsWhatItHoldsWithoutHarm) {
  std::string garbage;
  // Bytes built by a fixed formula, written to both master files.
  for (int i = 0; i < 53 * 5 + 17; ++i) garbage += static_cast<char>((i * 97 + 13) % 256);
  metastock_.Write("master", garbage);
  csi_.Write("QMASTER", garbage);
  auto model = Make(SourceType::MetaStock);
  // Whatever entries are read from the garbage, each shown item must have a path.
  EXPECT_EQ(model.ListItems().size(), model.SecurityPaths().size());
  model.SetSourceType(SourceType::Csi);
  EXPECT_EQ(model.ListItems().size(), model.SecurityPaths().size());
  // An empty master file gives an empty list.
  metastock_.Write("master", "");
  model.SetSourceType(SourceType::MetaStock);
  EXPECT_TRUE(model.ListItems().empty());
}

TEST_F(DataPickModelTest, AFolderThatCannotBeReadBeepsAndShowsNothing) {
  // Root reads every folder, so a path that is not a folder stands in for one without permission.
  const std::string locked = geteuid() == 0 ? ascii_.File("IBMX.TXT") : ascii_.File("locked");
  if (geteuid() != 0) {
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::none);
  }
  auto model = Make();
  // The unreadable folder lists nothing and beeps once; the same folder under MetaStock beeps a
  // second time.
  model.SetDirectory(locked);
  EXPECT_TRUE(model.Files().empty());
  EXPECT_EQ(messages_.beeps, 1);
  model.SetSourceType(SourceType::MetaStock);
  model.SetDirectory(locked);
  EXPECT_TRUE(model.ListItems().empty());
  EXPECT_EQ(messages_.beeps, 2);
  // Permissions are restored so the temporary folder can be removed.
  if (geteuid() != 0) fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(DataPickModelTest, AMasterFileThatCannotBeReadIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  fs::permissions(metastock_.File("master"), fs::perms::none);
  // An unreadable master is reported by a message, not only by a beep, and shows nothing.
  auto model = Make(SourceType::MetaStock);
  EXPECT_TRUE(model.ListItems().empty());
  EXPECT_EQ(messages_.messages.size(), 1u);
}

TEST_F(DataPickModelTest, AFolderThatHasGoneFallsBackToTheNearestOne) {
  // Two missing levels below sub fall back to sub. The empty MetaStock entry falls back to the
  // program folder.
  start_.DataDirs[0] = ascii_.File("sub/gone/deeper");
  start_.DataDirs[1] = "";
  auto model = Make();
  EXPECT_EQ(model.Directory(), ascii_.File("sub"));
  model.SetSourceType(SourceType::MetaStock);
  EXPECT_EQ(model.Directory(), home_.path());
}

TEST_F(DataPickModelTest, EachTypeReturnsToItsOwnFolder) {
  auto model = Make();
  // The folder is remembered per type: MetaStock opens its own folder, and ASCII returns to sub.
  model.SetDirectory(ascii_.File("sub"));
  model.SetSourceType(SourceType::MetaStock);
  EXPECT_EQ(model.Directory(), metastock_.path());
  model.SetSourceType(SourceType::Ascii);
  EXPECT_EQ(model.Directory(), ascii_.File("sub"));
}

TEST_F(DataPickModelTest, NumbersOutOfRangeFromTheConfigurationCountAsTheFirstChoice) {
  start_.NewChartInterval = static_cast<Interval>(9);
  start_.ChartOption = 7;
  // A source of 12, an interval of 9 and an option of 7 are all out of range and fall back to
  // ASCII, Daily and option 0.
  auto model = Make(static_cast<SourceType>(12));
  EXPECT_EQ(model.Source(), SourceType::Ascii);
  EXPECT_EQ(model.ChartInterval(), Interval::Daily);
  EXPECT_EQ(model.ChartOption(), 0);
}

TEST(DataPickHelpersTest, MasksExtensionsAndNames) {
  // Either "*" or "?" makes a mask.
  EXPECT_TRUE(IsMask("*.ndx"));
  EXPECT_TRUE(IsMask("IB?X"));
  EXPECT_FALSE(IsMask("IBMX.TXT"));
  // The extension is taken from the last path component, so the dot in "a.b" is ignored; only the
  // last extension is stripped.
  EXPECT_EQ(FileExtension("/a.b/IBMX.TXT"), ".TXT");
  EXPECT_EQ(FileExtension("/a.b/README"), "");
  EXPECT_EQ(NameWithoutExtension("/a.b/IBMX.TXT"), "IBMX");
  EXPECT_EQ(NameWithoutExtension("archive.tar.gz"), "archive.tar");
  EXPECT_EQ(SymbolListFileName(SourceType::Tc2005Server), "Tc2000v4Symbols.Lst");
  EXPECT_EQ(SymbolListFileName(SourceType::MetaStock), "EquisSymbols.Lst");
}

}  // namespace
}  // namespace tickwise
