// The application-wide state that chart building reads and the start and close steps that
// concern the program's own files. The main window owns one; the command-line tool makes its own.
#pragma once

#include <memory>
#include <string>

#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/data/temp_names.h"
#include "core/settings/param_rec.h"
#include "core/settings/settings_files.h"
#include "core/shell/temp_file_area.h"

namespace tickwise {

class AppState {
 public:
  // Start steps: creates `program_dir` when missing; loads "PrmsList.Lst" into SettingsList, or
  // starts with the single entry "Defaults" when there is none, and then (a new program folder)
  // writes the factory "Defaults.prm" unless one exists (one that is not a regular file is
  // reported and left); takes this copy's slot for temporary files and deletes the leftovers of
  // copies that have ended. A damaged index is reported through `messages`, kept as
  // "PrmsList.Lst.damaged" and its readable entries are used. An index that cannot be read at all
  // (no permission, a folder, an I/O error), or whose damaged copy cannot be made, is reported and
  // left as it is: this run starts with "Defaults" and never writes the index. Throws
  // EInOutError when the folder cannot be created.
  AppState(std::string program_dir, IMessageSink& messages);
  // Deletes this copy's temporary files when Close has not run (a copy that ends abnormally).
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Close steps: saves SettingsList to "PrmsList.Lst" (when `save_index` and the index may be
  // written), deletes the temporary
  // data files this copy may delete and gives up its slot. Throws EInOutError when the index
  // cannot be written (the temporary files are deleted all the same). Safe to call twice.
  void Close(bool save_index = true);
  // Writes SettingsList to "PrmsList.Lst"; false (nothing written) when the index on disk could
  // not be read at start and must be kept. Throws EInOutError when the write fails.
  bool SaveSettingsIndex() const;
  bool IndexWritable() const { return index_writable_; }

  const std::string& ProgramDir() const { return program_dir_; }
  TempNameService& TempNames() { return temp_files_->Names(); }
  int TempCounter() const { return temp_files_->Names().TempCounter(); }
  const InstanceSlot& Slot() const { return temp_files_->Slot(); }

  TParamRecList SettingsList;             // the settings index
  SettingsFileCache SettingsFiles;        // the settings files read for charts, parsed
  SourceType Source = SourceType::Ascii;  // source of the next chart
  int DefaultScrollStep = 1;              // copied into a chart when it is activated

 private:
  // False when the index could not be read whole (reported through `messages`).
  bool LoadSettingsIndex(const std::string& index, IMessageSink& messages);
  void WriteFactorySettingsIfMissing(IMessageSink& messages);

  std::string program_dir_;
  std::unique_ptr<TempFileArea> temp_files_;
  bool closed_ = false;
  bool index_writable_ = true;
};

}  // namespace tickwise
