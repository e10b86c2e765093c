/*
 * Tests AppState, which prepares a program folder for one running copy of the program. It claims
 * an instance slot through a lock file and numbers its temporary files from a counter whose upper
 * part names that slot. It clears leftover temporary files that no running copy owns, and it loads
 * or creates the settings index and the defaults file. InstanceSlot::OwnerOfTempName maps a
 * temporary name back to its slot, and TempNameService hands out names not in use. Close gives up
 * the slot and removes the copy's own files.
 */
#include "core/shell/app_state.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/common/errors.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/data/temp_names.h"
#include "core/indicators/plot_rec_list.h"
#include "core/shell/instance_slot.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Writes one byte so the file exists, then returns its path for later checks.
std::string Touch(const std::string& path) {
  std::ofstream(path) << "x";
  return path;
}

TEST(InstanceSlotTest, OwnerFollowsFromTheCounterInTheName) {
  struct Case {
    const char* name;
    int owner;
  } cases[] = {{"~TEM004C.TMP", 0},    {"~tem1004c.tmp", 1},   {"~TEM3F0000.TMP", 63},
               {"~TEM400000.TMP", -1}, {"~TEMXYZW.TMP", -1},   {"~other.tmp", -1},
               {"~TEM04C.TMP", -1},    {"~TEM0000FFFF.TMP", 0}};
  // The owner is the hexadecimal counter divided by 0x10000: 0x1004C gives 1 and 0x3F0000 gives
  // 63. 0x400000 would give 64 and is refused, as are non-hex digits, other prefixes and the
  // three-digit "04C". Letter case in the name does not matter.
  for (const auto& c : cases) EXPECT_EQ(InstanceSlot::OwnerOfTempName(c.name), c.owner) << c.name;
}

class AppStateTest : public ::testing::Test {
 protected:
  RecordingMessageSink messages_;
};

TEST_F(AppStateTest, ALoneCopyStartsAtSeventyFiveAndRemovesLeftovers) {
  TempDir home;
  const std::string leftover = Touch(home.File("~TEM004C.TMP"));
  const std::string odd = Touch(home.File("~old.Tmp"));
  const std::string kept = Touch(home.File("notes.tmp"));
  AppState app(home.path(), messages_);
  EXPECT_EQ(app.Slot().Slot(), 0);
  // The counter starts at 75 and is raised before use, so the first name is ~TEM004C.TMP (0x4C is
  // 76).
  EXPECT_EQ(app.TempCounter(), 75);
  // Alone in the folder, the copy removes every "~….tmp" file whatever its case or owner, but
  // leaves other .tmp files.
  EXPECT_FALSE(Exists(leftover));
  EXPECT_FALSE(Exists(odd));
  EXPECT_TRUE(Exists(kept));
  EXPECT_EQ(app.TempNames().MakeTempName(), home.File("~TEM004C.TMP"));
  EXPECT_EQ(app.DefaultScrollStep, 1);
  EXPECT_TRUE(Exists(home.File(".slot0.lock")));
  app.Close(false);
  EXPECT_FALSE(Exists(home.File(".slot0.lock")));  // the last holder removes its lock file
}

TEST_F(AppStateTest, CreatesAMissingProgramFolder) {
  TempDir base;
  AppState app(base.File("new/home/"), messages_);
  // The trailing slash is dropped and the missing folders are created.
  EXPECT_EQ(app.ProgramDir(), base.File("new/home"));
  EXPECT_TRUE(std::filesystem::is_directory(app.ProgramDir()));
}

TEST_F(AppStateTest, ASecondCopyNeverDeletesTheFirstCopysFiles) {
  TempDir home;
  auto first = std::make_unique<AppState>(home.path(), messages_);
  const std::string first_file = Touch(first->TempNames().MakeTempName());
  const std::string unknown = Touch(home.File("~foreign.tmp"));

  AppState second(home.path(), messages_);
  // Slot 0 is taken, so the second copy gets slot 1 and leaves both the first copy's file and the
  // unowned one.
  EXPECT_EQ(second.Slot().Slot(), 1);
  EXPECT_TRUE(Exists(first_file));
  EXPECT_TRUE(Exists(unknown));  // nobody can say whose it is while another copy runs
  const std::string second_file = Touch(second.TempNames().MakeTempName());
  EXPECT_NE(second_file, first_file);
  EXPECT_EQ(InstanceSlot::OwnerOfTempName(std::filesystem::path(second_file).filename()), 1);

  // While another copy runs, closing removes only files of the closing copy's own slot.
  second.Close();
  EXPECT_TRUE(Exists(first_file));
  EXPECT_FALSE(Exists(second_file));

  first->Close();
  EXPECT_FALSE(Exists(first_file));
  EXPECT_FALSE(Exists(unknown));  // the last copy clears what nobody owns
}

