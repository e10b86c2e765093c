/*
 * Decides, per source type, which parts of the assignment dialog are shown and which file mask it
 * lists. It also holds the dialog's state: the current folder, its files or master-file
 * securities, and the chosen item. Open either lists the data folder or reads the TC2005 symbol
 * list into names_. ChangeDirectory refills the lists, and Choose records the pick. Ok builds a
 * settings entry from the source type, folder and pick, and adds it to the shared settings list.
 * names_ and paths_ run in parallel, index for index, for MetaStock and Csi.
 */
#include "core/settings/assign_rules.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/texts.h"
#include "core/data/csi_reader.h"
#include "core/data/data_folder.h"
#include "core/data/metastock_reader.h"
#include "core/settings/symbol_lists.h"

namespace tickwise {
namespace {

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

bool IsMask(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// Regular files of `dir` matching `mask`, sorted. "*.*" means every file, as it always has,
// whether or not the name has an extension.
std::vector<std::string> FilesMatching(const std::string& dir, std::string_view mask) {
  const std::string_view effective = mask == "*.*" ? std::string_view("*") : mask;
  std::vector<std::string> files;
  for (auto& name : ListMatching(dir, effective))
    if (FileExists(JoinPath(dir, name))) files.push_back(std::move(name));
  return files;
}

}  // namespace

AssignLayout AssignLayoutFor(SourceType source) {
  const auto label = [](int i) { return texts::kAssignSourceTypes[i]; };
  switch (source) {
    case SourceType::Ascii:
      // Fields in order: label, shows_tree, shows_files, mask, shows_list. Only Ascii and TC2000
      // v3 show a file list, and only the TC2005 server hides the folder tree.
      return {label(0), true, true, "*.*", false};
    case SourceType::MetaStock:
      return {label(1), true, false, "", true};
    case SourceType::Tc2000v3:
      return {label(2), true, true, "*.ndx", false};
    case SourceType::Csi:
      return {label(3), true, false, "", true};
    case SourceType::Tc2005Server:
      return {label(4), false, false, "", true};
  }
  // A SourceType value outside the enumerators falls out of the switch to a layout that shows
  // nothing.
  return {texts::kAssignNoSourceType, false, false, "", false};
}

std::string SettingsNameOfFile(const std::string& file_name) {
  std::string stem = StemOf(FileNameOf(file_name));
  const auto cut = stem.find('_');
  // The cut > 0 test keeps a leading underscore: "_X.TXT" gives "_X" rather than an empty name.
  if (cut != std::string::npos && cut > 0) stem.erase(cut);
  return stem;
}

SettingsAssignModel::SettingsAssignModel(SourceType source, std::string program_dir,
                                         TParamRecList& settings_list, IMessageSink& messages)
    : source_(source),
      layout_(AssignLayoutFor(source)),
      program_dir_(std::move(program_dir)),
      settings_list_(settings_list),
      messages_(messages) {}

bool SettingsAssignModel::Open(const std::string& data_dir) {
  if (source_ != SourceType::Tc2005Server) {
    ChangeDirectory(data_dir);
    return true;
  }
  // The symbols of the chart list last chosen in the data pick dialog. Read into a list of our
  // own: the program's favourites belong to the data pick dialog.
  TParamRecList symbols;
  if (const auto file =
          FindInFolder(program_dir_, std::string(SymbolListFileName(SourceType::Tc2005Server)))) {
    try {
      // LoadFromFile may throw partway through; the catch keeps whatever entries it read.
      symbols.LoadFromFile(*file);
    } catch (const EInOutError&) {
      // The entries read before the damage are used.
    }
  }
  names_.clear();
  for (const auto& entry : symbols.Items()) names_.push_back(entry.Name);
  // With no symbols the list is empty, and the caller must close the dialog with Cancel.
  if (names_.empty()) {
    messages_.ShowMessage(texts::kAssignNoChartList);
    return false;
  }
  return true;
}

void SettingsAssignModel::ChangeDirectory(const std::string& dir) {
  directory_ = dir;
  files_.clear();
  names_.clear();
  paths_.clear();
  if (dir.empty()) return;  // no folder chosen yet: nothing to list
  try {
    if (source_ == SourceType::MetaStock) {
      if (const auto master = FindInFolder(dir, "MASTER"))
        AppendMetaStockSecurities(*master, names_, paths_);
    } else if (source_ == SourceType::Csi) {
      if (const auto master = FindInFolder(dir, "QMASTER"))
        AppendCsiSecurities(*master, names_, paths_);
    } else if (layout_.shows_files) {
      files_ = FilesMatching(dir, layout_.mask);
    }
  } catch (const EInOutError&) {
    // An unreadable master file lists no securities.
    names_.clear();
    paths_.clear();
  }
  // Keeps paths_ exactly as long as names_ so that Ok can index paths_ by a name's position;
  // padded entries are empty strings.
  if (paths_.size() != names_.size()) paths_.resize(names_.size());
}

bool SettingsAssignModel::Ok() {
  // An empty pick, or one holding a wildcard, is refused with a beep and the dialog stays open.
  if (chosen_.empty() || IsMask(chosen_)) {
    messages_.Beep();
    return false;
  }
  TParamRecObj entry;
  switch (source_) {
    case SourceType::Ascii:
    case SourceType::Tc2000v3: {
      // Paths keep their real spelling; the settings lookup compares them without regard to case.
      entry.SourcePath = JoinPath(directory_, chosen_);
      // A missing file only beeps; the entry is still added and Ok returns true.
      if (!FileExists(entry.SourcePath)) messages_.Beep();
      entry.Name = SettingsNameOfFile(chosen_);
      break;
    }
    case SourceType::MetaStock:
    case SourceType::Csi: {
      // When names repeat, the first match decides which data file is used.
      const auto it = std::find(names_.begin(), names_.end(), chosen_);
      if (it == names_.end()) {
        messages_.Beep();
        return false;
      }
      entry.SourcePath = paths_[static_cast<std::size_t>(it - names_.begin())];
      if (!FileExists(entry.SourcePath)) messages_.Beep();
      entry.Name = chosen_;
      break;
    }
    case SourceType::Tc2005Server:
      entry.Name = chosen_;
      entry.SourcePath = chosen_;
      break;
  }
  // A copy is kept for Added() before the entry is moved into the list; AddOrReplace removes any
  // earlier entry of the same name.
  added_ = entry;
  settings_list_.AddOrReplace(std::move(entry));
  return true;
}

}  // namespace tickwise
