/*
 * These tests check how a settings entry is named after a file, which controls each source type
 * shows, and how a choice adds to or replaces entries in the parameter index. Each fixture test
 * builds a SettingsAssignModel over home_ and index_, opens a folder, then calls Choose. It then
 * checks Ok, the contents of index_ and the beeps counted by messages_. Ok being false means the
 * choice was refused and the dialog stays open; a beep marks a refused choice or a data file that
 * is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/texts.h"
#include "core/settings/assign_rules.h"
#include "samplegen/binary_samples.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

class EditorAssignTest : public ::testing::Test {
 protected:
  // A new model is made for each use, but every model shares index_ and messages_, so entries and
  // beeps add up across models in one test.
  SettingsAssignModel Model(SourceType source) {
    // home_ is the model's home folder, where chart lists are looked up; data_ is only ever passed
    // to Open as the folder to browse.
    return SettingsAssignModel(source, home_.path(), index_, messages_);
  }
  TempDir home_, data_;
  TParamRecList index_;
  RecordingMessageSink messages_;
};

TEST(EditorAssignNameTest, FileNamesAreCutBeforeTheFirstUnderscore) {
  struct Case {
    const char* file;
    const char* name;
  };
  // The folder part and the last extension are dropped, then the name is cut at the first '_'
  // after the first character: "_IBM.TXT" keeps "_IBM", and "gold.1.ndx" loses only ".ndx".
  for (const Case c :
       {Case{"IBM_D.TXT", "IBM"}, Case{"IBM_W.TXT", "IBM"}, Case{"MSFT.csv", "MSFT"},
        Case{"A_B_C.txt", "A"}, Case{"/data/x/ACME_1.prn", "ACME"}, Case{"NOEXT", "NOEXT"},
        Case{"_IBM.TXT", "_IBM"}, Case{"gold.1.ndx", "gold.1"}})
    EXPECT_EQ(SettingsNameOfFile(c.file), c.name) << c.file;
}

TEST(EditorAssignLayoutTest, EachSourceTypeShowsItsControls) {
  struct Case {
    SourceType source;
    const char* label;
    bool tree, files;
    const char* mask;
    bool list;
  };
  const Case cases[] = {
      {SourceType::Ascii, "Ascii", true, true, "*.*", false},
      {SourceType::MetaStock, "MetaStock", true, false, "", true},
      {SourceType::Tc2000v3, "TC2000 v3x", true, true, "*.ndx", false},
      {SourceType::Csi, "Csi", true, false, "", true},
      {SourceType::Tc2005Server, "TC2000 Server", false, false, "", true},
  };
  for (const Case& c : cases) {
    // The mask is empty for every type that shows a list of names instead of files.
    const AssignLayout layout = AssignLayoutFor(c.source);
    EXPECT_EQ(layout.source_label, c.label);
    EXPECT_EQ(layout.shows_tree, c.tree) << c.label;
    EXPECT_EQ(layout.shows_files, c.files) << c.label;
    EXPECT_EQ(layout.mask, c.mask) << c.label;
    EXPECT_EQ(layout.shows_list, c.list) << c.label;
  }
}

// Both files give the name IBM, so the second choice replaces the first. The index keeps Defaults
// plus one IBM entry, which points at the weekly file.
TEST_F(EditorAssignTest, AssigningIbmDailyThenWeeklyLeavesOneEntryIbm) {
  index_.Add({"Defaults", ""});
  data_.Write("IBM_D.TXT", "x");
  data_.Write("IBM_W.TXT", "x");
  // The subfolder is there to show that Files lists only plain files.
  std::filesystem::create_directory(data_.File("sub"));
  for (const char* file : {"IBM_D.TXT", "IBM_W.TXT"}) {
    auto model = Model(SourceType::Ascii);
    ASSERT_TRUE(model.Open(data_.path()));
    EXPECT_EQ(model.Files(), (std::vector<std::string>{"IBM_D.TXT", "IBM_W.TXT"}));  // no folders
    model.Choose(file);
    ASSERT_TRUE(model.Ok());
  }
  ASSERT_EQ(index_.Count(), 2u);
  EXPECT_EQ(index_[1].Name, "IBM");
  EXPECT_EQ(index_[1].SourcePath, data_.File("IBM_W.TXT"));
  EXPECT_EQ(messages_.beeps, 0);
}

// Replacing removes the old entry and appends the new one, so MSFT moves up from slot 2 to slot 1.
TEST_F(EditorAssignTest, AnExistingNameIsReplacedAndMovedToTheEnd) {
  index_.Add({"Defaults", ""});
  index_.Add({"IBM", "/old/IBM.TXT"});
  index_.Add({"MSFT", "/old/MSFT.TXT"});
  data_.Write("IBM.TXT", "x");
  auto model = Model(SourceType::Ascii);
  model.Open(data_.path());
  model.Choose("IBM.TXT");
  ASSERT_TRUE(model.Ok());
  ASSERT_EQ(index_.Count(), 3u);
  EXPECT_EQ(index_[1].Name, "MSFT");
  EXPECT_EQ(index_[2].Name, "IBM");
  EXPECT_EQ(index_[2].SourcePath, data_.File("IBM.TXT"));
}

// The chosen file is not written to data_, so the model beeps once; the entry is still named by
// cutting the file name.
TEST_F(EditorAssignTest, AMissingFileBeepsButIsStillAdded) {
  auto model = Model(SourceType::Tc2000v3);
  model.Open(data_.path());
  model.Choose("GONE.NDX");
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(messages_.beeps, 1);
  ASSERT_EQ(index_.Count(), 1u);
  EXPECT_EQ(index_[0].Name, "GONE");
}

// An empty text, or one with '*' or '?', beeps and is refused; three refusals give three beeps and
// leave the index empty.
TEST_F(EditorAssignTest, AnEmptyChoiceOrAMaskIsRefused) {
  auto model = Model(SourceType::Ascii);
  model.Open(data_.path());
  for (const char* text : {"", "*.TXT", "IBM?.TXT"}) {
    model.Choose(text);
    EXPECT_FALSE(model.Ok()) << text;
  }
  EXPECT_EQ(messages_.beeps, 3);
  EXPECT_TRUE(index_.Empty());
}

// The TC2000 v3 mask "*.ndx" matches "ACME.NDX" regardless of case but not "acme.ndx.bak", while
// the Ascii mask "*.*" also lists "noext", which has no dot.
TEST_F(EditorAssignTest, TheFileListShowsTheMaskOfItsSourceType) {
  data_.Write("ACME.NDX", "x");
  data_.Write("acme.ndx.bak", "x");
  data_.Write("noext", "x");
  auto tc = Model(SourceType::Tc2000v3);
  tc.Open(data_.path());
  EXPECT_EQ(tc.Files(), std::vector<std::string>{"ACME.NDX"});
  auto ascii = Model(SourceType::Ascii);
  ascii.Open(data_.path());
  EXPECT_EQ(ascii.Files(), (std::vector<std::string>{"ACME.NDX", "acme.ndx.bak", "noext"}));
}

// An empty folder path opens without error, shows no files and keeps the directory empty.
TEST_F(EditorAssignTest, NoDataFolderYetListsNothing) {
  auto model = Model(SourceType::Ascii);
  ASSERT_TRUE(model.Open(""));
  EXPECT_TRUE(model.Files().empty());
  EXPECT_EQ(model.Directory(), "");
}

// The list shows the names from the MASTER records, not their symbols. Only F1.DAT is written, so
// ACME CORP is added with that file as its source, and GLOBEX, whose data file is not written,
// beeps but is still added.
TEST_F(EditorAssignTest, MetaStockNamesComeFromTheMasterFileOfTheFolder) {
  samples::WriteBytes(
      data_.File("MASTER"),
      samples::MetaStockMasterFile({{1, 20, "ACME CORP", "ACME"}, {2, 20, "GLOBEX", "GLBX"}}));
  samples::WriteBytes(data_.File("F1.DAT"), {});
  auto model = Model(SourceType::MetaStock);
  ASSERT_TRUE(model.Open(data_.path()));
  EXPECT_EQ(model.ListItems(), (std::vector<std::string>{"ACME CORP", "GLOBEX"}));
  model.Choose("NOT LISTED");
  // The beep count stays at one after the valid choice, so only the unlisted name beeped.
  EXPECT_FALSE(model.Ok());  // a name outside the list: beep, stay open
  EXPECT_EQ(messages_.beeps, 1);
  model.Choose("ACME CORP");
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(messages_.beeps, 1);
  ASSERT_EQ(index_.Count(), 1u);
  EXPECT_EQ(index_[0].Name, "ACME CORP");
  EXPECT_EQ(index_[0].SourcePath, data_.File("F1.DAT"));
  model.Choose("GLOBEX");  // its data file is missing: beep, still added
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(messages_.beeps, 2);
  // Another folder without a master file lists nothing.
  model.ChangeDirectory(home_.path());
  EXPECT_TRUE(model.ListItems().empty());
}

// One QMASTER record gives one list item, whose source path is F001.DTA in the opened folder.
TEST_F(EditorAssignTest, CsiNamesComeFromQmaster) {
  samples::CsiSecurity stock;
  stock.symbol = "ACME";
  samples::WriteBytes(data_.File("QMASTER"), samples::CsiMasterFile({stock}));
  auto model = Model(SourceType::Csi);
  ASSERT_TRUE(model.Open(data_.path()));
  ASSERT_EQ(model.ListItems().size(), 1u);
  model.Choose(model.ListItems()[0]);
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(index_[0].SourcePath, data_.File("F001.DTA"));
}

// The server type reads its list from the symbols file in home_, not from a data folder, so Open
// is given an empty path. Each entry stores the symbol itself as its source path.
TEST_F(EditorAssignTest, TheServerShowsTheSymbolsOfTheChosenChartList) {
  TParamRecList symbols;
  symbols.Add({"ACME", ""});
  symbols.Add({"GLBX", ""});
  symbols.SaveToFile(home_.File("TC2000v4Symbols.Lst"));  // either spelling names the file
  auto model = Model(SourceType::Tc2005Server);
  ASSERT_TRUE(model.Open(""));
  EXPECT_EQ(model.ListItems(), (std::vector<std::string>{"ACME", "GLBX"}));
  model.Choose("GLBX");
  ASSERT_TRUE(model.Ok());
  EXPECT_EQ(index_[0].Name, "GLBX");
  EXPECT_EQ(index_[0].SourcePath, "GLBX");
  EXPECT_TRUE(messages_.messages.empty());
}

// Open fails with the no-chart-list message both when the symbols file is absent and when it holds
// no symbols, so two opens give two messages.
TEST_F(EditorAssignTest, TheServerWithoutAChartListSaysSoAndCancels) {
  auto model = Model(SourceType::Tc2005Server);
  EXPECT_FALSE(model.Open(""));
  EXPECT_EQ(messages_.messages, std::vector<std::string>{std::string(texts::kAssignNoChartList)});
  TParamRecList empty;
  empty.SaveToFile(home_.File("Tc2000v4Symbols.Lst"));
  auto again = Model(SourceType::Tc2005Server);
  EXPECT_FALSE(again.Open(""));
  EXPECT_EQ(messages_.messages.size(), 2u);
}

}  // namespace
}  // namespace tickwise