TEST_F(AppStateTest, LeftoversOfAnEndedProcessAreRemovedWhileOthersStayRunning) {
  TempDir home;
  AppState running(home.path(), messages_);
  const std::string running_file = Touch(running.TempNames().MakeTempName());

  // A child process starts a copy in slot 1, makes a data file and dies without closing.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child exits with 0 only if its copy got slot 1, and with 3 otherwise, which the checks
  // below catch. _exit skips destructors, so the slot's files stay as after a crash.
  if (child == 0) {
    auto* copy = new AppState(home.path(), messages_);  // never destroyed: the process just ends
    Touch(copy->TempNames().MakeTempName());
    ::_exit(copy->Slot().Slot() == 1 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Slot 1's counter also starts at 75, so its first name carries 0x10000 + 76.
  const std::string orphan = home.File(TempNameService::TempFileName(0x10000 + 76));
  ASSERT_TRUE(Exists(orphan));

  AppState next(home.path(), messages_);  // takes the freed slot 1 and clears its leftovers
  EXPECT_EQ(next.Slot().Slot(), 1);
  EXPECT_FALSE(Exists(orphan));
  EXPECT_TRUE(Exists(running_file));
}

TEST(TempNameServiceTest, AWrappedCounterSkipsNamesStillInUse) {
  TempDir home;
  TempNameService names(home.path());
  // With the range 10 to 14, the names handed out are 11, 12 and 13 before the counter wraps.
  names.SetCounterRange(10, 14);
  const std::string a = Touch(names.MakeTempName());                              // 11
  std::filesystem::remove(names.MakeTempName());                                  // 12, unused
  const std::string c = Touch(names.MakeTempName());                              // 13
  EXPECT_EQ(names.MakeTempName(), home.File(TempNameService::TempFileName(12)));  // wraps to 11..
  EXPECT_TRUE(Exists(a));
  EXPECT_TRUE(Exists(c));
  // With 11, 12 and 13 all present, no free name is left.
  Touch(home.File(TempNameService::TempFileName(12)));
  // Every name in use: no name is handed out twice.
  EXPECT_THROW(names.MakeTempName(), EInOutError);
  // The failed search leaves the existing files' contents untouched.
  EXPECT_EQ(ReadFileContents(a), "x");
}

TEST(TempNameServiceTest, ANameWhoseEntryCannotBeDeletedIsSkipped) {
  TempDir home;
  TempNameService names(home.path());
  // A non-empty folder under the first name cannot be removed, so the service moves on to 004D and
  // leaves the folder in place.
  std::filesystem::create_directories(home.File("~TEM004C.TMP/inside"));
  EXPECT_EQ(names.MakeTempName(), home.File("~TEM004D.TMP"));
  EXPECT_TRUE(Exists(home.File("~TEM004C.TMP/inside")));
}

}  // namespace
}  // namespace tickwise

namespace tickwise {
namespace {

class AppStateSettingsTest : public ::testing::Test {
 protected:
  RecordingMessageSink messages_;
  TempDir home_;
};

TEST_F(AppStateSettingsTest, ANewFolderGetsDefaultsAndTheFactorySettings) {
  {
    AppState app(home_.File("tw"), messages_);
    ASSERT_EQ(app.SettingsList.Count(), 1u);
    EXPECT_EQ(app.SettingsList[0].Name, "Defaults");
    EXPECT_EQ(app.SettingsList[0].SourcePath, "");
    RecordingMessageSink load_messages;
    TPlotRecList defaults;
    // The new folder's defaults file holds the 31 factory kinds.
    defaults.LoadFromFile(home_.File("tw/Defaults.prm"), load_messages);
    EXPECT_EQ(defaults.Count(), 31u);
    app.Close();
  }
  const std::string index = ReadFileContents(home_.File("tw/PrmsList.Lst"));
  // The literal is split after \x08 because the following 'D' would otherwise be read as part of
  // the hex escape. The length 14 is given because the bytes contain NULs: 3 leading bytes, 8 for
  // "Defaults" and 3 more for the empty path and the end.
  EXPECT_EQ(index, std::string("\x01\x06\x08"
                               "Defaults\x06\x00\x00",
                               14));
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(AppStateSettingsTest, AnExistingIndexIsLoadedAndADeletedDefaultsStaysDeleted) {
  TParamRecList list;
  list.Add({"Defaults", ""});
  list.Add({"IBM", "/d/IBM.csv"});
  // The index is written with an unusual letter case in its name, which the app must still find.
  list.SaveToFile(home_.File("prmslist.LST"));
  {
    AppState app(home_.path(), messages_);
    ASSERT_EQ(app.SettingsList.Count(), 2u);
    EXPECT_EQ(app.SettingsList[1].Name, "IBM");
    // An index already exists, so the missing Defaults.prm is not created again.
    EXPECT_FALSE(std::filesystem::exists(home_.File("Defaults.prm")));
    app.SettingsList.AddOrReplace({"SPX", "/d/SPX.csv"});
    app.Close();
  }
  // Saved under the spelling already on disk.
  EXPECT_FALSE(std::filesystem::exists(home_.File("PrmsList.Lst")));
  TParamRecList back;
  back.LoadFromFile(home_.File("prmslist.LST"));
  EXPECT_EQ(back.Count(), 3u);
}

TEST_F(AppStateSettingsTest, ADamagedIndexIsReportedKeptAndItsReadableEntriesUsed) {
  // These 14 bytes contain NULs. The second string claims 9 bytes but only 4 follow, so the stream
  // ends early, after the readable IBM entry.
  const std::string damaged = std::string("\x01\x06\x03IBM\x06\x00\x06\x09Trun", 14);
  home_.Write("PrmsList.Lst", damaged);
  AppState app(home_.path(), messages_);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].rfind(texts::kSettingsIndexDamaged, 0), 0u);
  // The damaged index is kept as a copy, with ".damaged" appended to its name.
  EXPECT_EQ(ReadFileContents(home_.File("PrmsList.Lst.damaged")), damaged);
  // The readable IBM entry stays first, and a Defaults entry is added after it.
  ASSERT_EQ(app.SettingsList.Count(), 2u);
  EXPECT_EQ(app.SettingsList[0].Name, "IBM");
  EXPECT_EQ(app.SettingsList[1].Name, "Defaults");
}

}  // namespace
}  // namespace tickwise
