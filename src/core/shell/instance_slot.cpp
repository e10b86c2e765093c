#include "core/shell/instance_slot.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {

std::string LockPath(const std::string& dir, int slot) {
  return JoinPath(dir, ".slot" + std::to_string(slot) + ".lock");
}

std::string MarkerPath(const std::string& dir, long pid) {
  return JoinPath(dir, ".copy" + std::to_string(pid) + ".owner");
}

// Taken: `fd` holds the open, locked lock file. Busy: another copy holds it. Unholdable: nobody
// can hold this lock (a folder, a link or something else that is not a regular file in its
// place, or no locks on this file system). Unknown: this copy cannot open it (no permission, an
// I/O error), so whether another copy holds it cannot be told. Missing: there is no lock file
// (only when not creating).
enum class LockResult { Taken, Busy, Unholdable, Unknown, Missing };

// Opens (creating when asked) and locks the slot's file without waiting and without following a
// link planted in its place. A lock file is removed by its last holder, so a lock taken on a file
// that was removed meanwhile is dropped and the file opened again.
LockResult TryLock(const std::string& dir, int slot, bool create, int& fd) {
  const std::string path = LockPath(dir, slot);
  for (int attempt = 0; attempt < 8; ++attempt) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0),
                0644);
    if (fd < 0) {
      if (!create && errno == ENOENT) return LockResult::Missing;
      return errno == EISDIR || errno == ELOOP || errno == ENXIO ? LockResult::Unholdable
                                                                 : LockResult::Unknown;
    }
    struct stat held {
    }, named{};
    LockResult failure = LockResult::Unholdable;
    if (::fstat(fd, &held) != 0) {
      failure = LockResult::Unknown;
    } else if (S_ISREG(held.st_mode)) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
          return LockResult::Taken;
        failure = LockResult::Missing;  // removed by its holder meanwhile: open it again
      } else if (errno == EWOULDBLOCK) {
        failure = LockResult::Busy;
      } else if (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) {
        failure = LockResult::Unknown;
      }
    }
    ::close(fd);
    fd = -1;
    if (failure != LockResult::Missing) return failure;
    if (!create) return LockResult::Missing;  // nobody holds the slot
  }
  return LockResult::Busy;
}

// Removes the lock file while still holding it, then lets go.
void Unlock(const std::string& dir, int slot, int fd) {
  if (fd < 0) return;
  ::unlink(LockPath(dir, slot).c_str());
  ::close(fd);
}

// Who this process is, as far as another process sharing the folder can check it: the host and
// the process namespace. Two markers with the same identity name processes that kill(pid, 0) can
// see.
std::string OwnIdentity() {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  char ns[128] = {};
  const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
  if (n > 0) ns[n] = '\0';
  return std::string(host) + "\n" + ns + "\n";
}

enum class MarkerState { Missing, Ours, Foreign };

// Reads a marker without following a link; Foreign when it cannot be read or names another host
// or namespace (or is still being written).
MarkerState ReadMarker(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? MarkerState::Missing : MarkerState::Foreign;
  char buf[512];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n <= 0) return MarkerState::Foreign;
  return std::string(buf, static_cast<std::size_t>(n)) == OwnIdentity() ? MarkerState::Ours
                                                                        : MarkerState::Foreign;
}

