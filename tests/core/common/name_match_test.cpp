#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/safe_file.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

TEST(NameMatchTest, MasksMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"~TEM004C.TMP", "~*.tmp", true}, {"~tem004c.tmp", "~*.TMP", true},
      {"TEM004C.TMP", "~*.tmp", false}, {"~.tmp", "~*.tmp", true},
      {"~a.tmpx", "~*.tmp", false},     {"Spx.grp", "*.GRP", true},
      {"a.b.grp", "*.grp", true},       {"f1.dat", "F?.DAT", true},
      {"f12.dat", "F?.DAT", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name;
}

TEST(NameMatchTest, ResolvesTheExactNameFirstThenAnyCase) {
  TempDir dir;
  dir.Write("PrmsList.lst", "x");
  EXPECT_EQ(ResolveInFolder(dir.path(), "PrmsList.Lst"), dir.File("PrmsList.lst"));
  EXPECT_TRUE(ExistsInFolder(dir.path(), "PRMSLIST.LST"));
  dir.Write("PrmsList.Lst", "y");
  EXPECT_EQ(ResolveInFolder(dir.path(), "PrmsList.Lst"), dir.File("PrmsList.Lst"));
  EXPECT_EQ(ResolveInFolder(dir.path(), "Defaults.prm"), dir.File("Defaults.prm"));
  EXPECT_FALSE(ExistsInFolder(dir.path(), "Defaults.prm"));
}

TEST(SafeFileTest, ReplacesTheContentAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.Write("PrmsList.Lst", "old");
  ReplaceFileContents(path, std::string("new\0bytes", 9));
  EXPECT_EQ(ReadFileContents(path), std::string("new\0bytes", 9));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"PrmsList.Lst"});
}

// Within batches (nested, on several threads) every file is complete at once; each folder written
// into waits for one sync, made when the last batch ends.
TEST(SafeFileTest, ABatchSyncsEachFolderOnceAtItsEnd) {
  TempDir a, b;
  {
    BatchedFolderSync outer;
    {
      BatchedFolderSync inner;
      std::vector<std::thread> writers;
      for (int t = 0; t < 3; ++t)
        writers.emplace_back([&, t] {
          for (int k = 0; k < 20; ++k) {
            const std::string name = std::to_string(t) + "-" + std::to_string(k) + ".gif";
            ReplaceFileContents((k % 2 ? a : b).File(name), name);
          }
        });
      for (std::thread& writer : writers) writer.join();
    }
    EXPECT_EQ(FoldersAwaitingSync(), 2u);  // the outer batch still runs
    EXPECT_EQ(ReadFileContents(a.File("2-19.gif")), "2-19.gif");
    EXPECT_EQ(a.Names().size(), 30u);  // no part file left
    EXPECT_EQ(b.Names().size(), 30u);
  }
  EXPECT_EQ(FoldersAwaitingSync(), 0u);
  ReplaceFileContents(a.File("single.gif"), "x");  // outside a batch: synced at once
  EXPECT_EQ(FoldersAwaitingSync(), 0u);
}

// Images of a batch into one folder: written and queued, then synced together and renamed in
// groups; a target shows its old content until its group is flushed, files of other folders are
// replaced at once, and a full group flushes by itself.
TEST(SafeFileTest, BatchedReplacementsRenameEachFileOnlyWhenItsGroupIsSynced) {
  TempDir out, other;
  const std::string old_image = out.Write("old.gif", "old");
  {
    BatchedReplacements batch(out.path() + "/");  // "out/" and "out" are one folder
    ReplaceFileContents(old_image, "new");
    ReplaceFileContents(out.File("fresh.gif"), "fresh");
    ReplaceFileContents(other.File("PrmsList.Lst"), "index");
    EXPECT_EQ(ReplacementsAwaitingSync(), 2u);
    EXPECT_EQ(ReadFileContents(old_image), "old");
    EXPECT_FALSE(std::filesystem::exists(out.File("fresh.gif")));
    EXPECT_EQ(ReadFileContents(other.File("PrmsList.Lst")), "index");
    EXPECT_TRUE(batch.Flush().empty());
    EXPECT_EQ(ReplacementsAwaitingSync(), 0u);
    EXPECT_EQ(ReadFileContents(old_image), "new");
    EXPECT_EQ(ReadFileContents(out.File("fresh.gif")), "fresh");

    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t)
      writers.emplace_back([&, t] {
        for (std::size_t k = 0; k < BatchedReplacements::kBatchedFiles; ++k) {
          const std::string name = std::to_string(t) + "-" + std::to_string(k) + ".gif";
          ReplaceFileContents(out.File(name), name);
        }
      });
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(ReplacementsAwaitingSync(), 0u);  // two full groups flushed themselves
    EXPECT_EQ(ReadFileContents(out.File("1-63.gif")), "1-63.gif");
    ReplaceFileContents(out.File("last.gif"), "last");
  }  // the end of the batch flushes the rest
  EXPECT_EQ(ReadFileContents(out.File("last.gif")), "last");
  EXPECT_EQ(out.Names().size(), 2u + 2 * BatchedReplacements::kBatchedFiles + 1);  // no part file
  ReplaceFileContents(out.File("single.gif"), "x");  // after the batch: at once
  EXPECT_EQ(ReadFileContents(out.File("single.gif")), "x");
}

// A queued file whose rename fails at the flush (its target became a folder meanwhile) is named
// by Flush, leaves no temporary file, and the folder stays as it is.
TEST(SafeFileTest, ABatchedReplacementThatCannotBeRenamedIsReported) {
  TempDir out;
  BatchedReplacements batch(out.path());
  ReplaceFileContents(out.File("a.gif"), "a");
  ReplaceFileContents(out.File("b.gif"), "b");
  std::filesystem::create_directory(out.File("a.gif"));
  out.Write("a.gif/inside", "keep");
  EXPECT_EQ(batch.Flush(), std::vector<std::string>{out.File("a.gif")});
  EXPECT_EQ(ReadFileContents(out.File("a.gif/inside")), "keep");
  EXPECT_EQ(ReadFileContents(out.File("b.gif")), "b");
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"a.gif", "b.gif"}));
  EXPECT_TRUE(batch.Flush().empty());  // reported once
}

TEST(SafeFileTest, AFailedWriteKeepsTheOldFile) {
  // A file-size limit makes the write fail like a full disk, for root as for anyone.
  TempDir dir;
  const std::string path = dir.Write("Defaults.prm", "settings");
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(ReplaceFileContents(path, std::string(64 * 1024, 'x')), EInOutError);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ReadFileContents(path), "settings");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Defaults.prm"});
}

TEST(SafeFileTest, AFailedRenameLeavesNoTemporaryFile) {
  // A folder where the file should be: the new bytes cannot take its place.
  TempDir dir;
  std::filesystem::create_directory(dir.File("Defaults.prm"));
  dir.Write("Defaults.prm/inside", "kept");
  EXPECT_THROW(ReplaceFileContents(dir.File("Defaults.prm"), "new"), EInOutError);
  EXPECT_EQ(ReadFileContents(dir.File("Defaults.prm/inside")), "kept");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Defaults.prm"});
}

}  // namespace
}  // namespace tickwise
