/*
 * Tests the settings index and the files it points to. TParamRecList holds entries of a name and a
 * source path, reads and writes them as a tagged byte stream, and answers lookups.
 * FindSettingsEntry and ChooseSettingsFile use that list to pick the .prm file for a chart, with
 * the defaults file as the fallback. SettingsFileName and SettingsFilePath turn an entry name into
 * a single file name inside the program folder. The factory writer and SettingsFileCache produce
 * and read the plot settings lists stored in those files. Damaged input raises EStreamReadError,
 * and a file that cannot be opened raises EInOutError.
 */
#include "core/settings/param_rec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "core/common/safe_file.h"
#include "core/common/value_stream.h"
#include "core/settings/settings_files.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

// Builds a byte string from integer codes. The cast to char lets values such as 0xFF appear as
// single bytes.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(ParamRecListTest, AnIndexOfListBeginAndEndIsEmpty) {
  TempDir dir;
  TParamRecList list;
  list.LoadFromFile(dir.Write("PrmsList.Lst", Bytes({0x01, 0x00})));
  EXPECT_TRUE(list.Empty());
}

TEST(ParamRecListTest, WritesEntriesAsNameThenSourcePath) {
  TempDir dir;
  TParamRecList list;
  list.Add({"Defaults", ""});
  list.Add({"IBM", "/data/IBM.csv"});
  const std::string path = dir.File("PrmsList.Lst");
  list.SaveToFile(path);
  // Each string is a marker byte, a one-byte length and its bytes. The lengths here are 8 for
  // "Defaults", 0 for the empty path and 13 for "/data/IBM.csv".
  EXPECT_EQ(ReadFileContents(path), Bytes({0x01, 0x06, 8}) + "Defaults" + Bytes({0x06, 0}) +
                                        Bytes({0x06, 3}) + "IBM" + Bytes({0x06, 13}) +
                                        "/data/IBM.csv" + Bytes({0x00}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"PrmsList.Lst"});  // no temporary file left

  TParamRecList back;
  back.Add({"kept", "x"});
  back.LoadFromFile(path);  // appends
  // The two loaded entries follow the one already held, so IBM lands at index 2.
  ASSERT_EQ(back.Count(), 3u);
  EXPECT_EQ(back[2].Name, "IBM");
  EXPECT_EQ(back[2].SourcePath, "/data/IBM.csv");
}

TEST(ParamRecListTest, StringsUpTo255BytesUseTheShortForm) {
  TempDir dir;
  // 255 is the largest length written in the one-byte form. At 256 the marker becomes 0x0C with a
  // four-byte length, low byte first: 0x00 0x01 0x00 0x00.
  for (std::size_t size : {255u, 256u}) {
    TParamRecList list;
    list.Add({std::string(size, 'n'), ""});
    const std::string path = dir.File("list" + std::to_string(size));
    list.SaveToFile(path);
    const std::string bytes = ReadFileContents(path);
    if (size == 255) {
      EXPECT_EQ(bytes.substr(0, 3), Bytes({0x01, 0x06, 0xFF}));
    } else {
      EXPECT_EQ(bytes.substr(0, 6), Bytes({0x01, 0x0C, 0x00, 0x01, 0x00, 0x00}));
    }
    TParamRecList back;
    back.LoadFromFile(path);
    // Both forms read back to the full length.
    EXPECT_EQ(back[0].Name.size(), size);
  }
}

TEST(ParamRecListTest, MalformedIndexesAreErrorsForTheCaller) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no list begin", Bytes({0x06, 0x00})},
      {"ends early", Bytes({0x01, 0x06, 0x03}) + "IB"},
      {"no list end", Bytes({0x01, 0x06, 0x01}) + "A" + Bytes({0x06, 0x00})},
      {"length beyond the end", Bytes({0x01, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"integer instead of a string", Bytes({0x01, 0x02, 0x05, 0x06, 0x00, 0x00})},
  };
  // Each damaged stream raises EStreamReadError. This includes a four-byte length far past the
  // data, and a value of another type where a string is expected.
  for (const auto& c : cases) {
    TParamRecList list;
    EXPECT_THROW(list.LoadFromFile(dir.Write("bad", c.bytes)), EStreamReadError) << c.what;
  }
  TParamRecList list;
  // A file that cannot be opened raises a different error, so callers can tell a missing index
  // from a damaged one.
  EXPECT_THROW(list.LoadFromFile(dir.File("missing")), EInOutError);
}

