#include "core/shell/app_state.h"

#include <filesystem>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/settings/settings_files.h"
#include "core/common/program_dir.h"

namespace tickwise {
namespace {

std::string PreparedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  EnsureDirectory(dir);
  return dir;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

AppState::AppState(std::string program_dir, IMessageSink& messages)
    : program_dir_(PreparedFolder(std::move(program_dir))),
      temp_files_(std::make_unique<TempFileArea>(program_dir_)) {
  const std::string index = SettingsIndexPath(program_dir_);
  if (FileExists(index)) {
    try {
      SettingsList.LoadFromFile(index);
    } catch (const EInOutError& error) {
      // Keep the damaged bytes beside the index: the next close writes the entries read here.
      std::error_code ec;
      std::filesystem::copy_file(index, index + ".damaged",
                                 std::filesystem::copy_options::overwrite_existing, ec);
      messages.ShowMessage(std::string(texts::kSettingsIndexDamaged) + error.what());
      if (SettingsList.IndexOfName(kDefaultsName) < 0) SettingsList.Add({kDefaultsName, ""});
    }
  } else {
    SettingsList.Add({kDefaultsName, ""});
    // A new program folder gets the factory defaults an installation would have shipped.
    const std::string defaults = DefaultsFilePath(program_dir_);
    if (!FileExists(defaults)) {
      try {
        WriteFactorySettings(defaults);
      } catch (const EInOutError& error) {
        messages.ShowMessage(error.what());
      }
    }
  }
}

AppState::~AppState() {
  try {
    Close(false);
  } catch (...) {
    // Destruction must not throw; leftovers are removed at the next start.
  }
}

void AppState::SaveSettingsIndex() const {
  SettingsList.SaveToFile(SettingsIndexPath(program_dir_));
}

void AppState::Close(bool save_index) {
  if (closed_) return;
  closed_ = true;
  std::exception_ptr failure;
  if (save_index) {
    try {
      SaveSettingsIndex();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  temp_files_->Close();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tickwise
