/*
 * The constructor ties the name counter range to the slot and then removes leftovers. Close, which
 * the destructor also runs, removes this copy's files and releases the slot.
 */
#include "core/shell/temp_file_area.h"

#include "core/common/safe_file.h"

namespace tickwise {

TempFileArea::TempFileArea(const std::string& program_dir)
    : slot_(program_dir), names_(program_dir) {
  names_.SetCounterRange(slot_.CounterStart(), slot_.CounterLimit());
  slot_.DeleteUnownedTempFiles();
  DeleteAbandonedPartFiles(program_dir);
}

TempFileArea::~TempFileArea() {
  Close();
}

void TempFileArea::Close() {
  // The flag makes a second Close, or the destructor after an explicit Close, do nothing.
  if (closed_) return;
  closed_ = true;
  slot_.DeleteUnownedTempFiles();
  slot_.Release();
}

}  // namespace tickwise