TEST(ParamRecListTest, DuplicateNamesActOnTheFirst) {
  TParamRecList list;
  list.Add({"Defaults", ""});
  list.Add({"SPX", "/a/spx"});
  list.Add({"SPX", "/b/spx"});
  // Both lookups return the first of the two SPX entries.
  EXPECT_EQ(list.IndexOfName("SPX"), 1);
  EXPECT_EQ(FindSettingsEntry(list, SourceType::Ascii, "SPX", ""), 1);
  // AddOrReplace drops the first SPX entry and appends the new one. So /b/spx moves up to index 1
  // and /c/spx takes index 2.
  list.AddOrReplace({"SPX", "/c/spx"});
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list[1].SourcePath, "/b/spx");
  EXPECT_EQ(list[2].SourcePath, "/c/spx");
}

TEST(ParamRecListTest, LookupByTrimmedTitleForAsciiAndBySourcePathOtherwise) {
  TParamRecList list;
  list.Add({"Defaults", ""});
  list.Add({"IBM", "/DATA/IBM.CSV"});
  list.Add({"Gold", "/ms/F3.DAT"});
  struct Case {
    SourceType source;
    const char* title;
    const char* first_name;
    int expected;
  } cases[] = {
      {SourceType::Ascii, "IBM   ", "/elsewhere/x.csv", 1},
      {SourceType::Ascii, "IBM\t ", "", 1},
      {SourceType::Ascii, "ibm", "/DATA/IBM.CSV", -1},  // names compare exactly
      {SourceType::Ascii, " IBM", "", -1},
      {SourceType::MetaStock, "whatever", "/ms/F3.DAT", 2},
      {SourceType::MetaStock, "Gold", "/ms/f3.dat", 2},  // paths compare without case
      {SourceType::MetaStock, "Gold", "/other/ms/F3.DAT", -1},
      {SourceType::Tc2000v3, "IBM", "/data/ibm.csv", 1},
      {SourceType::Csi, "Defaults", "", -1},  // an empty source matches nothing
  };
  // For Ascii only the title counts: trailing spaces and tabs are trimmed, and case and leading
  // spaces are kept. For the other sources only the first name counts, compared with SourcePath
  // without regard to case. An empty first name does not match the Defaults entry's empty path.
  for (const auto& c : cases)
    EXPECT_EQ(FindSettingsEntry(list, c.source, c.title, c.first_name), c.expected)
        << c.title << " " << c.first_name;
}

TEST(SettingsFilesTest, NamesBecomeSafeSingleFileNames) {
  struct Case {
    std::string name;
    std::optional<std::string> file;  // a name that is not kept ends in "~" + 8 digits + ".prm"
  } cases[] = {
      {"IBM", "IBM.prm"},
      {"../../x", ".._.._x~"},
      {"a/b", "a_b~"},
      {std::string("a\0b", 3), "a_b~"},
      {"tab\there\n", "tab_here_~"},
      {"Dow Jones 30 \\ Ind.", "Dow Jones 30 \\ Ind..prm"},
      {"EUR_USD", "EUR_USD.prm"},
      {"EUR/USD", "EUR_USD~"},
      {"X~1234ABCD", "X~1234ABCD~"},  // a kept name never ends like a checksum
      {"X~1234ABCG", "X~1234ABCG.prm"},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
  };
  // A name that needs no change just gets ".prm" appended. '/', NUL, tabs and newlines become '_',
  // and a changed name also gets "~", eight checksum digits and ".prm". Backslashes and spaces
  // stay. X~1234ABCD could pass for a checksummed name, so it gets a checksum, while X~1234ABCG
  // cannot and is kept. An empty name, "." and ".." give no file name.
  for (const auto& c : cases) {
    const auto file = SettingsFileName(c.name);
    ASSERT_EQ(file.has_value(), c.file.has_value()) << c.name;
    if (!file) continue;
    if (c.file->ends_with(".prm")) {
      EXPECT_EQ(*file, *c.file) << c.name;
    } else {
      EXPECT_EQ(file->rfind(*c.file, 0), 0u) << *file;
      // The size is the expected prefix, plus 8 checksum digits, plus the 4 bytes of ".prm".
      EXPECT_EQ(file->size(), c.file->size() + 8 + 4) << *file;
    }
  }
}

