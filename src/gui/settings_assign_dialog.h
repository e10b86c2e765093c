// The settings assignment dialog "Assign chart oscillator settings": the user picks the symbol
// or file whose charts shall use the settings being saved. Its rules are SettingsAssignModel's.
#pragma once

#include <QDialog>
#include <string>

#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/settings/assign_rules.h"
#include "core/settings/param_rec.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace tickwise {

class SettingsAssignDialog : public QDialog {
 public:
  // `data_dir` is the data folder of `source` (unused for the TC2005 server).
  SettingsAssignDialog(QWidget* parent, SourceType source, const std::string& program_dir,
                       const std::string& data_dir, TParamRecList& settings_list,
                       IMessageSink& messages);

  // False when the dialog must not be shown (the TC2005 server without a chart list: the message
  // has been shown); the dialog then answers Cancel.
  bool Start();
  // A new current folder, as a click in the folder tree makes it.
  void ChangeDirectory(const QString& dir);
  const SettingsAssignModel& Model() const { return model_; }

 private:
  void ShowLists();
  void Choose(const QString& text);
  void OkClicked();

  SettingsAssignModel model_;
  std::string data_dir_;
  QLabel* lbl_source_type_;
  QLabel* lbl_source_folder_;
  QLabel* lbl_dir_;
  QTreeView* tree_;
  QFileSystemModel* folders_;
  QListWidget* file_list_;
  QListWidget* list_box_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Runs the dialog modally; true when an entry went to the end of `settings_list`.
bool RunSettingsAssignDialog(QWidget* parent, SourceType source, const std::string& program_dir,
                             const std::string& data_dir, TParamRecList& settings_list,
                             IMessageSink& messages);

}  // namespace tickwise
