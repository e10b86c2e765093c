// The data pick dialog "Pick symbol or file to chart" as a plain model: the source type, the
// folder, the symbol or file, favourites per source type kept in their symbol-list files, the
// TC2005 server's chart lists, sort orders and symbols, the relative-strength pair, the interval,
// the chart option and the rules of OK. The window maps its widgets to this model and shows what
// it holds; every refusal is a beep through the message sink, after which the window puts the
// focus back on the symbol field.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/message_sink.h"
#include "core/data/tc2005_server.h"
#include "core/settings/param_rec.h"
#include "core/settings/symbol_lists.h"
#include "core/shell/data_pick.h"

namespace tickwise {

// The symbol-list file of each source type, in ProgramDir.
// True when `text` holds "*" or "?": a mask is never charted.
bool IsMask(std::string_view text);
// The extension of the last path component with its dot (".TXT"), or empty.
std::string FileExtension(std::string_view path);
// The last path component without its extension ("/data/IBMX.TXT" gives "IBMX").
std::string NameWithoutExtension(std::string_view path);
// How "File 1" and "File 2" show a file source: a path longer than 20 characters as its first
// three characters + " .../" + the file name.
std::string ShortenedRatioLabel(const std::string& path);

// Connects to the TC2005 server and returns it, or nullptr when it cannot be reached (any
// message of the connection already shown).
using Tc2005Connector = std::function<ITc2005Server*()>;

class DataPickModel {
 public:
  // Which part of the dialog shows the choices of the current source type.
  enum class PickList { Files, Securities, ChartLists };

  // The dialog's creation: the folder of the start's source type, the interval and chart option,
  // and one source-type change. Throws ETcServerError ("Can't connect to TC2005 Server.") when
  // the start's source type is the TC2005 server and it cannot be reached or listed.
  DataPickModel(const DataPickStart& start, TParamRecList& favorites, IMessageSink& messages,
                Tc2005Connector connect_server);

  // ---- source type (cbFileType) ----
  // Saves or deletes the favourites of the type that is left, loads those of the new type and
  // moves to its folder. Throws ETcServerError, with nothing changed, when the new type is the
  // TC2005 server and it cannot be reached or listed.
  void SetSourceType(SourceType source);
  SourceType Source() const { return source_; }
  const std::string& Caption() const { return caption_; }
  const std::string& PickLabel() const { return pick_label_; }
  PickList ShownList() const;
  bool UsesFolder() const { return source_ != SourceType::Tc2005Server; }

  // ---- folder and file list ----
  // The folder the user moved to; refills the file list or the master list.
  void SetDirectory(const std::string& directory);
  const std::string& Directory() const { return directory_; }
  // "*.*" (every file) for ASCII, "*.ndx" for TC2000 v3; empty for the other types.
  const std::string& FileMask() const { return file_mask_; }
  // Files of the folder matching the mask, without regard to case, sorted.
  const std::vector<std::string>& Files() const { return files_; }
  void SelectFile(int index);

  // ---- ListBox1: security names or the server's chart lists ----
  const std::vector<std::string>& ListItems() const { return list_items_; }
  int ListIndex() const { return list_index_; }
  // The security paths at the positions of ListItems (MetaStock, CSI).
  const std::vector<std::string>& SecurityPaths() const { return paths_; }
  void ClickList(int index);

  // ---- cmboSorts (TC2005 server) ----
  const std::vector<std::string>& Sorts() const { return sorts_; }
  int SortIndex() const { return sort_index_; }
  void SetSortIndex(int index);
  const std::vector<std::string>& ServerSymbols() const { return symbols_; }

  // ---- Edit1 ----
  const std::string& Edit1() const { return edit1_; }
  // Edit1 may be dragged onto the favourites: not a mask, not empty, not the TC2005 server.
  bool CanDragEdit1() const;

  // ---- lbFavorites and ckUseFavList ----
  const std::vector<std::string>& FavoriteItems() const { return favorite_items_; }
  bool FavoritesSorted() const { return source_ != SourceType::Tc2005Server; }
  const std::vector<int>& SelectedFavorites() const { return selected_favorites_; }
  void SetSelectedFavorites(std::vector<int> indices);
  // Clicking an item: with the TC2005 server its symbol goes into Edit1.
  void ClickFavorite(int index);
  enum class AddResult { Added, AlreadyInList, Refused };
  // Edit1 dropped onto the favourites. AlreadyInList has shown name + " is already in the list.";
  // Refused has beeped.
  AddResult DropEdit1OnFavorites();
  // The Delete key: every selected item and every entry of that name go.
  void DeleteSelectedFavorites();
  // The list loses the focus: nothing stays selected; an empty list deletes its file.
  void LeaveFavorites();
  bool UseFavList() const { return use_fav_list_; }
  void SetUseFavList(bool on) { use_fav_list_ = on; }
  const std::string& FavFileName() const { return fav_file_name_; }

  // ---- interval, chart option, relative strength ----
  Interval ChartInterval() const { return interval_; }
  void SetInterval(Interval interval) { interval_ = interval; }
  int ChartOption() const { return chart_option_; }
  void SetChartOption(int option);
  bool RelStrengthGroupShown() const { return chart_option_ == 2; }
  bool FavoritesGroupShown() const { return chart_option_ != 2; }
  // "File 1" (1) or "File 2" (2): false after a refusal beep.
  bool SetRatioFile(int tag);
  const std::string& RatioFile1() const { return ratio_file1_; }
  const std::string& RatioFile2() const { return ratio_file2_; }
  const std::string& RatioLabel1() const { return ratio_label1_; }
  const std::string& RatioLabel2() const { return ratio_label2_; }

  // ---- OK ----
  // True when the dialog closes with OK; false after a refusal beep (the dialog stays).
  bool Ok();
  // The choices after OK.
  DataPickResult Result() const;

 private:
  void ApplySourceLabels();
  void RefreshFileList();
  void FillMasterList();
  void ShowServerSymbols(std::vector<std::string> symbols);
  void StoreFavorites();
  void LoadFavorites();
  void ShowFavoriteNames();
  void SaveFavoritesTo(const std::string& path);
  void DeleteFavoritesFile();
  // The path at the position of `name` in the names list, or nothing.
  std::optional<std::string> SecurityPathOf(const std::string& name) const;
  // The source Edit1 names for the current type, or nothing (a refusal).
  std::optional<std::string> SourceOfEdit1() const;
  std::string JoinDirectory(const std::string& name) const;
  bool Refuse();

  TParamRecList& favorites_;
  IMessageSink& messages_;
  Tc2005Connector connect_server_;
  ITc2005Server* server_ = nullptr;
  std::string program_dir_;

  SourceType source_ = SourceType::Ascii;
  std::array<std::string, 4> data_dirs_;
  std::string directory_;
  std::string caption_;
  std::string pick_label_;
  std::string file_mask_;
  std::vector<std::string> files_;
  std::vector<std::string> list_items_;
  int list_index_ = -1;
  std::vector<std::string> paths_;
  std::vector<std::string> sorts_;
  int sort_index_ = -1;
  std::vector<std::string> symbols_;
  std::string edit1_;
  std::vector<std::string> favorite_items_;
  std::vector<int> selected_favorites_;
  bool use_fav_list_ = false;
  std::string fav_file_name_;
  Interval interval_ = Interval::Daily;
  int chart_option_ = 0;
  std::string ratio_file1_, ratio_file2_;
  std::string ratio_label1_, ratio_label2_;
  std::string chart_file1_, chart_file2_;
};

}  // namespace tickwise
