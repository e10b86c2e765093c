// The temporary data files of one running copy of the program: its slot among the copies that
// share the program folder, and the names it makes. Made at start (removing what ended copies
// left behind: their data files and the ".part" files of writes killed before their rename) and
// closed at the end (removing this copy's files). The application state holds
// one; command-line tools that only read data hold one of their own.
#pragma once

#include <memory>
#include <string>

#include "core/data/temp_names.h"
#include "core/shell/instance_slot.h"

namespace tickwise {

class TempFileArea {
 public:
  // `program_dir` must exist. Throws EInOutError when this copy can take neither a slot nor a
  // range of names of its own.
  explicit TempFileArea(const std::string& program_dir);
  ~TempFileArea();  // closes
  TempFileArea(const TempFileArea&) = delete;
  TempFileArea& operator=(const TempFileArea&) = delete;

  // Deletes the temporary files this copy may delete and gives up the slot; safe to call twice.
  void Close();

  TempNameService& Names() { return names_; }
  const TempNameService& Names() const { return names_; }
  const InstanceSlot& Slot() const { return slot_; }

 private:
  InstanceSlot slot_;
  TempNameService names_;
  bool closed_ = false;
};

}  // namespace tickwise
