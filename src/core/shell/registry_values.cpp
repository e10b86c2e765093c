/*
 * Reads and writes the kept values through an ISettingsStore, where every entry is text keyed by
 * group and name. A missing, empty or malformed entry leaves the struct's default in place.
 * MemorySettingsStore keeps the entries in a map under "group/name" keys. SettleFolders runs after
 * reading at start: it replaces a group folder that is not a directory and fills the empty data
 * and image folders with the program folder.
 */
#include "core/shell/registry_values.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/program_dir.h"

namespace tickwise {
namespace {

// For example, ("Dirs", "GroupDir") becomes "Dirs/GroupDir".
std::string Key(std::string_view group, std::string_view name) {
  std::string key(group);
  key += '/';
  key += name;
  return key;
}

std::optional<std::string> ReadText(const ISettingsStore& store, const char* group,
                                    const char* name) {
  auto value = store.Read(group, name);
  // Treating "" as absent lets every caller fall back to its default.
  if (value && value->empty()) return std::nullopt;  // an empty string counts as missing
  return value;
}

std::optional<int> ReadWhole(const ISettingsStore& store, const char* group, const char* name) {
  const auto text = ReadText(store, group, name);
  if (!text) return std::nullopt;
  // Only spaces are trimmed, so a tab or any other character around the digits makes the parse
  // fail.
  std::string_view digits = *text;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole trimmed text must be digits. " 120 " gives 120, while "12px" stops before 'p' and is
  // rejected. A number beyond int range sets ec and is also rejected.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  // The error_code overload gives false for a bad path instead of throwing.
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::optional<std::string> MemorySettingsStore::Read(std::string_view group,
                                                     std::string_view name) const {
  const auto it = values.find(Key(group, name));
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::Write(std::string_view group, std::string_view name,
                                const std::string& value) {
  values[Key(group, name)] = value;
}

RegistryValues ReadRegistryValues(const ISettingsStore& store) {
  RegistryValues v;
  v.Left = ReadWhole(store, kWinDimsGroup, "Left").value_or(v.Left);
  v.Top = ReadWhole(store, kWinDimsGroup, "Top").value_or(v.Top);
  v.Width = ReadWhole(store, kWinDimsGroup, "Width").value_or(v.Width);
  // A negative width becomes 800. A width of 0 is kept because it means "span the work area".
  if (v.Width < 0) v.Width = 800;
  v.AsciiDataDir = ReadText(store, kDirsGroup, "AsciiDataDir").value_or("");
  v.Tc2000DataDir = ReadText(store, kDirsGroup, "Tc2000DataDir").value_or("");
  v.CsiDataDir = ReadText(store, kDirsGroup, "CsiDataDir").value_or("");
  v.EquisDataDir = ReadText(store, kDirsGroup, "EquisDataDir").value_or("");
  const int source = ReadWhole(store, kDirsGroup, "SourceFileType").value_or(0);
  // An out-of-range number, such as 7 or -1, becomes ASCII.
  v.Source = source >= 0 && source <= 4 ? static_cast<SourceType>(source) : SourceType::Ascii;
  v.ImageDir = ReadText(store, kDirsGroup, "ImageDir").value_or("");
  v.GroupDir = ReadText(store, kDirsGroup, "GroupDir").value_or("");
  return v;
}

void WriteRegistryValues(ISettingsStore& store, const RegistryValues& v) {
  // std::to_string writes plain decimals that ReadWhole parses back unchanged.
  store.Write(kWinDimsGroup, "Left", std::to_string(v.Left));
  store.Write(kWinDimsGroup, "Top", std::to_string(v.Top));
  store.Write(kWinDimsGroup, "Width", std::to_string(v.Width));
  store.Write(kDirsGroup, "AsciiDataDir", v.AsciiDataDir);
  store.Write(kDirsGroup, "Tc2000DataDir", v.Tc2000DataDir);
  store.Write(kDirsGroup, "CsiDataDir", v.CsiDataDir);
  store.Write(kDirsGroup, "EquisDataDir", v.EquisDataDir);
  store.Write(kDirsGroup, "SourceFileType", std::to_string(static_cast<int>(v.Source)));
  store.Write(kDirsGroup, "ImageDir", v.ImageDir);
  store.Write(kDirsGroup, "GroupDir", v.GroupDir);
}

// Every source outside the four file types gives nullptr, so callers must check before writing
// through the result.
std::string* DataDirOf(RegistryValues& values, SourceType source) {
  switch (source) {
    case SourceType::Ascii:
      return &values.AsciiDataDir;
    case SourceType::MetaStock:
      return &values.EquisDataDir;
    case SourceType::Tc2000v3:
      return &values.Tc2000DataDir;
    case SourceType::Csi:
      return &values.CsiDataDir;
    default:
      return nullptr;
  }
}

const std::string* DataDirOf(const RegistryValues& values, SourceType source) {
  // This reuses the non-const switch. The returned pointer is const, so nothing is changed through
  // it.
  return DataDirOf(const_cast<RegistryValues&>(values), source);
}

bool SettleFolders(RegistryValues& values, const std::string& program_dir) {
  bool ok = true;
  if (!IsFolder(values.GroupDir)) {
    // An existing "groups" folder of another spelling is the same folder; a new one is "Groups".
    values.GroupDir = FindInFolder(program_dir, "Groups").value_or(JoinPath(program_dir, "Groups"));
    try {
      // On failure GroupDir still names the folder that could not be created, and only the return
      // value reports it.
      EnsureDirectory(values.GroupDir);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  // Only empty entries are filled. A non-empty path is kept even when it does not exist.
  for (std::string* dir : {&values.AsciiDataDir, &values.EquisDataDir, &values.Tc2000DataDir,
                           &values.CsiDataDir, &values.ImageDir})
    if (dir->empty()) *dir = program_dir;
  return ok;
}

}  // namespace tickwise