TEST(SettingsFilesTest, DistinctNamesNeverShareAFile) {
  const std::vector<std::string> names = {"EUR/USD",
                                          "EUR_USD",
                                          "EUR\x01USD",
                                          "EUR\nUSD",
                                          "eur/usd",
                                          "a/b",
                                          "a_b",
                                          "a\tb",
                                          "a/b~",
                                          std::string(300, 'a'),
                                          std::string(300, 'a') + "/"};
  std::set<std::string> files;
  for (const auto& name : names) files.insert(*SettingsFileName(name));
  // Each changed name above carries a checksum. So EUR/USD becomes EUR_USD~ plus digits, while
  // EUR_USD stays EUR_USD.prm, and the eleven names give eleven files.
  EXPECT_EQ(files.size(), names.size());
  EXPECT_EQ(SettingsFileName("EUR/USD"), SettingsFileName("EUR/USD"));  // stable
}

TEST(SettingsFilesTest, LongNamesAreCutWithAChecksum) {
  const std::string long_a = std::string(300, 'a') + "1";
  const std::string long_b = std::string(300, 'a') + "2";
  const auto file_a = SettingsFileName(long_a);
  ASSERT_TRUE(file_a);
  // The name part is cut to at most kMaxSettingsNameBytes, plus the four bytes of ".prm".
  EXPECT_LE(file_a->size(), kMaxSettingsNameBytes + 4);
  // The two names share their first 300 bytes, so after the cut only the checksum keeps their
  // files apart.
  EXPECT_NE(file_a, SettingsFileName(long_b));
  // A cut never splits a multi-byte character.
  std::string umlauts;
  // 150 two-byte characters make 300 bytes, more than the cut allows.
  for (int i = 0; i < 150; ++i) umlauts += "\xC3\xA4";
  const auto cut = SettingsFileName(umlauts);
  ASSERT_TRUE(cut);
  ASSERT_NE(cut->find('~'), std::string::npos);
  EXPECT_EQ(cut->find('~') % 2, 0u);  // whole two-byte characters before the checksum
}

TEST(SettingsFilesTest, AHostileNameStaysInsideTheProgramFolder) {
  TempDir dir;
  const auto path = SettingsFilePath(dir.File("home"), "../../x");
  ASSERT_TRUE(path);
  // Sanitising turns "../../x" into one plain file name, so the path's parent is exactly the home
  // folder.
  EXPECT_EQ(std::filesystem::path(*path).parent_path().string(), dir.File("home"));
}

// The fixture has three entries: Defaults, IBM, whose file is written later in the test, and Gone,
// which never gets a file.
class ChooseSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.Add({"Defaults", ""});
    list_.Add({"IBM", "/data/IBM.csv"});
    list_.Add({"Gone", "/data/Gone.csv"});
  }
  TempDir home_;
  TParamRecList list_;
};

TEST_F(ChooseSettingsTest, UsesTheOwnFileThenDefaultsThenReportsDefaultsMissing) {
  auto choice = ChooseSettingsFile(list_, home_.path(), SourceType::Ascii, "IBM ", "");
  // No file exists yet, not even the defaults file, and the choice reports that.
  EXPECT_TRUE(choice.defaults_missing);

  home_.Write("defaults.PRM", "x");  // found whatever the case of its name
  choice = ChooseSettingsFile(list_, home_.path(), SourceType::Ascii, "IBM ", "");
  // The choice falls back to the defaults file, and entry stays -1 because no entry's own file was
  // chosen.
  EXPECT_EQ(choice.path, home_.File("defaults.PRM"));
  EXPECT_EQ(choice.entry, -1);
  EXPECT_FALSE(choice.defaults_missing);

  home_.Write("IBM.prm", "x");
  choice = ChooseSettingsFile(list_, home_.path(), SourceType::Ascii, "IBM ", "");
  EXPECT_EQ(choice.path, home_.File("IBM.prm"));
  // The trimmed title "IBM" matches entry 1, and that entry's own file now exists, so both the
  // path and the index are reported.
  EXPECT_EQ(choice.entry, 1);

  // An entry whose file is gone falls back to Defaults.prm.
  choice = ChooseSettingsFile(list_, home_.path(), SourceType::Ascii, "Gone", "");
  EXPECT_EQ(choice.path, home_.File("defaults.PRM"));
  // A symbol without an entry.
  choice = ChooseSettingsFile(list_, home_.path(), SourceType::MetaStock, "X", "/ms/F9.DAT");
  EXPECT_EQ(choice.path, home_.File("defaults.PRM"));
}

