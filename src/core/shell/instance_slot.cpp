#include "core/shell/instance_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/program_dir.h"

namespace tickwise {
namespace {

std::string LockPath(const std::string& dir, int slot) {
  return JoinPath(dir, ".slot" + std::to_string(slot) + ".lock");
}

enum class LockResult { Taken, Busy, Unsupported };

// Opens (creating when asked) and locks the slot's file without waiting. On success `fd` holds
// the open, locked file. A lock file is removed by its last holder, so a lock taken on a file
// that was removed meanwhile is dropped and the file opened again.
LockResult TryLock(const std::string& dir, int slot, bool create, int& fd) {
  const std::string path = LockPath(dir, slot);
  for (int attempt = 0; attempt < 8; ++attempt) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd < 0) return create ? LockResult::Unsupported : LockResult::Taken;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      fd = -1;
      return error == EWOULDBLOCK ? LockResult::Busy : LockResult::Unsupported;
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return LockResult::Taken;
    ::close(fd);
    fd = -1;
    if (!create) return LockResult::Taken;  // nobody holds the slot
  }
  return LockResult::Busy;
}

// Removes the lock file while still holding it, then lets go.
void Unlock(const std::string& dir, int slot, int fd) {
  if (fd < 0) return;
  ::unlink(LockPath(dir, slot).c_str());
  ::close(fd);
}

}  // namespace

InstanceSlot::InstanceSlot(std::string program_dir) : program_dir_(std::move(program_dir)) {
  for (int slot = 0; slot < kMaxSlots; ++slot) {
    int fd = -1;
    const LockResult result = TryLock(program_dir_, slot, true, fd);
    if (result == LockResult::Busy) continue;
    if (result == LockResult::Unsupported) {
      // A folder without file locks: run as a lone copy would, in slot 0.
      slot_ = 0;
      return;
    }
    slot_ = slot;
    lock_fd_ = fd;
    return;
  }
  throw EInOutError("Too many running copies of the program use the folder \"" + program_dir_ +
                    "\"");
}

InstanceSlot::~InstanceSlot() {
  Release();
}

void InstanceSlot::Release() {
  Unlock(program_dir_, slot_, lock_fd_);
  lock_fd_ = -1;
}

int InstanceSlot::OwnerOfTempName(const std::string& file_name) {
  // "~TEM" + at least four hexadecimal digits + ".TMP", letters in any case.
  if (file_name.size() < 4 + 4 + 4) return -1;
  if (!EqualsIgnoreCase(file_name.substr(0, 4), "~TEM")) return -1;
  if (!EqualsIgnoreCase(file_name.substr(file_name.size() - 4), ".TMP")) return -1;
  const std::string digits = file_name.substr(4, file_name.size() - 8);
  if (digits.size() > 8) return -1;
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
      return -1;
    value = value * 16 + static_cast<unsigned>(d);
  }
  const unsigned long long slot = value / kSlotRange;
  return slot < kMaxSlots ? static_cast<int>(slot) : -1;
}

bool InstanceSlot::IsHeldByOther(const std::string& program_dir, int slot) {
  int fd = -1;
  const LockResult result = TryLock(program_dir, slot, false, fd);
  Unlock(program_dir, slot, fd);  // a stale lock file of an ended copy goes
  return result == LockResult::Busy;
}

std::vector<std::string> InstanceSlot::DeleteUnownedTempFiles() const {
  std::map<int, std::vector<std::string>> by_owner;  // owner -1: the name says nothing
  std::error_code ec;
  for (std::filesystem::directory_iterator it(program_dir_, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!MatchesMask(name, "~*.tmp")) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    by_owner[OwnerOfTempName(name)].push_back(it->path().string());
  }

  std::vector<std::string> deleted;
  auto remove_all = [&](const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
      std::error_code remove_ec;
      if (std::filesystem::remove(path, remove_ec)) deleted.push_back(path);
    }
  };
  for (const auto& [owner, paths] : by_owner) {
    if (owner < 0) continue;
    if (owner == slot_) {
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
  if (auto unknown = by_owner.find(-1); unknown != by_owner.end()) {
    bool others_running = false;
    for (int slot = 0; slot < kMaxSlots && !others_running; ++slot)
      others_running = slot != slot_ && IsHeldByOther(program_dir_, slot);
    if (!others_running) remove_all(unknown->second);
  }
  return deleted;
}

}  // namespace tickwise
