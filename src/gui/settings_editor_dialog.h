// The settings editor "Chart and indicator settings editor".
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/settings/editor_model.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tickwise {

class AppState;

namespace widgets {
class ColourButton;
class DecimalSpinField;
class IntSpinField;
}  // namespace widgets

// What the editor needs of the main window besides the application state: the data folder of
// each file source (by SourceType: Ascii, MetaStock, TC2000 v3x, Csi), where the assignment
// dialog opens.
struct SettingsEditorSources {
  std::array<std::string, 4> DataDirs;
};

class SettingsEditorDialog : public QDialog {
 public:
  // `chart_title` is the Title of the current chart, empty when there is none.
  SettingsEditorDialog(QWidget* parent, AppState& app, IMessageSink& messages,
                       const std::string& chart_title, const SettingsEditorSources& sources = {});

  const SettingsEditorModel& Model() const { return model_; }

 private:
  void BuildChartTypePage(QWidget* page);
  void BuildIndicatorPage(QWidget* page);
  void BuildColoursPage(QWidget* page);
  void Connect();

  void ShowSettingsList();
  void ShowAll();
  void ShowChartPage();
  void ShowIndicatorPage();
  void ShowElementColour();
  void PaintPreview();
  // Takes what is typed in the number fields, as leaving them would.
  void CommitFields();

  void SaveClicked(bool for_symbol);
  void FactoryClicked();
  void DeleteSelected();

  AppState& app_;
  IMessageSink& messages_;
  SettingsEditorSources sources_;
  SettingsEditorModel model_;
  bool showing_ = false;  // controls are being filled from the model: no edits

  QLabel* lbl_params_;
  QComboBox* cb_prms_;
  QPushButton* cmd_save_;
  QPushButton* cmd_save_as_;
  QPushButton* cmd_restore_defaults_;
  QPushButton* cmd_done_;
  QTabWidget* tabs_;
  QButtonGroup* rg_chart_type_;
  QComboBox* cb_osc_list_;
  QLabel* lbl_num_vars_;
  widgets::IntSpinField* ise_num_vars_;
  std::array<QLabel*, 3> lbl_var_{};
  std::array<widgets::DecimalSpinField*, 3> fse_var_{};
  std::array<QLabel*, 3> lbl_clr_{};
  std::array<widgets::ColourButton*, 3> color_btn_{};
  QButtonGroup* price_buttons_;
  std::array<QRadioButton*, 3> rb_uz_{};
  QCheckBox* ck_uz_relaxed_;
  QCheckBox* ck_do_recycle_;
  QButtonGroup* rg_colors_;
  widgets::ColourButton* color_button1_;
  QLabel* img_bmp_;
};

// Runs the editor modally. `chart_title` is the Title of the selected chart, empty when there is
// none (the editor then starts with "Defaults").
void RunSettingsEditor(QWidget* parent, AppState& app, IMessageSink& messages,
                       const std::string& chart_title, const SettingsEditorSources& sources = {});

}  // namespace tickwise
