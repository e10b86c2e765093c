/*
 * Holds the data pick dialog's state apart from any toolkit: the source type, its folder, the
 * shown file, security or chart-list items, the symbol field edit1_, the favourites and the
 * relative-strength picks. The constructor repairs remembered folders and calls SetSourceType,
 * which stores the outgoing favourites, loads the new type's list file and, through SetDirectory,
 * lists files or reads the MASTER or QMASTER index; the server type fetches chart lists and sorts
 * instead. Clicks and drops edit the field and the favourites; Ok checks them and fixes the files
 * to chart, which Result packages. Refusals beep and return false.
 */
#include "core/shell/data_pick_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/program_dir.h"
#include "core/common/texts.h"
#include "core/common/value_stream.h"
#include "core/data/csi_reader.h"
#include "core/data/metastock_reader.h"

namespace tickwise {

namespace fs = std::filesystem;

namespace {

// ASCII and TC2000 v3 are browsed as files in a folder, MetaStock and Csi as securities from a
// master file, and the server as chart lists.
bool IsFileSource(SourceType source) {
  return source == SourceType::Ascii || source == SourceType::Tc2000v3;
}

bool IsSecuritySource(SourceType source) {
  return source == SourceType::MetaStock || source == SourceType::Csi;
}

// Only ASCII letters change, so extension checks such as ".grp" against ".GRP" work in any case.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Returns the text after the last '/', or the whole path when it has none.
std::string LastComponent(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An empty path counts as no folder, and so does a status error, which lets UsableFolder keep
// trimming until a folder exists or nothing is left.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// A remembered folder that has gone since (a drive unplugged, a folder renamed): its nearest
// folder that still exists, else the program folder.
std::string UsableFolder(std::string folder, const std::string& fallback) {
  // Each pass drops the last component: "/data/old/sub" becomes "/data/old", then "/data", and
  // stops at the first one that exists; a relative name without a slash becomes empty and gives
  // the fallback.
  while (!folder.empty() && !IsFolder(folder)) {
    const auto slash = folder.find_last_of('/');
    if (slash == std::string::npos) {
      folder.clear();
    } else {
      // A slash at position 0 keeps the root "/"; if the folder already was "/", it becomes empty
      // and the loop ends.
      folder = slash == 0 ? (folder.size() > 1 ? std::string("/") : std::string())
                          : folder.substr(0, slash);
    }
  }
  return folder.empty() ? fallback : folder;
}

// A lone "/" stays whole, and "/a//" becomes "/a".
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Rebuilds the list in byte order of names, so "Z" sorts before "a"; stable_sort keeps entries of
// equal name in their old order.
void SortByName(TParamRecList& list) {
  std::vector<TParamRecObj> entries = list.Items();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TParamRecObj& a, const TParamRecObj& b) { return a.Name < b.Name; });
  list.Clear();
  for (auto& entry : entries) list.Add(std::move(entry));
}

}  // namespace

