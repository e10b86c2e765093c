#include "core/common/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {

constexpr int kMaxLinkHops = 40;
// Room left in a file name for the ".", the process id, the sequence number and ".part".
constexpr std::size_t kMaxPartNameStem = 200;
constexpr std::string_view kPartSuffix = ".part";

[[noreturn]] void ThrowCannotWrite(const std::string& path, std::string_view reason) {
  throw EInOutError(std::string(texts::kCannotWriteFile) + path + "\": " + std::string(reason));
}

// The file that replacing `path` really replaces: `path` itself, or the end of the chain of
// symbolic links starting there. Refuses what is not a regular file. `mode` receives the
// permissions of an existing target (0 for a new one).
std::string WriteTarget(const std::string& path, mode_t& mode) {
  std::filesystem::path target(path);
  mode = 0;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return target.string();  // a new file
      ThrowCannotWrite(path, std::strerror(errno));
    }
    if (S_ISREG(st.st_mode)) {
      mode = st.st_mode & 07777;
      return target.string();
    }
    if (!S_ISLNK(st.st_mode)) ThrowCannotWrite(path, texts::kNotARegularFileReason);
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) ThrowCannotWrite(path, ec.message());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  ThrowCannotWrite(path, texts::kTooManyLinksReason);
}

std::string PartName(const std::filesystem::path& target, unsigned sequence) {
  std::string stem = target.filename().string();
  if (stem.size() > kMaxPartNameStem) stem.resize(kMaxPartNameStem);
  std::string name = "." + stem + "." + std::to_string(::getpid()) + "." +
                     std::to_string(sequence) + std::string(kPartSuffix);
  return (target.parent_path() / name).string();
}

