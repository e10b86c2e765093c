// The settings editor and the assignment dialog, driven offscreen as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>

#include "core/common/texts.h"
#include "core/settings/settings_files.h"
#include "core/shell/app_state.h"
#include "gui/settings_assign_dialog.h"
#include "gui/settings_editor_dialog.h"
#include "gui/widgets/colour_button.h"
#include "gui/widgets/spin_field.h"
#include "samplegen/binary_samples.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

// Returns the test binary's single QApplication, creating it on first use; if a QApplication
// already exists it is reused, so helpers that make their own do not clash with this one.
QApplication& App() {
  // argc and argv are static because QApplication keeps referring to them for as long as it lives.
  static int argc = 1;
  static char name[] = "tickwise_gui_tests";
  static char* argv[] = {name, nullptr};
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  // Never destroyed: Qt's own globals are gone by the time static objects are.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// Finds a named child at any depth and records a failure naming it when absent; the pointer is
// returned as found, so a caller still gets null after the failure is reported.
template <typename T>
T* Find(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Runs `act` on the next modal dialog once it is shown; a dialog still open after five seconds
// is closed, so that a test that goes wrong fails instead of hanging.
void OnNextModal(std::function<void(QDialog&)> act) {
  // A zero-delay timer only fires once an event loop runs, which happens inside the modal dialog's
  // own exec loop, so `act` sees the dialog that the caller's next click opens.
  QTimer::singleShot(0, [act] {
    if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) act(*dialog);
  });
  // This guard is not cancelled; when the dialog closed normally there is usually no modal widget
  // left and it does nothing.
  QTimer::singleShot(5000, [] {
    if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
}

class SettingsEditorTest : public ::testing::Test {
 protected:
  // The C locale makes decimal fields show "2.5" with a point whatever the machine's locale, and
  // the one daily file in the first data folder gives the assignment dialog something to list.
  void SetUp() override {
    App();
    QLocale::setDefault(QLocale::c());
    app_.Source = SourceType::Ascii;
    sources_.DataDirs[0] = data_.path();
    data_.Write("IBM_D.TXT", "20050103,10,11,9,10.5,1000\n");
  }
  // The editor is shown at once because several tests check isVisible, which stays false for every
  // widget of a window that has not been shown.
  std::unique_ptr<SettingsEditorDialog> Editor(const std::string& chart_title = "") {
    auto editor =
        std::make_unique<SettingsEditorDialog>(nullptr, app_, messages_, chart_title, sources_);
    editor->show();
    return editor;
  }
  // Moves to the indicator tab (index 1) and picks a kind; kinds count from 1 and combo rows from
  // 0, so kind 10 is row 9.
  void SelectKind(QWidget& editor, int kind) {
    Find<QTabWidget>(editor, "PageControl1")->setCurrentIndex(1);
    Find<QComboBox>(editor, "cbOscList")->setCurrentIndex(kind - 1);
  }
  // Types as a user does: selects all, deletes, types the new text, then presses Return on the
  // spin field itself so it accepts or refuses the entry.
  void Type(QWidget& editor, const char* field, const QString& text) {
    auto* spin = Find<widgets::SpinField>(editor, field);
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(spin, Qt::Key_Return);
  }
  QString Shown(QWidget& editor, const char* field) {
    return Find<widgets::SpinField>(editor, field)->text();
  }
  // Keeps names ending in ".prm" that have at least one character before that ending.
  std::vector<std::string> SettingsFiles() const {
    std::vector<std::string> files;
    for (const auto& name : home_.Names())
      if (name.size() > 4 && name.substr(name.size() - 4) == ".prm") files.push_back(name);
    return files;
  }
  // Reads a settings file straight from disk, so checks see what the editor actually wrote rather
  // than what it shows.
  TPlotRecList Load(const std::string& file) {
    TPlotRecList list;
    list.LoadFromFile(home_.File(file), messages_);
    return list;
  }
  // Saves for the symbol of `file` through the assignment dialog.
  void SaveForSymbol(QWidget& editor, const QString& file) {
    // The handler has to be queued before the click, because the click opens a modal dialog whose
    // loop does not return until that dialog closes.
    OnNextModal([file](QDialog& dialog) {
      auto* files = dialog.findChild<QListWidget*>("FileListBox1");
      const auto items = files->findItems(file, Qt::MatchExactly);
      // An ASSERT in the lambda only leaves the lambda, so when the file is not listed the dialog
      // stays open until the five-second guard rejects it.
      ASSERT_EQ(items.size(), 1);
      files->setCurrentItem(items[0]);
      QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>(editor, "cmdSaveAs"), Qt::LeftButton);
  }

  // Declared before app_ on purpose: members are built in declaration order, and app_'s
  // initializer uses home_.path() and messages_.
  TempDir home_, data_;
  RecordingMessageSink messages_;
  AppState app_{home_.path(), messages_};
  // Left default except for the first data folder, which SetUp fills in.
  SettingsEditorSources sources_;
};

TEST_F(SettingsEditorTest, OpensWithDefaultsAndTheChartTypeTab) {
  auto editor = Editor("ACME");
  EXPECT_EQ(editor->windowTitle(), "Chart and indicator settings editor");
  EXPECT_EQ(Find<QComboBox>(*editor, "cbPRMs")->currentText(), "Defaults");
  EXPECT_EQ(Find<QTabWidget>(*editor, "PageControl1")->currentIndex(), 0);
  // Thirty indicator kinds are offered; row 0's text is checked exactly as the program spells it.
  EXPECT_EQ(Find<QComboBox>(*editor, "cbOscList")->count(), 30);
  EXPECT_EQ(Find<QComboBox>(*editor, "cbOscList")->itemText(0), " Mov Avg Arithmatic");
  // The fourth radio button (index 3) of the chart-type group is the OHLC bar, checked by default.
  auto* ohlc = editor->findChild<QGroupBox*>("rgChartType")->findChildren<QRadioButton*>()[3];
  EXPECT_EQ(ohlc->text(), "OHLC Bar");
  EXPECT_TRUE(ohlc->isChecked());
  EXPECT_EQ(Find<QPushButton>(*editor, "cmdSaveAs")->text(), "Save &for Symbol ...");
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(SettingsEditorTest, APageShowsTheRowsOfItsKind) {
  auto editor = Editor();
  // Kind 10 defaults to a length of 13 and 1.25 standard deviations, with a single colour row, so
  // the second colour label is hidden.
  SelectKind(*editor, 10);
  EXPECT_EQ(Find<QLabel>(*editor, "lblNumVars")->text(), "Mov Avg Length:");
  EXPECT_EQ(Shown(*editor, "IseNumVars"), "13");
  EXPECT_EQ(Find<QLabel>(*editor, "lblVar1")->text(), "# Std Dev above Mov Avg:");
  EXPECT_EQ(Shown(*editor, "FseVar1"), "1.25");
  EXPECT_EQ(Find<QLabel>(*editor, "lblClr0")->text(), "Band color:");
  EXPECT_FALSE(Find<QLabel>(*editor, "lblClr1")->isVisible());
  SelectKind(*editor, 5);
  // Kind 5 hides the price-field radio and shows the relaxed check box, checked by default.
  EXPECT_FALSE(Find<QRadioButton>(*editor, "rbUzCl")->isVisible());
  EXPECT_TRUE(Find<QCheckBox>(*editor, "ckUzRelaxed")->isVisible());
  EXPECT_TRUE(Find<QCheckBox>(*editor, "ckUzRelaxed")->isChecked());
  SelectKind(*editor, 7);
  // Kind 7 has neither a line count nor any numeric parameter, so both fields are hidden.
  EXPECT_FALSE(Find<QWidget>(*editor, "IseNumVars")->isVisible());
  EXPECT_FALSE(Find<QWidget>(*editor, "FseVar0")->isVisible());
  SelectKind(*editor, 1);
  EXPECT_TRUE(Find<QWidget>(*editor, "FseVar1")->isVisible());
  // The second parameter is shown but disabled while the line count is 1; typing 2 enables it and
  // leaves the third disabled.
  EXPECT_FALSE(Find<QWidget>(*editor, "FseVar1")->isEnabled());
  Type(*editor, "IseNumVars", "2");
  EXPECT_TRUE(Find<QWidget>(*editor, "FseVar1")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(*editor, "FseVar2")->isEnabled());
}

TEST_F(SettingsEditorTest, AChangeSavedForASymbolIsThereWhenTheEditorOpensAgainAndCanBeDeleted) {
  {
    auto editor = Editor();
    SelectKind(*editor, 15);
    Type(*editor, "FseVar0", "21");
    SaveForSymbol(*editor, "IBM_D.TXT");
    // The combo moves to the new entry, named IBM after the data file IBM_D.TXT.
    EXPECT_EQ(Find<QComboBox>(*editor, "cbPRMs")->currentText(), "IBM");
  }
  // Two entries now: Defaults and the new one, which remembers the data file it was assigned from.
  ASSERT_EQ(app_.SettingsList.Count(), 2u);
  EXPECT_EQ(app_.SettingsList[1].Name, "IBM");
  EXPECT_EQ(app_.SettingsList[1].SourcePath, data_.File("IBM_D.TXT"));
  // Record 15 holds 21 in IBM.prm while Defaults.prm keeps 13, so saving for a symbol leaves
  // Defaults untouched.
  EXPECT_EQ(Load("IBM.prm")[15].Params[0], 21.0f);
  EXPECT_EQ(Load("Defaults.prm")[15].Params[0], 13.0f);

  // A chart title of "IBM" makes the editor open on that entry with its saved values.
  auto editor = Editor("IBM");
  auto* list = Find<QComboBox>(*editor, "cbPRMs");
  EXPECT_EQ(list->currentText(), "IBM");
  SelectKind(*editor, 15);
  EXPECT_EQ(Shown(*editor, "FseVar0"), "21");

  list->setFocus();
  // Delete on the combo removes the selected entry's file and list entry and falls back to
  // Defaults, whose value 13 is shown again.
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_FALSE(std::filesystem::exists(home_.File("IBM.prm")));
  EXPECT_EQ(app_.SettingsList.Count(), 1u);
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentText(), "Defaults");
  EXPECT_EQ(Shown(*editor, "FseVar0"), "13");
  // A second Delete, now on Defaults, is refused with a single message and the file stays on disk.
  QTest::keyClick(list, Qt::Key_Delete);  // Defaults stays
  EXPECT_EQ(messages_.messages,
            std::vector<std::string>{std::string(texts::kEditorDontDeleteDefaults)});
  EXPECT_TRUE(std::filesystem::exists(home_.File("Defaults.prm")));
}

TEST_F(SettingsEditorTest, CancellingTheAssignmentWritesNothing) {
  auto editor = Editor();
  // Cancel is queued before Save for Symbol is clicked, for the same reason as in SaveForSymbol.
  OnNextModal([](QDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*editor, "cmdSaveAs"), Qt::LeftButton);
  EXPECT_EQ(SettingsFiles(), std::vector<std::string>{"Defaults.prm"});
  EXPECT_EQ(app_.SettingsList.Count(), 1u);
}

TEST_F(SettingsEditorTest, FactorySettingsRestoreDefaults) {
  auto editor = Editor();
  SelectKind(*editor, 15);
  Type(*editor, "FseVar0", "30");
  // cmdSave writes the shown values to Defaults.prm; CmdRestoreDefaults then puts the factory
  // value 13 back both in the file and in the field.
  QTest::mouseClick(Find<QPushButton>(*editor, "cmdSave"), Qt::LeftButton);
  EXPECT_EQ(Load("Defaults.prm")[15].Params[0], 30.0f);
  QTest::mouseClick(Find<QPushButton>(*editor, "CmdRestoreDefaults"), Qt::LeftButton);
  EXPECT_EQ(Load("Defaults.prm")[15].Params[0], 13.0f);
  EXPECT_EQ(Shown(*editor, "FseVar0"), "13");
}

TEST_F(SettingsEditorTest, ARefusedEntryStoresNothing) {
  auto editor = Editor();
  SelectKind(*editor, 8);
  EXPECT_EQ(Shown(*editor, "FseVar0"), "2.5");
  // Every text in this list is refused, so the field keeps showing 2.5 after all five tries.
  for (const char* text : {"nan", "abc", "-1", "1000", "1e1"}) Type(*editor, "FseVar0", text);
  EXPECT_EQ(Shown(*editor, "FseVar0"), "2.5");
  SelectKind(*editor, 1);
  // 9 is refused as a line count for kind 1 and the field goes back to 1.
  Type(*editor, "IseNumVars", "9");
  EXPECT_EQ(Shown(*editor, "IseNumVars"), "1");
  // The model stores 0.025 for kind 8 while the field shows 2.5, so this field shows the stored
  // value times 100: 0.025 × 100 = 2.5.
  EXPECT_EQ(editor->Model().Record(8).Params[0], 0.025f);
  EXPECT_EQ(editor->Model().Record(1).NumLines, 1);
}

TEST_F(SettingsEditorTest, TheServerWithoutAChartListSaysSoAndWritesNothing) {
  // With the server source and no symbols file in the home folder, Save for Symbol stops with a
  // message before any dialog opens.
  app_.Source = SourceType::Tc2005Server;
  auto editor = Editor();
  QTest::mouseClick(Find<QPushButton>(*editor, "cmdSaveAs"), Qt::LeftButton);
  EXPECT_EQ(messages_.messages, std::vector<std::string>{std::string(texts::kAssignNoChartList)});
  EXPECT_EQ(SettingsFiles(), std::vector<std::string>{"Defaults.prm"});
}

TEST_F(SettingsEditorTest, TheServerListsTheSymbolsOfItsChartList) {
  TParamRecList symbols;
  symbols.Add({"ACME", ""});
  symbols.Add({"GLBX", ""});
  // The symbols file is written to the home folder, which is where the dialog for this source type
  // looks for it.
  symbols.SaveToFile(home_.File("Tc2000v4Symbols.Lst"));
  SettingsAssignDialog dialog(nullptr, SourceType::Tc2005Server, home_.path(), "",
                              app_.SettingsList, messages_);
  // Start must succeed before the dialog is shown; every dialog test here calls it first.
  ASSERT_TRUE(dialog.Start());
  dialog.show();
  EXPECT_EQ(Find<QLabel>(dialog, "lblSourceType")->text(), "TC2000 Server");
  EXPECT_FALSE(Find<QWidget>(dialog, "RzDirectoryTree1")->isVisible());
  auto* list = Find<QListWidget>(dialog, "ListBox1");
  ASSERT_EQ(list->count(), 2);
  // Clicking row 1 in the viewport copies the symbol GLBX into Edit1, and OK then stores the
  // symbol itself as the entry's SourcePath.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(Find<QLineEdit>(dialog, "Edit1")->text(), "GLBX");
  QTest::mouseClick(Find<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(app_.SettingsList[app_.SettingsList.Count() - 1].SourcePath, "GLBX");
}

TEST_F(SettingsEditorTest, MetaStockFoldersListTheSecuritiesOfTheirMasterFile) {
  const std::string folder = data_.File("ms");
  std::filesystem::create_directories(folder);
  // The master file holds one security record; its first field, 1, turns into F1.DAT in the path
  // of the entry added below.
  samples::WriteBytes(folder + "/MASTER",
                      samples::MetaStockMasterFile({{1, 20, "ACME CORP", "ACME"}}));
  SettingsAssignDialog dialog(nullptr, SourceType::MetaStock, home_.path(), data_.path(),
                              app_.SettingsList, messages_);
  ASSERT_TRUE(dialog.Start());
  dialog.show();
  EXPECT_EQ(Find<QLabel>(dialog, "lblSourceType")->text(), "MetaStock");
  EXPECT_FALSE(Find<QWidget>(dialog, "FileListBox1")->isVisible());
  auto* list = Find<QListWidget>(dialog, "ListBox1");
  // The list stays empty until ChangeDirectory points the dialog at the folder holding the master
  // file.
  EXPECT_EQ(list->count(), 0);
  dialog.ChangeDirectory(QString::fromStdString(folder));
  ASSERT_EQ(list->count(), 1);
  list->setCurrentRow(0);
  QTest::mouseClick(Find<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(messages_.beeps, 1);  // F1.DAT is missing: said, and the entry is added all the same
  const TParamRecObj& added = app_.SettingsList[app_.SettingsList.Count() - 1];
  EXPECT_EQ(added.Name, "ACME CORP");
  EXPECT_EQ(added.SourcePath, folder + "/F1.DAT");
}

// OK with nothing chosen must beep once, keep the dialog open and add no entry.
TEST_F(SettingsEditorTest, OkWithoutAChoiceBeepsAndStaysOpen) {
  SettingsAssignDialog dialog(nullptr, SourceType::Ascii, home_.path(), data_.path(),
                              app_.SettingsList, messages_);
  ASSERT_TRUE(dialog.Start());
  dialog.show();
  // lblDir shows the data folder passed to the constructor.
  EXPECT_EQ(Find<QLabel>(dialog, "lblDir")->text(), QString::fromStdString(data_.path()));
  QTest::mouseClick(Find<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
  EXPECT_EQ(messages_.beeps, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(app_.SettingsList.Count(), 1u);
}

// What the editor writes is what tickwise-cli reads back, value for value.
TEST_F(SettingsEditorTest, AFileWrittenByTheEditorReadsBackWithTheValuesEntered) {
  // The command-line program is looked for one folder up from the test binary, under
  // apps/tickwise-cli.
  const QString cli = QCoreApplication::applicationDirPath() + "/../apps/tickwise-cli/tickwise-cli";
  ASSERT_TRUE(QFileInfo(cli).isExecutable()) << "build tickwise-cli first: " << cli.toStdString();
  // The colour chooser is replaced so a colour button takes 0x123456 with no dialog; it is set
  // back to nullptr before saving so later tests get the usual chooser.
  widgets::ColourButton::SetChooser(
      [](const QColor&, QWidget*) -> std::optional<QColor> { return QColor(0x12, 0x34, 0x56); });
  auto editor = Editor();
  // Radio button index 4 of the chart-type group is what appears as style=4 in record 0.
  editor->findChild<QGroupBox*>("rgChartType")->findChildren<QRadioButton*>()[4]->click();
  SelectKind(*editor, 1);
  Type(*editor, "IseNumVars", "2");
  Type(*editor, "FseVar1", "40");
  SelectKind(*editor, 4);
  Type(*editor, "FseVar1", "3");
  Type(*editor, "FseVar2", "2.5");
  // ColorBtn0 on kind 4 takes the chooser's colour, printed as 563412: the red, green and blue
  // bytes 12, 34, 56 in reverse order.
  QTest::mouseClick(Find<QWidget>(*editor, "ColorBtn0"), Qt::LeftButton);
  SelectKind(*editor, 8);
  Type(*editor, "FseVar0", "2.5");
  SelectKind(*editor, 10);
  Type(*editor, "IseNumVars", "20");
  Type(*editor, "FseVar1", "1.75");
  SelectKind(*editor, 6);
  Find<QCheckBox>(*editor, "ckDoRecycle")->click();
  SelectKind(*editor, 19);
  Find<QRadioButton>(*editor, "rbUzLo")->click();
  Find<QTabWidget>(*editor, "PageControl1")->setCurrentIndex(2);
  // On the colours tab, the third radio button of rgColors picks which chart colour ColorButton1
  // sets; its result shows in chart-colours.
  editor->findChild<QGroupBox*>("rgColors")->findChildren<QRadioButton*>()[2]->click();
  QTest::mouseClick(Find<QWidget>(*editor, "ColorButton1"), Qt::LeftButton);
  widgets::ColourButton::SetChooser(nullptr);
  QTest::mouseClick(Find<QPushButton>(*editor, "cmdSave"), Qt::LeftButton);

  const auto result =
      testing::RunCommand(cli.toStdString(), {"settings", home_.File("Defaults.prm")});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto lines = testing::SplitLines(result.out);
  // The first line comes before the records, so record r is on line r + 1, which is what the `has`
  // helper adds.
  ASSERT_EQ(lines.size(), 32u) << result.out;
  const auto has = [&](int record, const std::string& part) {
    return lines[static_cast<std::size_t>(record) + 1].find(part) != std::string::npos;
  };
  EXPECT_TRUE(has(0, "style=4")) << lines[1];
  EXPECT_TRUE(has(0, "chart-colours=C0C0C0,000000,563412,563412")) << lines[1];
  // Kind 1 keeps its default 13 and 52 around the typed 40, with two lines as typed.
  EXPECT_TRUE(has(1, "lines=2 params=2:13,40,52,0")) << lines[2];
  EXPECT_TRUE(has(4, "params=3:13,0.03,0.025,0 line-colours=563412,000000,000000 band=563412"))
      << lines[5];
  // The 2.5 typed for kind 8 is stored as 0.025, the factor of 100 shown in
  // ARefusedEntryStoresNothing.
  EXPECT_TRUE(has(8, "params=1:0.025,0,0,0")) << lines[9];
  // The typed length 20 and 1.75 sit next to the untouched 21 and 1.5.
  EXPECT_TRUE(has(10, "params=3:20,21,1.75,1.5")) << lines[11];
  // relaxed=yes is the default; recycle=yes comes from the click on ckDoRecycle.
  EXPECT_TRUE(has(6, "relaxed=yes recycle=yes")) << lines[7];
  EXPECT_TRUE(has(19, "price-field=1")) << lines[20];
}

// Pictures of the dialogs for the documentation (written when TICKWISE_SCREENSHOT_DIR is set).
TEST_F(SettingsEditorTest, TheDialogsDrawThemselves) {
  // Empty when the variable is unset: the pictures are still grabbed and checked, just not saved.
  const QString out = qEnvironmentVariable("TICKWISE_SCREENSHOT_DIR");
  auto editor = Editor();
  editor->resize(620, 420);
  const char* names[] = {"settings-editor-chart-type.png", "settings-editor-indicator.png",
                         "settings-editor-colours.png"};
  for (int tab = 0; tab < 3; ++tab) {
    Find<QTabWidget>(*editor, "PageControl1")->setCurrentIndex(tab);
    if (tab == 1) Find<QComboBox>(*editor, "cbOscList")->setCurrentIndex(3);
    // Lets layout and painting finish after the tab or kind change, so the grab shows the new
    // page.
    QApplication::processEvents();
    const QPixmap picture = editor->grab();
    EXPECT_FALSE(picture.isNull());
    if (!out.isEmpty()) picture.save(out + "/" + names[tab]);
  }
  Find<QTabWidget>(*editor, "PageControl1")->setCurrentIndex(1);
  Find<QComboBox>(*editor, "cbOscList")->setCurrentIndex(4);  // a countdown kind
  QApplication::processEvents();
  const QPixmap countdown = editor->grab();
  EXPECT_FALSE(countdown.isNull());
  if (!out.isEmpty()) countdown.save(out + "/settings-editor-countdown.png");

  // A tidy folder of its own, shown from its parent down.
  const std::string ascii = data_.File("ascii");
  std::filesystem::create_directories(ascii);
  // Sibling folders give the directory tree more than one entry to show next to ascii.
  for (const char* folder : {"csi", "metastock", "tc2000"})
    std::filesystem::create_directories(data_.File(folder));
  for (const char* file : {"ACME_D.TXT", "ACME_W.TXT", "GLBX.csv", "IBM_D.TXT"})
    data_.Write("ascii/" + std::string(file), "x");
  SettingsAssignDialog dialog(nullptr, SourceType::Ascii, home_.path(), ascii, app_.SettingsList,
                              messages_);
  ASSERT_TRUE(dialog.Start());
  auto* tree = Find<QTreeView>(dialog, "RzDirectoryTree1");
  auto* folders = dynamic_cast<QFileSystemModel*>(tree->model());
  ASSERT_NE(folders, nullptr);
  // The tree's root is moved up to the parent folder, so ascii appears among its siblings.
  tree->setRootIndex(folders->index(QString::fromStdString(data_.path())));
  auto* files = Find<QListWidget>(dialog, "FileListBox1");
  files->setCurrentRow(0);
  dialog.show();
  // QFileSystemModel fills itself in from a worker thread, so about 200 ms of event processing
  // lets the tree populate before the grab.
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QTest::qWait(10);
  }
  const QPixmap picture = dialog.grab();
  EXPECT_FALSE(picture.isNull());
  if (!out.isEmpty()) picture.save(out + "/settings-assign.png");
}

}  // namespace
}  // namespace tickwise
