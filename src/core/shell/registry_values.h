// The values the program keeps between runs (window position and width, the last folders, the
// last source type): read once at start, written once at close. The desktop program keeps them
// in an INI file; tests keep them in memory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/price_rec.h"

namespace tickwise {

inline constexpr const char* kWinDimsGroup = "WinDims";
inline constexpr const char* kDirsGroup = "Dirs";

// A store of named string values in groups.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual std::optional<std::string> Read(std::string_view group, std::string_view name) const = 0;
  virtual void Write(std::string_view group, std::string_view name, const std::string& value) = 0;
  // Makes what was written last; false when that failed.
  virtual bool Flush() { return true; }
  // Where the values are kept, for messages.
  virtual std::string Where() const { return {}; }
};

class MemorySettingsStore final : public ISettingsStore {
 public:
  std::optional<std::string> Read(std::string_view group, std::string_view name) const override;
  void Write(std::string_view group, std::string_view name, const std::string& value) override;
  std::map<std::string, std::string> values;  // "group/name" -> value
};

struct RegistryValues {
  int Left = 0;
  int Top = 5;
  int Width = 800;  // 0 spans the main window across the work area
  std::string AsciiDataDir;
  std::string EquisDataDir;  // MetaStock
  std::string Tc2000DataDir;
  std::string CsiDataDir;
  SourceType Source = SourceType::Ascii;
  std::string ImageDir;
  std::string GroupDir;
};

// Reads every value; a missing, empty or unreadable value takes its default (0, 5, 800; the
// folders empty, to be filled at start; source ASCII). A source number outside 0..4 is ASCII.
RegistryValues ReadRegistryValues(const ISettingsStore& store);
// Writes every value; the source type as a decimal string.
void WriteRegistryValues(ISettingsStore& store, const RegistryValues& values);

// The data folder of a file source (ASCII, MetaStock, TC2000 v3, CSI), or nullptr for the server.
std::string* DataDirOf(RegistryValues& values, SourceType source);
const std::string* DataDirOf(const RegistryValues& values, SourceType source);

// Start steps for the folders: a group folder that does not exist becomes the folder "Groups" of
// the program folder (created, spelled as it is on disk), and every data folder and the image
// folder that is still empty becomes the program folder. Returns false when "Groups" could not
// be created (the group folder then still names it).
bool SettleFolders(RegistryValues& values, const std::string& program_dir);

}  // namespace tickwise
