/*
 * Maps settings names to file names in the program folder, chooses the file a chart uses, and
 * caches parsed settings files. SettingsFileName keeps a plain name as it is; any other name is
 * sanitised, cut and given a checksum suffix, and the path helpers resolve these names in the
 * folder. ChooseSettingsFile uses an entry's own file only when that file exists, and otherwise
 * falls back to Defaults.prm. SettingsFileCache::Load reuses a parsed list only while the file's
 * stat identity matches before and after the read.
 */
#include "core/settings/settings_files.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/program_dir.h"
#include "core/common/safe_file.h"
#include "core/common/value_stream.h"

namespace tickwise {
namespace {

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence.
std::string CutAtCharacter(const std::string& text, std::size_t limit) {
  std::size_t end = std::min(limit, text.size());
  // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so the cut lands
  // at the start of a character: for "aé" (61 C3 A9) with limit 2, text[2] is A9, so the result is
  // "a".
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

std::string Checksum(const std::string& text) {
  // These are the 32-bit FNV-1a offset basis and prime; unsigned multiplication wraps modulo 2^32,
  // and the result prints as eight zero-padded upper-case hex digits.
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", hash);
  return buf;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload gives false for a missing or unreadable path instead of throwing, and
  // a directory also gives false.
  return std::filesystem::is_regular_file(path, ec);
}

// "~" followed by eight upper-case hexadecimal digits at the end: the form of Checksum.
bool EndsWithChecksum(const std::string& name) {
  if (name.size() < 9 || name[name.size() - 9] != '~') return false;
  for (std::size_t i = name.size() - 8; i < name.size(); ++i) {
    const char c = name[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsKeptAsItStands(const std::string& name) {
  if (name.size() > kMaxSettingsNameBytes) return false;
  for (char c : name)
    if (c == '/' || IsControl(static_cast<unsigned char>(c))) return false;
  // A name that already ends like a checksum is never kept as it stands, so it cannot collide with
  // the generated file name of a different name.
  return !EndsWithChecksum(name);
}

}  // namespace

std::optional<std::string> SettingsFileName(const std::string& name) {
  // These three return nullopt before any mapping.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (IsKeptAsItStands(name)) return name + kSettingsExtension;
  // Every other name ends in "~" and the checksum of the whole name, which no name kept as it
  // stands does: "EUR/USD" and "EUR_USD" never share a file.
  std::string safe = name;
  for (char& c : safe)
    if (c == '/' || IsControl(static_cast<unsigned char>(c))) c = '_';
  // Leaves 9 bytes for "~" and the checksum, so the part before ".prm" stays within 200 bytes: a
  // 300-byte name keeps at most 191 bytes.
  safe = CutAtCharacter(safe, kMaxSettingsNameBytes - 9);
  // The checksum covers the original name, not the sanitised one, so "A/B" and "A\x01B" both
  // sanitise to "A_B" yet get different files.
  return safe + "~" + Checksum(name) + kSettingsExtension;
}

std::optional<std::string> SettingsFilePath(const std::string& program_dir,
                                            const std::string& name) {
  const auto file = SettingsFileName(name);
  if (!file) return std::nullopt;
  return ResolveInFolder(program_dir, *file);
}

std::string DefaultsFilePath(const std::string& program_dir) {
  return ResolveInFolder(program_dir, kDefaultsFileName);
}

std::string SettingsIndexPath(const std::string& program_dir) {
  return ResolveInFolder(program_dir, kSettingsIndexName);
}

SettingsChoice ChooseSettingsFile(const TParamRecList& list, const std::string& program_dir,
                                  SourceType source, const std::string& title,
                                  const std::string& first_name) {
  SettingsChoice choice;
  if (const int entry = FindSettingsEntry(list, source, title, first_name); entry >= 0) {
    const auto own = SettingsFilePath(program_dir, list[static_cast<std::size_t>(entry)].Name);
    // When the found entry's own file is gone, the code falls through to Defaults and entry stays
    // -1.
    if (own && FileExists(*own)) {
      choice.path = *own;
      choice.entry = entry;
      return choice;
    }
  }
  choice.path = DefaultsFilePath(program_dir);
  // This only reports the missing file; path still names Defaults.prm.
  choice.defaults_missing = !FileExists(choice.path);
  return choice;
}

TPlotRecList LoadSettingsFile(const std::string& path, IMessageSink& messages) {
  TPlotRecList list;
  list.LoadFromFile(path, messages);
  return list;
}

std::optional<SettingsFileCache::Identity> SettingsFileCache::IdentityOf(const std::string& path) {
  struct stat st {};
  // A failed stat or a file that is not regular gives no identity, and Load then does not cache
  // the file.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  Identity id;
  id.device = static_cast<unsigned long long>(st.st_dev);
  id.inode = static_cast<unsigned long long>(st.st_ino);
  id.size = static_cast<long long>(st.st_size);
  id.mtime_s = static_cast<long long>(st.st_mtim.tv_sec);
  id.mtime_ns = static_cast<long long>(st.st_mtim.tv_nsec);
  id.ctime_s = static_cast<long long>(st.st_ctim.tv_sec);
  id.ctime_ns = static_cast<long long>(st.st_ctim.tv_nsec);
  return id;
}

const TPlotRecList& SettingsFileCache::Load(const std::string& path, IMessageSink& messages) {
  // A run reads few settings files; a batch over many symbols' own files starts afresh now and
  // then rather than growing without end.
  constexpr std::size_t kMaxFiles = 256;
  const std::optional<Identity> before = IdentityOf(path);
  if (before) {
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.identity == *before) return found->second.list;
  }
  // The stale entry is dropped before reading, so a throwing or changing read leaves no old list
  // to be returned later.
  entries_.erase(path);
  TPlotRecList list = LoadSettingsFile(path, messages);
  // Kept only when the file stood still while it was read.
  const std::optional<Identity> after = IdentityOf(path);
  // A file that changed during the read, or that has no identity, goes into uncached_, which the
  // next such load overwrites; this is why the returned reference lasts only until the next call.
  if (!before || !after || !(*before == *after)) {
    uncached_ = std::move(list);
    return uncached_;
  }
  // The whole cache is cleared at the limit instead of evicting one file at a time.
  if (entries_.size() >= kMaxFiles) entries_.clear();
  Entry& entry = entries_[path];
  entry.identity = *after;
  entry.list = std::move(list);
  return entry.list;
}

void SaveSettingsFile(const TPlotRecList& list, const std::string& path) {
  list.SaveToFile(path);
}

void WriteFactorySettings(const std::string& path) {
  SaveSettingsFile(FactorySettings(), path);
}

}  // namespace tickwise