// Any '*' or '?' makes the text a mask, and a mask is never charted or added to the favourites.
bool IsMask(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

// The extension comes from the last component only, dot included: "/a.b/c" has none, and "x.ndx"
// gives ".ndx".
std::string FileExtension(std::string_view path) {
  const std::string name = LastComponent(path);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string NameWithoutExtension(std::string_view path) {
  const std::string name = LastComponent(path);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Paths of at most 20 characters show whole; a longer one keeps 3 leading characters and its file
// name, so "/home/user/data/ibm.txt" shows as "/ho .../ibm.txt".
std::string ShortenedRatioLabel(const std::string& path) {
  if (path.size() <= 20) return path;
  return path.substr(0, 3) + " .../" + LastComponent(path);
}

// An interval beyond Monthly becomes Daily.
DataPickModel::DataPickModel(const DataPickStart& start, TParamRecList& favorites,
                             IMessageSink& messages, Tc2005Connector connect_server)
    : favorites_(favorites),
      messages_(messages),
      connect_server_(std::move(connect_server)),
      program_dir_(start.ProgramDir),
      data_dirs_(start.DataDirs),
      interval_(static_cast<int>(start.NewChartInterval) <= static_cast<int>(Interval::Monthly)
                    ? start.NewChartInterval
                    : Interval::Daily) {
  // Each remembered folder loses its trailing slashes and is replaced by its nearest existing
  // ancestor, or else by the program folder.
  for (auto& dir : data_dirs_) dir = UsableFolder(WithoutTrailingSlash(dir), program_dir_);
  const auto first = static_cast<std::size_t>(start.Source);
  // directory_ is set here because the server branch of SetSourceType returns without ever calling
  // SetDirectory.
  directory_ = first < data_dirs_.size() ? data_dirs_[first] : data_dirs_[0];
  // The server type keeps no folder of its own: the ASCII folder stands ready for a change.
  SetSourceType(start.Source);
  // This runs after SetSourceType, which may already have ticked the favourites for the server;
  // option 2 unticks them again.
  SetChartOption(start.ChartOption);
}

// Which of the three lists is shown follows from the source type alone.
DataPickModel::PickList DataPickModel::ShownList() const {
  if (IsFileSource(source_)) return PickList::Files;
  if (IsSecuritySource(source_)) return PickList::Securities;
  return PickList::ChartLists;
}

void DataPickModel::ApplySourceLabels() {
  switch (source_) {
    case SourceType::Ascii:
      caption_ = texts::kPickFileCaption;
      pick_label_ = texts::kPickSymbolOrFileLabel;
      break;
    case SourceType::Tc2000v3:
      caption_ = texts::kPickFileCaption;
      pick_label_ = texts::kPickFileLabel;
      break;
    case SourceType::MetaStock:
    case SourceType::Csi:
      caption_ = texts::kPickSymbolCaption;
      pick_label_ = texts::kPickSymbolLabel;
      break;
    case SourceType::Tc2005Server:
      caption_ = texts::kPickChartListCaption;
      pick_label_ = texts::kChartListsLabel;
      break;
  }
}

void DataPickModel::SetSourceType(SourceType source) {
  // A number from a damaged configuration counts as ASCII.
  if (static_cast<int>(source) > static_cast<int>(SourceType::Tc2005Server))
    source = SourceType::Ascii;
  if (source == SourceType::Tc2005Server) {
    // Everything the server must answer is asked first, so that a failure changes nothing.
    ITc2005Server* server = connect_server_ ? connect_server_() : nullptr;
    if (server == nullptr) throw ETcServerError(std::string(texts::kTcCantConnect));
    // Both queries may throw as well; they run before StoreFavorites, so a failure leaves the
    // previous type and its favourites untouched.
    std::vector<std::string> chart_lists = TcChartListItems(*server);
    std::vector<std::string> sorts = TcSortItems(*server);

    // The favourites of the type that is left are kept, as any other change of type keeps them.
    StoreFavorites();
    // StoreFavorites has already written the list under the old fav_file_name_, which is replaced
    // only below.
    server_ = server;
    source_ = source;
    ApplySourceLabels();
    // Not while the relative-strength group hides the favourites: a hidden tick would decide OK.
    use_fav_list_ = chart_option_ != 2;
    file_mask_.clear();
    files_.clear();
    paths_.clear();
    list_items_ = std::move(chart_lists);
    list_index_ = -1;
    sorts_ = std::move(sorts);
    // With two or more sorts the second, index 1, is chosen; a single sort or an empty sort list
    // gives 0.
    sort_index_ = sorts_.size() > 1 ? 1 : 0;
    symbols_.clear();
    edit1_.clear();
    // The server's symbols take the favourites' place, in the server's order.
    favorite_items_.clear();
    selected_favorites_.clear();
    // The shared list is emptied and no file is loaded: ShowServerSymbols fills favorite_items_
    // later with the server's answer.
    favorites_.Clear();
    // The server still gets its own list file, and Ok saves the symbols there when the favourites
    // decide the chart.
    fav_file_name_ = ResolveInFolder(program_dir_, std::string(SymbolListFileName(source)));
    return;
  }

  source_ = source;
  ApplySourceLabels();
  // Only Csi keeps the favourites box as it was; every other file or security type clears it.
  if (source != SourceType::Csi) use_fav_list_ = false;
  // MetaStock and Csi get no mask, because their items come from the master file.
  file_mask_ = source == SourceType::Ascii ? "*.*" : source == SourceType::Tc2000v3 ? "*.ndx" : "";
  list_items_.clear();
  list_index_ = -1;
  sorts_.clear();
  sort_index_ = -1;
  symbols_.clear();

  favorite_items_.clear();
  selected_favorites_.clear();
  // The order matters: the outgoing type's favourites are stored under the old file name before
  // the name switches, and then the new type's file is loaded into the emptied list.
  StoreFavorites();
  favorites_.Clear();
  fav_file_name_ = ResolveInFolder(program_dir_, std::string(SymbolListFileName(source)));
  LoadFavorites();
  ShowFavoriteNames();

  // The server returned earlier, so the index lies within the four folders; SetDirectory refills
  // the file list or the master list.
  SetDirectory(data_dirs_[static_cast<std::size_t>(source)]);
}

void DataPickModel::SetDirectory(const std::string& directory) {
  directory_ = WithoutTrailingSlash(directory);
  // The server type keeps directory_, but it is not remembered per type and nothing is listed.
  if (source_ == SourceType::Tc2005Server) return;
  // The folder is remembered per type, so switching back to the type restores it.
  data_dirs_[static_cast<std::size_t>(source_)] = directory_;
  if (IsFileSource(source_)) {
    RefreshFileList();
  } else {
    FillMasterList();
  }
}

void DataPickModel::RefreshFileList() {
  files_.clear();
  std::error_code ec;
  // An empty folder means the current one; an unreadable folder beeps and leaves the list empty,
  // because the loop never runs while ec is set.
  fs::directory_iterator it(directory_.empty() ? "." : directory_, ec);
  if (ec) messages_.Beep();  // a folder that cannot be read shows no files
  // "*.*" stands for every file, whether its name has a dot or not.
  const std::string mask = file_mask_ == "*.*" ? "*" : file_mask_;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Hidden names, folders and entries whose type cannot be read are skipped.
    if (name.empty() || name[0] == '.') continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (MatchesMask(name, mask)) files_.push_back(std::move(name));
  }
  // Byte order puts upper-case names before lower-case ones.
  std::sort(files_.begin(), files_.end());
  // With no file picked the symbol field shows the mask, which is never charted.
  edit1_ = file_mask_;
}

// Every list is emptied first, so a folder without a usable master shows nothing rather than the
// previous folder's securities.
void DataPickModel::FillMasterList() {
  edit1_.clear();
  files_.clear();
  list_items_.clear();
  list_index_ = -1;
  paths_.clear();
  std::error_code ec;
  fs::directory_iterator probe(directory_.empty() ? "." : directory_, ec);
  if (ec) {
    messages_.Beep();
    return;
  }
  const auto master =
      FindInFolder(directory_, source_ == SourceType::MetaStock ? "MASTER" : "QMASTER");
  // A master that is missing or is not a regular file leaves the lists empty without a message.
  if (!master || !IsRegularFile(*master)) return;
  std::vector<std::string> names, paths;
  try {
    if (source_ == SourceType::MetaStock) {
      AppendMetaStockSecurities(*master, names, paths);
    } else {
      AppendCsiSecurities(*master, names, paths);
    }
  } catch (const std::exception& error) {
    messages_.ShowMessage(error.what());
    return;
  }
  // SecurityPathOf pairs names and paths by index, so lists of unequal size are discarded.
  if (names.size() != paths.size()) return;
  list_items_ = std::move(names);
  paths_ = std::move(paths);
}

// An out-of-range index is ignored; the bare file name, without its folder, goes into the symbol
// field.
void DataPickModel::SelectFile(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= files_.size()) return;
  edit1_ = files_[static_cast<std::size_t>(index)];
}

// For MetaStock and Csi a click fills the symbol field; for the server it fetches that list's
// symbols under the current sort, or sort 0 when none is set, and an error is shown without
// touching the symbols.
void DataPickModel::ClickList(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list_items_.size()) return;
  list_index_ = index;
  if (IsSecuritySource(source_)) {
    edit1_ = list_items_[static_cast<std::size_t>(index)];
    return;
  }
  if (source_ != SourceType::Tc2005Server || server_ == nullptr) return;
  try {
    ShowServerSymbols(TcListSymbols(*server_, index, std::max(sort_index_, 0)));
  } catch (const std::exception& error) {
    messages_.ShowMessage(error.what());
  }
}