bool ProcessRuns(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<unsigned long long> HexCounterOf(const std::string& file_name) {
  // "~TEM" + at least four hexadecimal digits + ".TMP", letters in any case.
  if (file_name.size() < 4 + 4 + 4) return std::nullopt;
  if (!EqualsIgnoreCase(file_name.substr(0, 4), "~TEM")) return std::nullopt;
  if (!EqualsIgnoreCase(file_name.substr(file_name.size() - 4), ".TMP")) return std::nullopt;
  const std::string digits = file_name.substr(4, file_name.size() - 8);
  if (digits.size() > 8) return std::nullopt;
  unsigned long long value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

}  // namespace

InstanceSlot::InstanceSlot(std::string program_dir) : program_dir_(std::move(program_dir)) {
  for (int slot = 0; slot < kMaxSlots; ++slot) {
    int fd = -1;
    if (TryLock(program_dir_, slot, true, fd) != LockResult::Taken) continue;
    slot_ = slot;
    lock_fd_ = fd;
    counter_start_ = slot * kSlotRange + kFirstCounter;
    counter_limit_ = (slot + 1) * kSlotRange;
    return;
  }
  std::string why;
  if (!TakeProcessRange(why))
    throw EInOutError(std::string(texts::kNoPrivateTempNames) + "\"" + program_dir_ + "\": " + why);
}

bool InstanceSlot::TakeProcessRange(std::string& why) {
  const long pid = static_cast<long>(::getpid());
  if (pid <= 0 || pid > kMaxProcessId) {
    why = "the process id " + std::to_string(pid) + " is too large";
    return false;
  }
  const std::string marker = MarkerPath(program_dir_, pid);
  // A marker of this very pid, host and namespace was left by a copy that has ended: this
  // process has its pid now.
  if (ReadMarker(marker) == MarkerState::Ours) ::unlink(marker.c_str());
  const int fd = CreateNewFile(marker);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const std::string identity = OwnIdentity();
  const bool written =
      ::write(fd, identity.data(), identity.size()) == static_cast<ssize_t>(identity.size());
  ::close(fd);
  if (!written) {
    ::unlink(marker.c_str());
    why = "cannot write " + marker;
    return false;
  }
  range_pid_ = pid;
  counter_start_ = kProcessRangeBase + static_cast<int>(pid) * kProcessRange;
  counter_limit_ = counter_start_ + kProcessRange;
  return true;
}

InstanceSlot::~InstanceSlot() {
  Release();
}

void InstanceSlot::Release() {
  Unlock(program_dir_, slot_, lock_fd_);
  lock_fd_ = -1;
  if (range_pid_ > 0) ::unlink(MarkerPath(program_dir_, range_pid_).c_str());
  range_pid_ = -1;
}

int InstanceSlot::OwnerOfTempName(const std::string& file_name) {
  const auto value = HexCounterOf(file_name);
  if (!value) return -1;
  const unsigned long long slot = *value / kSlotRange;
  return slot < kMaxSlots ? static_cast<int>(slot) : -1;
}

long InstanceSlot::ProcessOfTempName(const std::string& file_name) {
  const auto value = HexCounterOf(file_name);
  if (!value || *value < static_cast<unsigned long long>(kProcessRangeBase)) return -1;
  const unsigned long long pid = (*value - kProcessRangeBase) / kProcessRange;
  return pid > 0 && pid <= static_cast<unsigned long long>(kMaxProcessId) ? static_cast<long>(pid)
                                                                          : -1;
}

bool InstanceSlot::IsHeldByOther(const std::string& program_dir, int slot) {
  int fd = -1;
  const LockResult result = TryLock(program_dir, slot, false, fd);
  Unlock(program_dir, slot, fd);  // a stale lock file of an ended copy goes
  return result == LockResult::Busy || result == LockResult::Unknown;
}

bool InstanceSlot::IsProcessCopyRunning(const std::string& program_dir, long pid) {
  switch (ReadMarker(MarkerPath(program_dir, pid))) {
    case MarkerState::Missing:
      return false;
    case MarkerState::Ours:
      return ProcessRuns(pid);
    case MarkerState::Foreign:
      break;
  }
  return true;  // another host or namespace: it cannot be told, so it counts as running
}

bool InstanceSlot::OtherCopiesMayRun() const {
  for (int slot = 0; slot < kMaxSlots; ++slot) {
    if (slot == slot_) continue;
    const std::string lock = LockPath(program_dir_, slot);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(lock, ec))) continue;
    if (IsHeldByOther(program_dir_, slot)) return true;
  }
  for (const std::string& name : ListMatching(program_dir_, ".copy*.owner")) {
    const std::string digits = name.substr(5, name.size() - 11);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return true;  // not a marker we made: it cannot be told what it means
    const long pid = std::stol(digits);
    if (pid != range_pid_ && IsProcessCopyRunning(program_dir_, pid)) return true;
  }
  return false;
}

std::vector<std::string> InstanceSlot::DeleteUnownedTempFiles() const {
  std::map<int, std::vector<std::string>> by_slot;
  std::map<long, std::vector<std::string>> by_process;
  std::vector<std::string> unknown;  // the name says nothing of its owner
  std::error_code ec;
  for (std::filesystem::directory_iterator it(program_dir_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!MatchesMask(name, "~*.tmp")) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (const int slot = OwnerOfTempName(name); slot >= 0)
      by_slot[slot].push_back(it->path().string());
    else if (const long pid = ProcessOfTempName(name); pid > 0)
      by_process[pid].push_back(it->path().string());
    else
      unknown.push_back(it->path().string());
  }

  std::vector<std::string> deleted;
  auto remove_all = [&](const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
      std::error_code remove_ec;
      if (std::filesystem::remove(path, remove_ec)) deleted.push_back(path);
    }
  };
  for (const auto& [owner, paths] : by_slot) {
    if (owner == slot_ && lock_fd_ >= 0) {
      remove_all(paths);
      continue;
    }
    // Hold the ended copy's slot while its files go, so that a copy starting right now in that
    // slot cannot have made one of these names in between.
    int fd = -1;
    if (TryLock(program_dir_, owner, true, fd) == LockResult::Taken) {
      remove_all(paths);
      Unlock(program_dir_, owner, fd);
    }
  }
  for (const auto& [pid, paths] : by_process) {
    if (pid == range_pid_) {
      remove_all(paths);
    } else if (!IsProcessCopyRunning(program_dir_, pid)) {
      remove_all(paths);
    }
  }
  // Markers of ended copies whose files are gone.
  for (const std::string& name : ListMatching(program_dir_, ".copy*.owner")) {
    const std::string digits = name.substr(5, name.size() - 11);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const long pid = std::stol(digits);
    const std::string marker = JoinPath(program_dir_, name);
    if (pid != range_pid_ && ReadMarker(marker) == MarkerState::Ours && !ProcessRuns(pid))
      ::unlink(marker.c_str());
  }
  if (!unknown.empty() && !OtherCopiesMayRun()) remove_all(unknown);
  return deleted;
}

}  // namespace tickwise
