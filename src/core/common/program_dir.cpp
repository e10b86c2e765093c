/*
 * Chooses the program's data folder from the environment, creates folders and joins paths with
 * "/".
 */
#include "core/common/program_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/common/errors.h"

namespace tickwise {

std::string DefaultProgramDir() {
  // An empty variable counts as unset and falls through to the next choice.
  if (const char* home = std::getenv("TICKWISE_HOME"); home && *home) return home;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tickwise";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/tickwise";
  return std::filesystem::temp_directory_path().string() + "/tickwise";
}

void EnsureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // An existing path gives no error, so is_directory also refuses a plain file of that name.
  if (ec || !std::filesystem::is_directory(path))
    throw EInOutError("Cannot create the folder \"" + path + "\"");
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // "data" or "data/" with "x" both give "data/x"; an empty dir gives just "x".
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace tickwise
