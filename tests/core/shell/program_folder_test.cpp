// The program folder under hostile conditions: copies that cannot take a slot lock, links planted
// in the folder, targets that are not regular files, writes killed half-way, an index that
// cannot be read. Every child process is bounded by an alarm, so a regression fails, not hangs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/common/errors.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/settings/settings_files.h"
#include "core/shell/app_state.h"
#include "core/shell/instance_slot.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr int kChildSeconds = 20;

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.rfind(prefix, 0) == 0;
}

// A one-way signal between two processes: a byte through a pipe.
class Signal {
 public:
  Signal() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Signal() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void Raise() { (void)!::write(fds_[1], "x", 1); }
  bool Wait() {
    char c;
    return ::read(fds_[0], &c, 1) == 1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Runs `body` in a child process bounded by an alarm; its result is the exit status (a signal
// counts as 128 + its number).
pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(kChildSeconds);
    int rc = 99;
    try {
      rc = body();
    } catch (...) {
      rc = 98;
    }
    ::_exit(rc);
  }
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
  try {
    return ReadFileContents(path);
  } catch (const EInOutError&) {
    return "<unreadable>";
  }
}

void WriteTo(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// No copy can take any slot lock: every lock path is a folder.
void BlockEveryLockSlot(const TempDir& home) {
  for (int slot = 0; slot < InstanceSlot::kMaxSlots; ++slot)
    fs::create_directory(home.File(".slot" + std::to_string(slot) + ".lock"));
}

TEST(SharedFolderTest, TwoCopiesWhoseLocksCannotBeTakenKeepTheirFilesApart) {
  TempDir home;
  BlockEveryLockSlot(home);
  Signal first_ready, second_done;
  RecordingMessageSink messages;

  // The first copy makes a data file with its prices and keeps running.
  const pid_t first = StartChild([&] {
    AppState app(home.path(), messages);
    if (app.Slot().HasLockSlot()) return 2;
    const std::string mine = app.TempNames().MakeTempName();
    WriteTo(mine, "first copy's prices");
    WriteTo(home.File("first-name.txt"), mine);
    first_ready.Raise();
    if (!second_done.Wait()) return 3;
    if (ReadAll(mine) != "first copy's prices") return 4;  // read or deleted by the other
    app.Close();
    return fs::exists(mine) ? 5 : 0;
  });
  ASSERT_TRUE(first_ready.Wait());
  const std::string first_name = ReadAll(home.File("first-name.txt"));

  // The second copy starts, makes its own data file, closes, and must not touch the first's.
  const pid_t second = StartChild([&] {
    AppState app(home.path(), messages);
    if (app.Slot().HasLockSlot()) return 2;
    if (!fs::exists(first_name)) return 3;  // deleted at start as if it were a leftover
    const std::string mine = app.TempNames().MakeTempName();
    if (mine == first_name) return 4;
    WriteTo(mine, "second copy's prices");
    app.Close();
    return fs::exists(mine) || ReadAll(first_name) != "first copy's prices" ? 5 : 0;
  });
  EXPECT_EQ(WaitChild(second), 0);
  second_done.Raise();
  EXPECT_EQ(WaitChild(first), 0);
  EXPECT_EQ(InstanceSlot::ProcessOfTempName(fs::path(first_name).filename()), first);
  // Nothing but the blocked lock paths and the name note is left.
  for (const auto& name : home.Names())
    EXPECT_TRUE(StartsWith(name, ".slot") || name == "first-name.txt" || name == "Defaults.prm" ||
                name == "PrmsList.Lst")
        << name;
}

TEST(SharedFolderTest, LeftoversOfAnEndedCopyWithoutALockAreRemovedOnlyWhenItHasEnded) {
  TempDir home;
  BlockEveryLockSlot(home);
  RecordingMessageSink messages;
  Signal made, stop;
  // A copy without a lock that keeps running: its files stay while it runs.
  const pid_t running = StartChild([&] {
    auto* app = new AppState(home.path(), messages);
    WriteTo(app->TempNames().MakeTempName(), "running");
    made.Raise();
    stop.Wait();
    ::_exit(0);  // ends without closing: its file and marker are leftovers now
    return 0;
  });
  ASSERT_TRUE(made.Wait());
  const std::string running_file = home.File(TempNameService::TempFileName(
      InstanceSlot::kProcessRangeBase + static_cast<int>(running) * 0x100 + 1));
  ASSERT_TRUE(fs::exists(running_file));
  fs::remove(home.File(".slot3.lock"));  // one slot can be locked again
  {
    AppState app(home.path(), messages);
    EXPECT_EQ(app.Slot().Slot(), 3);
    EXPECT_TRUE(fs::exists(running_file));
    const std::string unknown = home.Write("~old.tmp", "x");
    app.Close();
    EXPECT_TRUE(fs::exists(running_file));
    EXPECT_TRUE(fs::exists(unknown));  // nobody can say whose it is while another copy runs
  }
  stop.Raise();
  EXPECT_EQ(WaitChild(running), 0);
  {
    AppState app(home.path(), messages);
    EXPECT_FALSE(fs::exists(running_file));
    EXPECT_FALSE(fs::exists(home.File("~old.tmp")));
    EXPECT_FALSE(fs::exists(home.File(".copy" + std::to_string(running) + ".owner")));
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST(SharedFolderTest, AnUnusableLockSlotIsSkippedNotShared) {
  TempDir home;
  fs::create_directory(home.File(".slot0.lock"));
  RecordingMessageSink messages;
  AppState app(home.path(), messages);
  EXPECT_EQ(app.Slot().Slot(), 1);
  EXPECT_EQ(app.TempCounter(), 0x10000 + 75);
}

TEST(SharedFolderTest, ACopyThatCanTakeNoPlaceOfItsOwnRefusesToStart) {
  TempDir home;
  BlockEveryLockSlot(home);
  // The process range of this pid is taken by a marker of another host.
  home.Write(".copy" + std::to_string(::getpid()) + ".owner", "elsewhere\npid:[1]\n");
  RecordingMessageSink messages;
  try {
    AppState app(home.path(), messages);
    ADD_FAILURE() << "the copy started without names of its own";
  } catch (const EInOutError& error) {
    EXPECT_TRUE(StartsWith(error.what(), texts::kNoPrivateTempNames)) << error.what();
  }
}

TEST(PlantedLinkTest, TheLockFileIsNeverOpenedThroughALink) {
  TempDir home, outside;
  fs::create_symlink(outside.File("victim"), home.File(".slot0.lock"));
  outside.Write("kept", "user data");
  fs::create_symlink(outside.File("kept"), home.File(".slot1.lock"));
  RecordingMessageSink messages;
  {
    AppState app(home.path(), messages);
    EXPECT_EQ(app.Slot().Slot(), 2);
    app.Close();
  }
  EXPECT_FALSE(fs::exists(outside.File("victim")));
  EXPECT_EQ(ReadAll(outside.File("kept")), "user data");
  EXPECT_TRUE(fs::is_symlink(home.File(".slot0.lock")));
}

TEST(PlantedLinkTest, TheCopyOfADamagedIndexIsNeverWrittenThroughALink) {
  TempDir home, outside;
  const std::string victim = outside.Write("victim", "user data");
  const std::string damaged = std::string("\x01\x06\x03IBM\x06\x00\x06\x09Trun", 14);
  home.Write("PrmsList.Lst", damaged);
  fs::create_symlink(victim, home.File("PrmsList.Lst.damaged"));
  RecordingMessageSink messages;
  AppState app(home.path(), messages);
  EXPECT_EQ(ReadAll(victim), "user data");
  EXPECT_FALSE(fs::is_symlink(home.File("PrmsList.Lst.damaged")));
  EXPECT_EQ(ReadAll(home.File("PrmsList.Lst.damaged")), damaged);
}

TEST(PlantedLinkTest, DataFileNamesAreNeverOpenedThroughALink) {
  TempDir home, outside;
  outside.Write("kept", "user data");
  fs::create_symlink(outside.File("kept"), home.File("~TEM004C.TMP"));
  TempNameService names(home.path());
  const std::string name = names.MakeTempName();
  EXPECT_EQ(name, home.File("~TEM004C.TMP"));
  EXPECT_FALSE(fs::is_symlink(name));
  WriteTo(name, "prices");
  EXPECT_EQ(ReadAll(outside.File("kept")), "user data");
  // A link planted after the name was made is not followed by the data-file writer either.
  fs::remove(name);
  fs::create_symlink(outside.File("kept"), name);
  EXPECT_THROW(DataFileWriter writer(name), EInOutError);
  EXPECT_EQ(ReadAll(outside.File("kept")), "user data");
}

TEST(PlantedLinkTest, TheTemporarySiblingIsNeverOpenedThroughALink) {
  TempDir home, outside;
  const std::string victim = outside.Write("victim", "user data");
  // Links in place of every temporary name this process could make next.
  const std::string pid = std::to_string(::getpid());
  for (int sequence = 0; sequence < 2000; ++sequence)
    fs::create_symlink(
        victim, home.File(".PrmsList.Lst." + pid + "." + std::to_string(sequence) + ".part"));
  const std::string index = home.File("PrmsList.Lst");
  ReplaceFileContents(index, "new index");
  EXPECT_EQ(ReadAll(victim), "user data");
  EXPECT_EQ(ReadAll(index), "new index");
  EXPECT_FALSE(fs::is_symlink(index));
}

class SafeReplaceTest : public ::testing::Test {
 protected:
  static void ExpectRefused(const std::string& path) {
    try {
      ReplaceFileContents(path, "new");
      ADD_FAILURE() << path << " was written";
    } catch (const EInOutError& error) {
      const std::string what = error.what();
      EXPECT_TRUE(StartsWith(what, texts::kCannotWriteFile)) << what;
      EXPECT_NE(what.find(texts::kNotARegularFileReason), std::string::npos) << what;
    }
  }
  TempDir home_;
};

TEST_F(SafeReplaceTest, OnlyRegularFilesAreReplaced) {
  const std::string fifo = home_.File("Defaults.prm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ExpectRefused(fifo);
  EXPECT_TRUE(fs::is_fifo(fifo));

  const std::string device = home_.File("device.prm");
  fs::create_symlink("/dev/null", device);
  ExpectRefused(device);
  EXPECT_TRUE(fs::is_symlink(device));

  const std::string socket_path = home_.File("socket.Lst");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ExpectRefused(socket_path);
  EXPECT_TRUE(fs::is_socket(socket_path));
  ::close(sock);

  const std::string folder = home_.File("Osc_List.osl");
  fs::create_directory(folder);
  ExpectRefused(folder);
  // Nothing else was left behind.
  EXPECT_EQ(home_.Names(),
            (std::vector<std::string>{"Defaults.prm", "Osc_List.osl", "device.prm", "socket.Lst"}));
}

TEST_F(SafeReplaceTest, ALinkReplacesTheFileItPointsToAndStaysALink) {
  TempDir elsewhere;
  const std::string real = elsewhere.Write("IBM.prm", "old settings");
  ::chmod(real.c_str(), 0600);
  const std::string link = home_.File("IBM.prm");
  fs::create_symlink(real, link);
  const std::string relative = home_.File("SPX.prm");
  home_.Write("real-spx.prm", "old");
  fs::create_symlink("real-spx.prm", relative);

  ReplaceFileContents(link, "new settings");
  ReplaceFileContents(relative, "new spx");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(real), "new settings");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_symlink(relative));
  EXPECT_EQ(ReadAll(home_.File("real-spx.prm")), "new spx");
  EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"IBM.prm"});

  // A link to a file not yet there creates that file.
  fs::create_symlink(elsewhere.File("new.Lst"), home_.File("new.Lst"));
  ReplaceFileContents(home_.File("new.Lst"), "list");
  EXPECT_EQ(ReadAll(elsewhere.File("new.Lst")), "list");
  EXPECT_TRUE(fs::is_symlink(home_.File("new.Lst")));
}

TEST_F(SafeReplaceTest, AValueStreamIsWrittenOnlyThroughTheSafeReplacement) {
  // The value-stream writer refuses a FIFO like every other write of ours.
  const std::string fifo = home_.File("PrmsList.Lst");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  TParamRecList list;
  list.Add({"Defaults", ""});
  EXPECT_THROW(list.SaveToFile(fifo), EInOutError);
  EXPECT_THROW(FactorySettings().SaveToFile(fifo), EInOutError);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(DefaultsFileTest, ADefaultsThatIsNotARegularFileIsReportedNotReplaced) {
  TempDir home;
  const std::string defaults = home.File("Defaults.prm");
  ASSERT_EQ(::mkfifo(defaults.c_str(), 0644), 0);
  RecordingMessageSink messages;
  AppState app(home.path(), messages);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], std::string(texts::kDefaultsNotARegularFile) + defaults);
  EXPECT_TRUE(fs::is_fifo(defaults));
}

