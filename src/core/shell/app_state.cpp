#include "core/shell/app_state.h"

#include "core/shell/program_dir.h"

namespace tickwise {
namespace {

std::string PreparedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  EnsureDirectory(dir);
  return dir;
}

}  // namespace

AppState::AppState(std::string program_dir)
    : program_dir_(PreparedFolder(std::move(program_dir))),
      slot_(std::make_unique<InstanceSlot>(program_dir_)),
      temp_names_(program_dir_) {
  temp_names_.SetCounterRange(slot_->CounterStart(), slot_->CounterLimit());
  slot_->DeleteUnownedTempFiles();
}

AppState::~AppState() {
  try {
    Close();
  } catch (...) {
    // Destruction must not throw; leftovers are removed at the next start.
  }
}

void AppState::Close() {
  if (closed_) return;
  closed_ = true;
  slot_->DeleteUnownedTempFiles();
  slot_->Release();
}

}  // namespace tickwise
