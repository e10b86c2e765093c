#include "core/shell/app_state.h"

#include <filesystem>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/common/value_stream.h"
#include "core/settings/settings_files.h"

namespace tickwise {
namespace {

std::string PreparedFolder(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  EnsureDirectory(dir);
  return dir;
}

// What is at `path`, following links: nothing, a regular file, or something else.
enum class Entry { Missing, RegularFile, Other };
Entry EntryAt(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return Entry::Missing;
  if (status.type() == std::filesystem::file_type::regular) return Entry::RegularFile;
  return Entry::Other;  // a folder, a FIFO, a device, a socket, or a path that cannot be examined
}

}  // namespace

AppState::AppState(std::string program_dir, IMessageSink& messages)
    : program_dir_(PreparedFolder(std::move(program_dir))),
      temp_files_(std::make_unique<TempFileArea>(program_dir_)) {
  const std::string index = SettingsIndexPath(program_dir_);
  if (EntryAt(index) == Entry::Missing) {
    SettingsList.Add({kDefaultsName, ""});
    WriteFactorySettingsIfMissing(messages);
    return;
  }
  if (!LoadSettingsIndex(index, messages) && SettingsList.IndexOfName(kDefaultsName) < 0)
    SettingsList.Add({kDefaultsName, ""});
}

bool AppState::LoadSettingsIndex(const std::string& index, IMessageSink& messages) {
  std::string bytes;
  try {
    std::error_code ec;
    const auto status = std::filesystem::status(index, ec);
    if (ec) throw EInOutError("\"" + index + "\": " + ec.message());
    if (status.type() != std::filesystem::file_type::regular)
      throw EInOutError("\"" + index + "\"" + std::string(texts::kIsNotARegularFile));
    bytes = ReadFileContents(index);
  } catch (const EInOutError& error) {
    // Nothing of the index could be read: it stays on disk as it is, and the close leaves it.
    index_writable_ = false;
    messages.ShowMessage(std::string(texts::kSettingsIndexUnreadable) + error.what());
    return false;
  }
  try {
    ValueReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    SettingsList.ReadFrom(reader);
  } catch (const EInOutError& error) {
    // Keep the damaged bytes beside the index: the next close writes the entries read here.
    try {
      // The copy is a file of ours: a link planted under its name is removed, never followed.
      const std::string copy = index + ".damaged";
      std::error_code ec;
      if (std::filesystem::is_symlink(copy, ec)) std::filesystem::remove(copy, ec);
      ReplaceFileContents(copy, bytes);
    } catch (const EInOutError& copy_error) {
      index_writable_ = false;
      messages.ShowMessage(std::string(texts::kSettingsIndexUnreadable) + error.what() + "\r\n" +
                           copy_error.what());
      return false;
    }
    messages.ShowMessage(std::string(texts::kSettingsIndexDamaged) + error.what());
    return false;
  }
  return true;
}

void AppState::WriteFactorySettingsIfMissing(IMessageSink& messages) {
  // A new program folder gets the factory defaults an installation would have shipped.
  const std::string defaults = DefaultsFilePath(program_dir_);
  switch (EntryAt(defaults)) {
    case Entry::RegularFile:
      return;
    case Entry::Other:
      messages.ShowMessage(std::string(texts::kDefaultsNotARegularFile) + defaults);
      return;
    case Entry::Missing:
      try {
        WriteFactorySettings(defaults);
      } catch (const EInOutError& error) {
        messages.ShowMessage(error.what());
      }
      return;
  }
}

AppState::~AppState() {
  try {
    Close(false);
  } catch (...) {
    // Destruction must not throw; leftovers are removed at the next start.
  }
}

bool AppState::SaveSettingsIndex() const {
  if (!index_writable_) return false;
  SettingsList.SaveToFile(SettingsIndexPath(program_dir_));
  return true;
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
