// Temporary data files of copies of the program that share one program folder.
//
// Every running copy owns a range of the temporary-name counter, so its data files "~TEM" + hex
// counter + ".TMP" carry their owner in their name, and it deletes only its own files and those
// of owners that are no longer running, never the files of a copy that still runs.
//
// A lock slot: an exclusive lock on the file ".slot<N>.lock" in the program folder (opened
// without following a link), kept for the copy's whole run and released by the system when the
// process ends, however it ends. The holder removes the file when it lets go; a copy that finds
// its lock on a removed file opens the file again. Slot N owns the counter range [N * 0x10000,
// (N + 1) * 0x10000); slot 0 starts at 75 as a lone copy always did. A slot whose lock file cannot
// be opened or locked (no permission, a folder or link in its place) is never used.
//
// A process range: a copy that can take no lock slot (a file system without locks, every lock
// path unusable) owns the 256 counter values from 0x40000000 + pid * 0x100 instead, after
// creating the marker ".copy<pid>.owner" exclusively; the marker names the host and the process
// namespace, so another copy can tell whether that process still runs. When neither can be had,
// the copy refuses to start with a message: it never shares another copy's names.
#pragma once

#include <string>
#include <vector>

namespace tickwise {

class InstanceSlot {
 public:
  static constexpr int kMaxSlots = 64;
  static constexpr int kSlotRange = 0x10000;
  static constexpr int kFirstCounter = 75;
  static constexpr int kProcessRangeBase = 0x40000000;
  static constexpr int kProcessRange = 0x100;
  // The range of the largest process id must end within an int.
  static constexpr long kMaxProcessId = (0x7FFFFFFF - kProcessRangeBase) / kProcessRange - 1;

  // Takes the lowest free lock slot of `program_dir`, else a process range; throws EInOutError
  // (texts::kNoPrivateTempNames) when neither can be taken.
  explicit InstanceSlot(std::string program_dir);
  ~InstanceSlot();
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  // The lock slot, or -1 for a copy that owns a process range.
  int Slot() const { return slot_; }
  bool HasLockSlot() const { return slot_ >= 0; }
  // The counter this copy starts from and the first value it may not reach.
  int CounterStart() const { return counter_start_; }
  int CounterLimit() const { return counter_limit_; }

  // Deletes every "~*.tmp" file of the program folder that no other running copy owns: this
  // copy's own files and the leftovers of copies that have ended. A file whose name says nothing
  // of its owner is deleted only while no other copy runs. Returns the paths deleted.
  std::vector<std::string> DeleteUnownedTempFiles() const;

  // Gives the slot or range up (a closed copy owns no files any more); the numbers stay readable.
  void Release();

  // The owner slot of a data file name ("~TEM004C.TMP" -> 0), or -1 when no slot owns it.
  static int OwnerOfTempName(const std::string& file_name);
  // The process whose range holds a data file name, or -1 when no process range holds it.
  static long ProcessOfTempName(const std::string& file_name);
  // True when another running copy holds `slot` of `program_dir`, or when that cannot be told (a
  // lock file this copy may not open).
  static bool IsHeldByOther(const std::string& program_dir, int slot);
  // True when the copy that owns the process range of `pid` may still be running.
  static bool IsProcessCopyRunning(const std::string& program_dir, long pid);

 private:
  bool TakeProcessRange(std::string& why);
  bool OtherCopiesMayRun() const;

  std::string program_dir_;
  int slot_ = -1;
  int lock_fd_ = -1;
  long range_pid_ = -1;  // the process range owned, or -1
  int counter_start_ = 0;
  int counter_limit_ = 0;
};

}  // namespace tickwise
