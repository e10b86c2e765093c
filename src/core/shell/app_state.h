// The application-wide state that chart building reads and the start and close steps that
// concern the program's own files. The main window owns one; the command-line tool makes its own.
#pragma once

#include <memory>
#include <string>

#include "core/data/price_rec.h"
#include "core/data/temp_names.h"
#include "core/shell/instance_slot.h"

namespace tickwise {

class AppState {
 public:
  // Start steps: creates `program_dir` when missing, takes this copy's slot for temporary files
  // and deletes the leftovers of copies that have ended. Throws EInOutError when the folder
  // cannot be created.
  explicit AppState(std::string program_dir);
  // Deletes this copy's temporary files when Close has not run (a copy that ends abnormally).
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Close steps: deletes the temporary data files this copy may delete and gives up its slot.
  // Safe to call twice.
  void Close();

  const std::string& ProgramDir() const { return program_dir_; }
  TempNameService& TempNames() { return temp_names_; }
  int TempCounter() const { return temp_names_.TempCounter(); }
  const InstanceSlot& Slot() const { return *slot_; }

  SourceType Source = SourceType::Ascii;  // source of the next chart
  int DefaultScrollStep = 1;              // copied into a chart when it is activated

 private:
  std::string program_dir_;
  std::unique_ptr<InstanceSlot> slot_;
  TempNameService temp_names_;
  bool closed_ = false;
};

}  // namespace tickwise