void DataPickModel::SetSortIndex(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= sorts_.size()) return;
  sort_index_ = index;
  if (source_ != SourceType::Tc2005Server || server_ == nullptr) return;
  try {
    // No list picked yet counts as "None".
    if (index == 0 || list_index_ <= 1) {
      ShowServerSymbols(TcAllSymbols(*server_));
    } else {
      ShowServerSymbols(TcListSymbols(*server_, list_index_, index));
    }
  } catch (const std::exception& error) {
    messages_.ShowMessage(error.what());
  }
}

// The answer replaces the shown favourites, and its first symbol is selected and copied into the
// symbol field; an empty answer leaves the field empty.
void DataPickModel::ShowServerSymbols(std::vector<std::string> symbols) {
  symbols_ = std::move(symbols);
  favorite_items_ = symbols_;
  selected_favorites_.clear();
  edit1_.clear();
  if (!favorite_items_.empty()) {
    selected_favorites_.push_back(0);
    edit1_ = favorite_items_.front();
  }
}

// Server symbols, masks and an empty field cannot be dragged.
bool DataPickModel::CanDragEdit1() const {
  return source_ != SourceType::Tc2005Server && !edit1_.empty() && !IsMask(edit1_);
}

// Out-of-range indices are dropped and the rest are sorted and deduplicated: {3, -1, 1, 3} with 4
// items becomes {1, 3}.
void DataPickModel::SetSelectedFavorites(std::vector<int> indices) {
  std::erase_if(indices, [this](int i) {
    return i < 0 || static_cast<std::size_t>(i) >= favorite_items_.size();
  });
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  selected_favorites_ = std::move(indices);
}