TEST(PartFileTest, TheNameOfATemporarySiblingNamesItsWriter) {
  EXPECT_EQ(PartFileWriter(".PrmsList.Lst.1234.0.part"), 1234);
  EXPECT_EQ(PartFileWriter(".a.b.prm.77.12.part"), 77);
  EXPECT_EQ(PartFileWriter("PrmsList.Lst.1234.0.part"), -1);
  EXPECT_EQ(PartFileWriter(".PrmsList.Lst.x.0.part"), -1);
  EXPECT_EQ(PartFileWriter(".1234.0.part"), -1);
  EXPECT_EQ(PartFileWriter(".PrmsList.Lst.1234.0.partial"), -1);
}

TEST(PartFileTest, APartFileOfAKilledWriterIsRemovedAtTheNextStart) {
  TempDir home;
  const std::string index = home.Write("PrmsList.Lst", std::string("\x01\x00", 2));
  // The writer is killed in the middle of its write (by its file-size limit).
  const pid_t writer = StartChild([&] {
    rlimit small{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::signal(SIGXFSZ, SIG_DFL);
    ReplaceFileContents(index, std::string(64 * 1024, 'x'));
    return 0;
  });
  EXPECT_EQ(WaitChild(writer), 128 + SIGXFSZ);
  std::string part;
  for (const auto& name : home.Names())
    if (StartsWith(name, ".PrmsList.Lst." + std::to_string(writer) + ".")) part = home.File(name);
  ASSERT_FALSE(part.empty()) << "the killed write left no part file";
  EXPECT_EQ(fs::file_size(part), 1024u);
  EXPECT_EQ(ReadAll(index), std::string("\x01\x00", 2));

  // A part file whose writer still runs stays.
  Signal stop;
  const pid_t live = StartChild([&] { return stop.Wait() ? 0 : 1; });
  const std::string live_part = home.Write(".Osc_List.osl." + std::to_string(live) + ".3.part", "");
  {
    RecordingMessageSink messages;
    AppState app(home.path(), messages);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_TRUE(fs::exists(live_part));
    EXPECT_EQ(app.SettingsList.Count(), 0u);  // the old index, whole
  }
  stop.Raise();
  EXPECT_EQ(WaitChild(live), 0);
}

// The settings index as another user's copy might find it: a file it may not open. As root,
// the check runs in a child that has given up root.
TEST(SettingsIndexTest, AnIndexThatCannotBeOpenedIsReportedAndNeverOverwritten) {
  TempDir home;
  const std::string bytes = std::string("\x01\x06\x03IBM\x06\x05/d/ib\x00", 14);
  const std::string index = home.Write("PrmsList.Lst", bytes);
  ::chmod(index.c_str(), 0200);  // written, never read
  ::chmod(home.path().c_str(), 0777);
  const pid_t child = StartChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    RecordingMessageSink messages;
    AppState app(home.path(), messages);
    if (messages.messages.size() != 1) return 2;
    if (!StartsWith(messages.messages[0], texts::kSettingsIndexUnreadable)) return 3;
    if (app.SettingsList.Count() != 1 || app.SettingsList[0].Name != "Defaults") return 4;
    if (app.IndexWritable()) return 5;
    app.SettingsList.Add({"SPX", "/d/spx"});
    app.Close();  // must not replace the user's index
    return 0;
  });
  EXPECT_EQ(WaitChild(child), 0);
  ::chmod(index.c_str(), 0644);
  EXPECT_EQ(ReadAll(index), bytes);
  EXPECT_FALSE(fs::exists(home.File("PrmsList.Lst.damaged")));
}

