// The settings files of the program folder: a symbol's own "<name>.prm", the shared
// "Defaults.prm" and the settings index "PrmsList.Lst". A settings file is a TPlotRecList of 31
// records, position = kind, record 0 the price plot's settings.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/indicators/plot_rec_list.h"
#include "core/settings/param_rec.h"

namespace tickwise {

inline constexpr const char* kSettingsIndexName = "PrmsList.Lst";
inline constexpr const char* kDefaultsFileName = "Defaults.prm";
inline constexpr const char* kSettingsExtension = ".prm";
// Longest settings name used as it stands in a file name (bytes, before ".prm").
inline constexpr std::size_t kMaxSettingsNameBytes = 200;

// The single file name a settings name stands for. A name that a file name can hold as it stands
// (no "/", no NUL or control character, at most kMaxSettingsNameBytes bytes, not ending like the
// checksum below) is used as it stands: "IBM" -> "IBM.prm". Any other name becomes a name of its
// own: "/" and control characters turn into "_", a long name is cut at a character boundary, and
// "~" + eight hexadecimal digits of a checksum of the whole name are appended ("EUR/USD" ->
// "EUR_USD~1A2B3C4D.prm"), so that distinct names never share a file. "", "." and ".." name no
// file (nullopt). The index keeps the name itself.
std::optional<std::string> SettingsFileName(const std::string& name);

// Path of `name`'s settings file in `program_dir` (the spelling on disk when one exists whatever
// its case), or nullopt for a name that names no file.
std::optional<std::string> SettingsFilePath(const std::string& program_dir,
                                            const std::string& name);
// Path of "Defaults.prm" in `program_dir`, with its spelling on disk.
std::string DefaultsFilePath(const std::string& program_dir);
// Path of "PrmsList.Lst" in `program_dir`, with its spelling on disk.
std::string SettingsIndexPath(const std::string& program_dir);

// Which settings file a new chart uses: the file of the entry found by FindSettingsEntry when it
// exists, else Defaults.prm. `defaults_missing` is set when that file does not exist either.
struct SettingsChoice {
  std::string path;
  int entry = -1;  // index of the entry whose own file is used, -1 for Defaults.prm
  bool defaults_missing = false;
};
SettingsChoice ChooseSettingsFile(const TParamRecList& list, const std::string& program_dir,
                                  SourceType source, const std::string& title,
                                  const std::string& first_name);

// Loads a settings file (see TPlotRecList::LoadFromFile for its errors).
TPlotRecList LoadSettingsFile(const std::string& path, IMessageSink& messages);
// The settings files a run has read, parsed: a chart opened after another takes the list read
// for it while the file is the same one, unchanged (device, inode, size, modification and change
// times to the nanosecond); a file that differs in any of them, or was replaced, is read again,
// so a file saved by the settings editor counts for the next chart. A file that cannot be read
// whole is never kept: each load reports it again. Not shared between threads.
class SettingsFileCache {
 public:
  // The records of `path`, as LoadSettingsFile gives them (and throwing what it throws). The
  // reference stays valid until the next call.
  const TPlotRecList& Load(const std::string& path, IMessageSink& messages);
  void Clear() { entries_.clear(); }

 private:
  struct Identity {
    unsigned long long device = 0, inode = 0;
    long long size = 0, mtime_s = 0, mtime_ns = 0, ctime_s = 0, ctime_ns = 0;
    bool operator==(const Identity&) const = default;
  };
  struct Entry {
    Identity identity;
    TPlotRecList list;
  };
  static std::optional<Identity> IdentityOf(const std::string& path);
  std::unordered_map<std::string, Entry> entries_;
  TPlotRecList uncached_;  // a file read while it changed, or one whose identity is unknown
};

// Writes a settings list through a temporary file renamed over `path`. Throws EInOutError.
void SaveSettingsFile(const TPlotRecList& list, const std::string& path);
// Writes the factory settings of all 31 kinds to `path` (the editor's "&Factory Settings").
void WriteFactorySettings(const std::string& path);

}  // namespace tickwise