TEST(SettingsFilesTest, FactorySettingsHoldAll31KindsInOrder) {
  TempDir dir;
  const std::string path = dir.File("Defaults.prm");
  WriteFactorySettings(path);
  RecordingMessageSink messages;
  TPlotRecList list = LoadSettingsFile(path, messages);
  ASSERT_EQ(list.Count(), 31u);
  // Each item's Kind equals its position, 0 through 30.
  for (std::size_t kind = 0; kind < list.Count(); ++kind) EXPECT_EQ(list[kind].Kind, kind);
  EXPECT_EQ(list[0].Style, 3);
  EXPECT_EQ(list[0].ChartColors[0], 0xC0C0C0);
  EXPECT_TRUE(messages.messages.empty());

  // The safe writer produces exactly the bytes of the list's own writer.
  const std::string direct = dir.File("direct.prm");
  FactorySettings().SaveToFile(direct);
  EXPECT_EQ(ReadFileContents(path), ReadFileContents(direct));
}

// The cache gives the list it read while the file is the same one, unchanged, and reads it again
// after any change: a save through the safe writer (a new file), a rewrite in place of the same
// size whose modification time is then set back. A damaged or missing file is reported at every
// load, never kept.
TEST(SettingsFilesTest, TheCacheReadsAChangedFileAgainAndKeepsNoDamagedOne) {
  TempDir dir;
  const std::string path = dir.File("Defaults.prm");
  WriteFactorySettings(path);
  RecordingMessageSink messages;
  SettingsFileCache cache;
  const TPlotRecList& first = cache.Load(path, messages);
  ASSERT_EQ(first.Count(), 31u);
  EXPECT_EQ(first[0].Style, 3);
  // The second load returns the very same object rather than reading again.
  EXPECT_EQ(&cache.Load(path, messages), &first);

  TPlotRecList changed = FactorySettings();
  changed[0].Style = 4;
  // Saving creates a new file, which the next load reads.
  SaveSettingsFile(changed, path);
  EXPECT_EQ(cache.Load(path, messages)[0].Style, 4);
  EXPECT_EQ(cache.Load(path, messages)[0].Style, 4);

  changed[0].Style = 2;
  const std::string other = dir.File("other.prm");
  SaveSettingsFile(changed, other);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  std::filesystem::copy_file(other, path, std::filesystem::copy_options::overwrite_existing);
  struct stat rewritten {};
  ASSERT_EQ(::stat(path.c_str(), &rewritten), 0);
  ASSERT_EQ(rewritten.st_ino, before.st_ino);
  ASSERT_EQ(rewritten.st_size, before.st_size);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  // Copying in place keeps the inode and size, and utimensat restores the old access and
  // modification times. Those values therefore look unchanged, yet the load still has to see Style
  // 2.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(cache.Load(path, messages)[0].Style, 2);
  EXPECT_TRUE(messages.messages.empty());

  // A four-byte file that is not a valid list fails on every load and adds one message each time,
  // so nothing damaged stays cached.
  dir.Write("Defaults.prm", Bytes({1, 2, 0, 2}));
  for (int load = 1; load <= 2; ++load) {
    EXPECT_ANY_THROW(cache.Load(path, messages));
    EXPECT_EQ(messages.messages.size(), static_cast<std::size_t>(load));
  }
  std::filesystem::remove(path);
  // A missing file also throws. Once the file is written again, the factory Style 3 is read.
  EXPECT_ANY_THROW(cache.Load(path, messages));
  WriteFactorySettings(path);
  EXPECT_EQ(cache.Load(path, messages)[0].Style, 3);
}

}  // namespace
}  // namespace tickwise