TEST(SettingsIndexTest, AGoodIndexIsUsedAsItStands) {
  TempDir home;
  TParamRecList list;
  list.Add({"IBM", "/d/IBM.csv"});
  list.SaveToFile(home.File("PrmsList.Lst"));
  RecordingMessageSink messages;
  AppState app(home.path(), messages);
  ASSERT_EQ(app.SettingsList.Count(), 1u);
  EXPECT_EQ(app.SettingsList[0].Name, "IBM");
  EXPECT_TRUE(app.IndexWritable());
  EXPECT_TRUE(messages.messages.empty());
}

TEST(SettingsIndexTest, AnIndexThatIsNotAFileIsReportedAndLeft) {
  TempDir home;
  fs::create_directories(home.File("PrmsList.Lst/inside"));
  RecordingMessageSink messages;
  {
    AppState app(home.path(), messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages.messages[0], texts::kSettingsIndexUnreadable));
    EXPECT_FALSE(app.SaveSettingsIndex());
    EXPECT_NO_THROW(app.Close());
  }
  EXPECT_TRUE(fs::exists(home.File("PrmsList.Lst/inside")));
  EXPECT_FALSE(fs::exists(home.File("PrmsList.Lst.damaged")));
}

TEST(SettingsIndexTest, ADamagedIndexWhoseCopyCannotBeMadeIsNeverOverwritten) {
  TempDir home;
  const std::string damaged = std::string("\x01\x06\x03IBM\x06\x00\x06\x09Trun", 14);
  const std::string index = home.Write("PrmsList.Lst", damaged);
  fs::create_directory(home.File("PrmsList.Lst.damaged"));
  RecordingMessageSink messages;
  {
    AppState app(home.path(), messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages.messages[0], texts::kSettingsIndexUnreadable));
    EXPECT_EQ(messages.messages[0].find("kept as"), std::string::npos);
    app.Close();
  }
  EXPECT_EQ(ReadAll(index), damaged);
}

TEST(SettingsIndexTest, DistinctNamesKeepDistinctSettingsFiles) {
  TempDir home;
  const auto slash = SettingsFilePath(home.path(), "EUR/USD");
  const auto underscore = SettingsFilePath(home.path(), "EUR_USD");
  ASSERT_TRUE(slash && underscore);
  SaveSettingsFile(FactorySettings(), *underscore);
  TPlotRecList changed = FactorySettings();
  changed[1].Params[0] = 77;
  SaveSettingsFile(changed, *slash);
  RecordingMessageSink messages;
  EXPECT_NE(LoadSettingsFile(*underscore, messages)[1].Params[0], 77);
  EXPECT_EQ(LoadSettingsFile(*slash, messages)[1].Params[0], 77);
  EXPECT_EQ(*underscore, home.File("EUR_USD.prm"));  // an existing file keeps matching
}

}  // namespace
}  // namespace tickwise