// Creates the temporary sibling of `target`: hidden, unique per process and per call, made
// exclusively so that neither another copy's file nor a planted link is ever opened.
int CreatePartFile(const std::string& target, std::string& part) {
  static std::atomic<unsigned> sequence{0};
  for (int attempt = 0; attempt < 1 << 16; ++attempt) {
    part = PartName(target, sequence++);
    const int fd = CreateNewFile(part);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolderNow(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The folders written into while a BatchedFolderSync lives; synced when the last one ends.
struct BatchedFolders {
  std::mutex mutex;
  int batches = 0;
  std::set<std::string> folders;
};

BatchedFolders& Batched() {
  static BatchedFolders batched;
  return batched;
}

void SyncFolder(const std::filesystem::path& folder) {
  std::string name = folder.empty() ? std::string(".") : folder.string();
  {
    BatchedFolders& batched = Batched();
    std::lock_guard lock(batched.mutex);
    if (batched.batches > 0) {
      batched.folders.insert(std::move(name));
      return;
    }
  }
  SyncFolderNow(name);
}

// A folder's name as compared by BatchedReplacements ("out/" and "out" are one folder).
std::filesystem::path FolderKey(const std::filesystem::path& folder) {
  std::filesystem::path key =
      folder.empty() ? std::filesystem::path(".") : folder.lexically_normal();
  if (!key.has_filename() && key.has_relative_path()) key = key.parent_path();
  return key;
}

// The queue of a BatchedReplacements object.
struct PendingReplacement {
  int fd = -1;         // open and locked until renamed
  std::string part;    // the temporary sibling
  std::string target;  // what it replaces
  std::string path;    // as the caller named it
};

struct BatchedReplacementQueue {
  std::mutex mutex;
  std::condition_variable idle;  // no group is being synced
  int syncing = 0;               // groups taken out of the queue and not yet renamed
  bool active = false;
  std::filesystem::path folder;
  std::vector<PendingReplacement> pending;
  std::vector<std::string> failed;
};

BatchedReplacementQueue& Replacements() {
  static BatchedReplacementQueue queue;
  return queue;
}

// Syncs every file of a group (their writeback was started when queued, so the first sync's
// journal commit holds them all) and renames each over its target; `failed` receives the paths of
// those that could not be. Runs without the queue's lock, so the other workers go on queueing.
void SyncAndRename(std::vector<PendingReplacement>& group, std::vector<std::string>& failed) {
  std::set<std::string> folders;
  for (PendingReplacement& file : group) {
    bool ok = ::fdatasync(file.fd) == 0;
    ok = ok && std::rename(file.part.c_str(), file.target.c_str()) == 0;
    if (!ok) {
      ::unlink(file.part.c_str());
      failed.push_back(file.path);
    } else {
      folders.insert(std::filesystem::path(file.target).parent_path().string());
    }
    ::close(file.fd);
  }
  group.clear();
  for (const std::string& folder : folders) SyncFolder(folder);
}

// Waits for the groups other threads are syncing, then syncs and renames what is queued.
void FlushReplacements(BatchedReplacementQueue& queue, std::unique_lock<std::mutex>& lock) {
  queue.idle.wait(lock, [&] { return queue.syncing == 0; });
  SyncAndRename(queue.pending, queue.failed);
}

// True when `target` was queued to be synced and renamed later (the caller's part is done).
bool QueueReplacement(int fd, const std::string& part, const std::string& target,
                      const std::string& path) {
  BatchedReplacementQueue& queue = Replacements();
  std::vector<PendingReplacement> group;
  {
    std::lock_guard lock(queue.mutex);
    if (!queue.active || FolderKey(std::filesystem::path(target).parent_path()) != queue.folder)
      return false;
    // Start the writeback now, so that the data is on its way while the batch goes on.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    queue.pending.push_back({fd, part, target, path});
    if (queue.pending.size() < BatchedReplacements::kBatchedFiles) return true;
    group.swap(queue.pending);
    ++queue.syncing;
  }
  std::vector<std::string> failed;
  SyncAndRename(group, failed);
  std::lock_guard lock(queue.mutex);
  queue.failed.insert(queue.failed.end(), failed.begin(), failed.end());
  if (--queue.syncing == 0) queue.idle.notify_all();
  return true;
}

bool IsDigits(std::string_view text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ProcessIsRunning(long pid) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

BatchedFolderSync::BatchedFolderSync() {
  BatchedFolders& batched = Batched();
  std::lock_guard lock(batched.mutex);
  ++batched.batches;
}

BatchedFolderSync::~BatchedFolderSync() {
  std::set<std::string> folders;
  {
    BatchedFolders& batched = Batched();
    std::lock_guard lock(batched.mutex);
    if (--batched.batches > 0) return;
    folders.swap(batched.folders);
  }
  for (const std::string& folder : folders) SyncFolderNow(folder);
}

std::size_t FoldersAwaitingSync() {
  BatchedFolders& batched = Batched();
  std::lock_guard lock(batched.mutex);
  return batched.folders.size();
}

BatchedReplacements::BatchedReplacements(const std::string& folder) {
  BatchedReplacementQueue& queue = Replacements();
  std::lock_guard lock(queue.mutex);
  queue.active = true;
  queue.folder = FolderKey(folder);
  queue.failed.clear();
}

BatchedReplacements::~BatchedReplacements() {
  BatchedReplacementQueue& queue = Replacements();
  std::unique_lock lock(queue.mutex);
  FlushReplacements(queue, lock);
  queue.active = false;
  queue.failed.clear();
}

std::vector<std::string> BatchedReplacements::Flush() {
  BatchedReplacementQueue& queue = Replacements();
  std::unique_lock lock(queue.mutex);
  FlushReplacements(queue, lock);
  std::vector<std::string> failed;
  failed.swap(queue.failed);
  return failed;
}

std::size_t ReplacementsAwaitingSync() {
  BatchedReplacementQueue& queue = Replacements();
  std::lock_guard lock(queue.mutex);
  return queue.pending.size();
}

int CreateNewFile(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  mode_t mode = 0;
  const std::string target = WriteTarget(path, mode);
  std::string part;
  const int fd = CreatePartFile(target, part);
  if (fd < 0) ThrowCannotWrite(path, std::strerror(errno));
  // Held until the rename is done: the start-up clean-up leaves a locked part file alone.
  ::flock(fd, LOCK_EX | LOCK_NB);
  int error = 0;
  if (mode != 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0) WriteAll(fd, bytes, error);
  if (error == 0 && QueueReplacement(fd, part, target, path)) return;  // synced with its batch
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error == 0 && std::rename(part.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(part.c_str());
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ThrowCannotWrite(path, std::strerror(error));
  SyncFolder(std::filesystem::path(target).parent_path());
}

void ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
  ReplaceFileContents(path,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ReadFileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot open the file \"" + path + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EInOutError("Cannot read the file \"" + path + "\"");
  return bytes;
}

bool TryReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  try {
    ReplaceFileContents(path, bytes);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

long PartFileWriter(std::string_view name) {
  if (name.size() < 1 + kPartSuffix.size() || name.front() != '.' || !name.ends_with(kPartSuffix))
    return -1;
  name.remove_suffix(kPartSuffix.size());
  const std::size_t seq_dot = name.rfind('.');
  if (seq_dot == std::string_view::npos || !IsDigits(name.substr(seq_dot + 1))) return -1;
  name = name.substr(0, seq_dot);
  const std::size_t pid_dot = name.rfind('.');
  if (pid_dot == std::string_view::npos || pid_dot == 0) return -1;
  const std::string_view pid = name.substr(pid_dot + 1);
  if (!IsDigits(pid)) return -1;
  return std::stol(std::string(pid));
}

std::vector<std::string> DeleteAbandonedPartFiles(const std::string& folder) {
  std::vector<std::string> deleted;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string path = it->path().string();
    const long writer = PartFileWriter(it->path().filename().string());
    if (writer < 0 || ProcessIsRunning(writer)) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // a link or anything else that is not a file of ours
    struct stat held {
    }, named{};
    // A lock that cannot be taken belongs to a writer this process cannot see (another pid
    // namespace): leave its file.
    const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    const bool ours = unlocked && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                      ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                      held.st_ino == named.st_ino;
    if (ours && ::unlink(path.c_str()) == 0) deleted.push_back(path);
    ::close(fd);
  }
  return deleted;
}

}  // namespace tickwise