// Only the server copies a clicked favourite into the symbol field; other types ignore the click
// here.
void DataPickModel::ClickFavorite(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= favorite_items_.size()) return;
  if (source_ == SourceType::Tc2005Server)
    edit1_ = favorite_items_[static_cast<std::size_t>(index)];
}

DataPickModel::AddResult DataPickModel::DropEdit1OnFavorites() {
  // The comma expression beeps first and then reports Refused.
  if (!CanDragEdit1()) return Refuse(), AddResult::Refused;
  std::string name;
  std::string source;
  // A file source stores the name without its extension as the favourite's name and the file
  // joined with the current folder as its source, so "ibm.txt" becomes "ibm".
  if (IsFileSource(source_)) {
    name = NameWithoutExtension(edit1_);
    source = JoinDirectory(edit1_);
  } else {
    // A security name is a name, not a file name: "BRK.A" stays whole.
    const auto path = SecurityPathOf(edit1_);
    if (!path) return Refuse(), AddResult::Refused;
    name = edit1_;
    source = *path;
  }
  // A name already present is reported, and the list stays unchanged.
  if (favorites_.IndexOfName(name) >= 0) {
    messages_.ShowMessage(name + std::string(texts::kAlreadyInList));
    return AddResult::AlreadyInList;
  }
  favorites_.Add({name, source});
  // After the list is re-sorted, the shown names are rebuilt in sorted order, which lets
  // lower_bound find the position of the new entry to select.
  SortByName(favorites_);
  ShowFavoriteNames();
  const auto at = std::lower_bound(favorite_items_.begin(), favorite_items_.end(), name);
  selected_favorites_ = {static_cast<int>(at - favorite_items_.begin())};
  return AddResult::Added;
}

void DataPickModel::DeleteSelectedFavorites() {
  if (source_ == SourceType::Tc2005Server) return;
  // Every entry carrying a selected name is removed, repeating until IndexOfName finds none; the
  // indices point into favorite_items_, which is rebuilt only after the loop, so they stay valid
  // throughout.
  for (const int index : selected_favorites_) {
    const std::string& name = favorite_items_[static_cast<std::size_t>(index)];
    for (int i = favorites_.IndexOfName(name); i >= 0; i = favorites_.IndexOfName(name))
      favorites_.Delete(static_cast<std::size_t>(i));
  }
  selected_favorites_.clear();
  ShowFavoriteNames();
}

// Leaving the list with no names left deletes its file, so an emptied list is not loaded again
// later.
void DataPickModel::LeaveFavorites() {
  if (source_ == SourceType::Tc2005Server) return;
  selected_favorites_.clear();
  if (favorite_items_.empty()) DeleteFavoritesFile();
}

