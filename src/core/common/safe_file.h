// Writing the program's own files (the settings index, .prm, symbol-list .Lst, .grp,
// Osc_List.osl, images) without a moment in which the old content is lost, and without writing
// anything but a regular file.
//
// Every such file is written through ReplaceFileContents (or ValueWriter::SaveToFile, which calls
// it): the new bytes go to a hidden temporary sibling ".<name>.<pid>.<n>.part", created
// exclusively (never through a symbolic link planted under that name), flushed, and renamed over
// the target. A crash, a full disk or a refused target leaves the old file as it was.
//
// The target: a missing file is created; a regular file is replaced and keeps its permissions; a
// symbolic link is followed and the file it points to is replaced, so the user's link stays a
// link; a folder, a device, a FIFO or a socket is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tickwise {

// While an object of this class lives (in any thread), ReplaceFileContents leaves out the sync of
// the folder after each rename; the folders written into are synced once when the last such
// object ends. For a batch of files into one folder: each file's data is still synced before its
// rename, so a crash leaves every file old or new, never cut; only a rename made since the last
// sync of the folder may be lost.
class BatchedFolderSync {
 public:
  BatchedFolderSync();
  ~BatchedFolderSync();
  BatchedFolderSync(const BatchedFolderSync&) = delete;
  BatchedFolderSync& operator=(const BatchedFolderSync&) = delete;
};
// The folders that wait for their sync (for tests).
std::size_t FoldersAwaitingSync();

// While an object of this class lives, ReplaceFileContents of a file in `folder` (images of a
// batch) does not wait for its own data to reach the disk: the written temporary sibling is
// queued, its writeback started, and every kBatchedFiles files (and at Flush) the queued files are
// synced together (one journal commit serves them all instead of one each) and only then renamed
// over their targets. A crash still leaves every target old or new, never cut; a target appears
// at the latest when Flush returns. Files in other folders are written as usual. One object at a
// time; ReplaceFileContents may be called from any thread.
class BatchedReplacements {
 public:
  static constexpr std::size_t kBatchedFiles = 64;
  explicit BatchedReplacements(const std::string& folder);
  ~BatchedReplacements();  // flushes what is still queued
  BatchedReplacements(const BatchedReplacements&) = delete;
  BatchedReplacements& operator=(const BatchedReplacements&) = delete;
  // Syncs and renames the queued files; returns the paths (as given to ReplaceFileContents) of
  // every file of this object that could not be synced or renamed (its old file left as it was),
  // also those of earlier flushes, each once.
  std::vector<std::string> Flush();
};
// Files written and waiting for their sync and rename (for tests).
std::size_t ReplacementsAwaitingSync();

// Writes `bytes` to `path` as described above; throws EInOutError (and leaves `path` untouched)
// when the target is not a regular file or the data cannot be written.
void ReplaceFileContents(const std::string& path, std::string_view bytes);
void ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);
// The same for binary data (images); false instead of an exception.
bool TryReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
// The whole content of a file; throws EInOutError when it cannot be read.
std::string ReadFileContents(const std::string& path);

// Creates a new, empty file for writing in a folder of ours: never through a symbolic link and
// never over an existing entry (O_CREAT | O_EXCL | O_NOFOLLOW). Returns the open descriptor, or
// -1 with errno set.
int CreateNewFile(const std::string& path);

// The process id of the writer of a temporary sibling name ".<name>.<pid>.<n>.part", or -1 when
// `file_name` is not one.
long PartFileWriter(std::string_view file_name);
// Deletes the temporary siblings in `folder` whose writer is no longer running (a write that was
// killed before its rename). Returns the paths deleted.
std::vector<std::string> DeleteAbandonedPartFiles(const std::string& folder);

}  // namespace tickwise
