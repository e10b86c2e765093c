// Temporary data files of copies of the program that share one program folder.
//
// Every running copy holds one numbered slot: an exclusive lock on the file ".slot<N>.lock" in the
// program folder, kept for the copy's whole run and released by the system when the process ends,
// however it ends. The holder removes the file when it lets go; a copy that finds its lock on a
// removed file opens the file again. Slot N owns the counter range [N * 0x10000, (N + 1) *
// 0x10000), so its data files "~TEM" + hex counter + ".TMP" carry their owner in their name; slot 0
// starts at 75 as a lone copy always did. A copy deletes its own files and those of slots that
// nobody holds, never the files of a copy that is still running.
#pragma once

#include <string>
#include <vector>

namespace tickwise {

class InstanceSlot {
 public:
  static constexpr int kMaxSlots = 64;
  static constexpr int kSlotRange = 0x10000;
  static constexpr int kFirstCounter = 75;

  // Takes the lowest free slot of `program_dir`; throws EInOutError when none can be taken.
  explicit InstanceSlot(std::string program_dir);
  ~InstanceSlot();
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  int Slot() const { return slot_; }
  // The counter this copy starts from and the first value it may not reach.
  int CounterStart() const { return slot_ * kSlotRange + kFirstCounter; }
  int CounterLimit() const { return (slot_ + 1) * kSlotRange; }

  // Deletes every "~*.tmp" file of the program folder that no other running copy owns: this
  // copy's own files and the leftovers of copies that have ended. A file whose name says nothing
  // of its owner is deleted only while no other copy runs. Returns the paths deleted.
  std::vector<std::string> DeleteUnownedTempFiles() const;

  // Gives the slot up (a closed copy owns no files any more); the slot number stays readable.
  void Release();

  // The owner slot of a data file name ("~TEM004C.TMP" -> 0), or -1 when the name has no owner.
  static int OwnerOfTempName(const std::string& file_name);
  // True when another running copy holds `slot` of `program_dir`.
  static bool IsHeldByOther(const std::string& program_dir, int slot);

 private:
  std::string program_dir_;
  int slot_ = -1;
  int lock_fd_ = -1;
};

}  // namespace tickwise