// Only the names are kept, in byte order, to match SortByName and the lower_bound in
// DropEdit1OnFavorites.
void DataPickModel::ShowFavoriteNames() {
  favorite_items_.clear();
  for (const auto& entry : favorites_.Items()) favorite_items_.push_back(entry.Name);
  std::stable_sort(favorite_items_.begin(), favorite_items_.end());
}

// Runs on each change of type: a non-empty list is saved to the current file, and an empty one
// deletes that file.
void DataPickModel::StoreFavorites() {
  if (!favorites_.Empty()) {
    if (!fav_file_name_.empty()) SaveFavoritesTo(fav_file_name_);
  } else {
    DeleteFavoritesFile();
  }
}

void DataPickModel::LoadFavorites() {
  // Nothing is loaded when the name was cleared or no regular file exists, so the list stays as
  // the caller emptied it.
  if (fav_file_name_.empty() || !IsRegularFile(fav_file_name_)) return;
  try {
    favorites_.LoadFromFile(fav_file_name_);
  } catch (const EStreamReadError& error) {
    // The readable entries are used; the damaged bytes stay beside the file, since the next save
    // replaces it.
    std::error_code ec;
    // The copy overwrites any earlier ".damaged" file; a failed copy only sets ec.
    fs::copy_file(fav_file_name_, fav_file_name_ + ".damaged", fs::copy_options::overwrite_existing,
                  ec);
    messages_.ShowMessage(std::string(texts::kSymbolListDamaged) + fav_file_name_ + "\r\n" +
                          error.what());
    if (ec) fav_file_name_.clear();  // no copy: the file is neither replaced nor deleted
  } catch (const std::exception& error) {
    // A file that cannot be read at all is left alone.
    messages_.ShowMessage(error.what());
    // With the name cleared, StoreFavorites, SaveFavoritesTo and DeleteFavoritesFile leave the
    // file alone for as long as this type stays chosen.
    fav_file_name_.clear();
  }
}

// A failed save is reported rather than thrown, so a change of type or OK carries on.
void DataPickModel::SaveFavoritesTo(const std::string& path) {
  if (path.empty()) return;
  try {
    favorites_.SaveToFile(path);
  } catch (const std::exception& error) {
    messages_.ShowMessage(std::string(texts::kSymbolListNotSaved) + error.what());
  }
}

// Only a regular file is removed, and a failed removal is ignored.
void DataPickModel::DeleteFavoritesFile() {
  if (fav_file_name_.empty() || !IsRegularFile(fav_file_name_)) return;
  std::error_code ec;
  fs::remove(fav_file_name_, ec);
}

// Options outside 0..2 become 0; every call clears both ratio picks, and option 2 unticks the
// favourites box.
void DataPickModel::SetChartOption(int option) {
  chart_option_ = option >= 0 && option <= 2 ? option : 0;
  ratio_file1_.clear();
  ratio_file2_.clear();
  ratio_label1_.clear();
  ratio_label2_.clear();
  if (chart_option_ == 2) use_fav_list_ = false;
}

// Returns the master path at the index of the first equal name; non-security types and lists of
// unequal size give nullopt.
std::optional<std::string> DataPickModel::SecurityPathOf(const std::string& name) const {
  if (!IsSecuritySource(source_) || paths_.size() != list_items_.size()) return std::nullopt;
  const auto at = std::find(list_items_.begin(), list_items_.end(), name);
  if (at == list_items_.end()) return std::nullopt;
  return paths_[static_cast<std::size_t>(at - list_items_.begin())];
}

// The source the symbol field names: a file joined with the folder for file types, the master path
// for securities, or the text itself for the server; an empty field or a mask gives nullopt.
std::optional<std::string> DataPickModel::SourceOfEdit1() const {
  if (edit1_.empty() || IsMask(edit1_)) return std::nullopt;
  if (IsFileSource(source_)) return JoinDirectory(edit1_);
  if (IsSecuritySource(source_)) return SecurityPathOf(edit1_);
  return edit1_;
}

std::string DataPickModel::JoinDirectory(const std::string& name) const {
  return JoinPath(directory_, name);
}

// Tag 1 sets the numerator and tag 2 the denominator; file paths longer than 20 characters get a
// shortened label, while security paths and server symbols show whole.
bool DataPickModel::SetRatioFile(int tag) {
  const auto source = SourceOfEdit1();
  if (!source || (tag != 1 && tag != 2)) return Refuse();
  const std::string label = IsFileSource(source_) ? ShortenedRatioLabel(*source) : *source;
  if (tag == 1) {
    ratio_file1_ = *source;
    ratio_label1_ = label;
  } else {
    ratio_file2_ = *source;
    ratio_label2_ = label;
  }
  return true;
}

