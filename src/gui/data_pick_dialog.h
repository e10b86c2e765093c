// The data pick dialog "Pick symbol or file to chart".
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/message_sink.h"
#include "core/settings/param_rec.h"
#include "core/shell/data_pick.h"
#include "core/shell/data_pick_model.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace tickwise {

class ITc2005Server;
class TcServerConnection;

// Runs the dialog modally. `favorites` is the program-wide FavoritesList, loaded from and saved
// to the symbol-list file of each source type by the dialog. Returns the choices after OK,
// nothing when the user cancelled or the dialog could not start (its message already shown).
// `server` is the TC2005 server when one is connected, else null (the server type then cannot
// be chosen: "Can't connect to TC2005 Server.").
std::optional<DataPickResult> RunDataPickDialog(QWidget* parent, const DataPickStart& start,
                                                TParamRecList& favorites, IMessageSink& messages,
                                                ITc2005Server* server);
// The same, connecting through the program's one server connection when the server type is
// chosen (the first connection greets with "Connected to TC2005 v...").
std::optional<DataPickResult> RunDataPickDialog(QWidget* parent, const DataPickStart& start,
                                                TParamRecList& favorites, IMessageSink& messages,
                                                TcServerConnection& connection);

// The window over DataPickModel: its controls carry the names of the form (cbFileType,
// RzDirectoryTree1, lblDir, FileListBox1, ListBox1, Edit1, lbFavorites, ckUseFavList, cmboSorts,
// rgPeriod, rgChartOpt, cmdF1, cmdF2, lblFile1, lblFile2, cmdOk, cmdCancel), so that tests find
// them by object name.
class DataPickDialog : public QDialog {
 public:
  // Throws ETcServerError when the start's source type is the TC2005 server and it cannot be
  // reached.
  DataPickDialog(QWidget* parent, const DataPickStart& start, TParamRecList& favorites,
                 IMessageSink& messages, Tc2005Connector connect_server);
  ~DataPickDialog() override;

  DataPickModel& Model() { return *model_; }
  DataPickResult Result() const { return model_->Result(); }

  // What the window's controls do; public so that the list widgets can report to it.
  void DropOnFavorites();
  void DeleteFavorites();
  void LeaveFavorites();
  void StartEdit1Drag();

 private:
  void BuildControls();
  void Connect();
  void SourceTypeChosen(int index);
  void FolderChosen();
  void OkClicked();
  void RatioClicked(int tag);
  // Shows what the model holds.
  void Refresh();
  void ShowFolder();
  // Puts the focus back on the symbol field after a refusal.
  void Refused();
  // Runs a control's action; an error of the core is shown, never thrown into Qt.
  template <typename Action>
  void Guarded(Action action);

  IMessageSink& messages_;
  std::unique_ptr<DataPickModel> model_;
  bool refreshing_ = false;
  QString pending_scroll_;  // the folder whose loading brings the current folder into view
  std::vector<std::string> shown_files_, shown_list_, shown_favorites_, shown_sorts_;

  QComboBox* cbFileType_ = nullptr;
  QGroupBox* folderGroup_ = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QTreeView* RzDirectoryTree1_ = nullptr;
  QLabel* lblDir_ = nullptr;
  QLabel* lblPick_ = nullptr;
  QListWidget* FileListBox1_ = nullptr;
  QListWidget* ListBox1_ = nullptr;
  QLabel* lblSorts_ = nullptr;
  QComboBox* cmboSorts_ = nullptr;
  QLineEdit* Edit1_ = nullptr;
  QGroupBox* favoritesGroup_ = nullptr;
  QListWidget* lbFavorites_ = nullptr;
  QCheckBox* ckUseFavList_ = nullptr;
  QGroupBox* relStrengthGroup_ = nullptr;
  QPushButton* cmdF1_ = nullptr;
  QPushButton* cmdF2_ = nullptr;
  QLabel* lblFile1_ = nullptr;
  QLabel* lblFile2_ = nullptr;
  QGroupBox* rgPeriod_ = nullptr;
  QButtonGroup* periodButtons_ = nullptr;
  QGroupBox* rgChartOpt_ = nullptr;
  QButtonGroup* chartOptButtons_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

// The private drag format of the symbol field: only the favourites list accepts it.
inline constexpr const char* kEdit1MimeType = "application/x-tickwise-pick-symbol";

}  // namespace tickwise