bool DataPickModel::Ok() {
  // A group file in the symbol field, such as "week.GRP", is refused whatever else is set.
  if (Upper(FileExtension(edit1_)) == ".GRP") return Refuse();

  // With the favourites box ticked, the first favourite is charted: server symbols are appended
  // with themselves as their source, other types are put in name order, and the list is saved
  // before OK succeeds.
  if (use_fav_list_) {
    if (favorite_items_.empty()) return Refuse();
    if (source_ == SourceType::Tc2005Server) {
      for (const auto& symbol : favorite_items_) favorites_.Add({symbol, symbol});
    } else {
      SortByName(favorites_);
    }
    if (favorites_.Empty()) return Refuse();
    chart_file1_ = favorites_[0].SourcePath;
    chart_file2_.clear();
    SaveFavoritesTo(fav_file_name_);
    return true;
  }

  // With the box unticked, an empty symbol field is refused.
  if (edit1_.empty()) return Refuse();
  // A TC2000 v3 file as the numerator makes the chart one of TC2000 v3 data; the type changes
  // only when the dialog closes, so that a refusal leaves the dialog as it was.
  const SourceType closing_source =
      Upper(FileExtension(ratio_file1_)) == ".NDX" ? SourceType::Tc2000v3 : source_;

  // Option 2 takes this path only when both picks share an extension, differ when case is ignored
  // and are not masks; otherwise the symbol field is charted alone.
  if (chart_option_ == 2 &&
      Upper(FileExtension(ratio_file1_)) == Upper(FileExtension(ratio_file2_)) &&
      !EqualsIgnoreCase(ratio_file1_, ratio_file2_) && !IsMask(ratio_file1_) &&
      !IsMask(ratio_file2_)) {
    // Server symbols are not files: only a path that names an existing file qualifies.
    const auto is_file = [](const std::string& path) {
      // Only an absolute path to an existing regular file qualifies; server symbols carry no
      // leading '/'.
      return !path.empty() && path.front() == '/' && IsRegularFile(path);
    };
    if (!is_file(ratio_file1_) || !is_file(ratio_file2_)) return Refuse();
    chart_file1_ = ratio_file1_;
    chart_file2_ = ratio_file2_;
    source_ = closing_source;
    return true;
  }

  std::string chart_file;
  // For a single chart, file types join the folder, securities need their master path, and server
  // symbols go as typed.
  if (IsFileSource(source_)) {
    chart_file = JoinDirectory(edit1_);
  } else if (IsSecuritySource(source_)) {
    const auto path = SecurityPathOf(edit1_);
    if (!path) return Refuse();
    chart_file = *path;
  } else {
    chart_file = edit1_;
  }
  // Until a file is picked the field still shows the mask, "*.*" or "*.ndx"; joined to the folder
  // it remains a mask and is refused here.
  if (IsMask(chart_file)) return Refuse();
  chart_file1_ = std::move(chart_file);
  chart_file2_.clear();
  // The closing type, decided by the extension of ratio_file1_, is applied only once the pick is
  // accepted.
  source_ = closing_source;
  return true;
}

// Read after Ok: ListSources holds the master paths for securities, the server's symbols, or each
// listed file joined with the folder.
DataPickResult DataPickModel::Result() const {
  DataPickResult result;
  result.Source = source_;
  result.Directory = directory_;
  result.ChartFile1 = chart_file1_;
  result.ChartFile2 = chart_file2_;
  result.ChartInterval = interval_;
  result.ChartOption = chart_option_;
  result.UseFavList = use_fav_list_;
  if (IsSecuritySource(source_)) {
    result.ListSources = paths_;
  } else if (source_ == SourceType::Tc2005Server) {
    result.ListSources = symbols_;
  } else {
    for (const auto& name : files_) result.ListSources.push_back(JoinDirectory(name));
  }
  return result;
}

// Each refusal beeps and returns false, so callers can end with return Refuse().
bool DataPickModel::Refuse() {
  messages_.Beep();
  return false;
}

}  // namespace tickwise
