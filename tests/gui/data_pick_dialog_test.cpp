/*
 * Drives the data-pick dialog through its child widgets, found by object name, against temporary
 * folders and a fake server. The fixture fills a folder of three plain files, a folder whose
 * master file lists two symbols, and a home folder used as the program folder; each test then
 * opens the dialog with Open and clicks, types, drops or switches types on it. Outcomes are read
 * from the dialog's result, from the favourite list files it writes into the home folder, and from
 * the messages and beeps the recording sink collects. RunDataPickDialog is checked for its modal
 * run and for a server that cannot be reached.
 */
#include "gui/data_pick_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>

#include "core/common/safe_file.h"
#include "core/data/fake_tc2005_server.h"
#include "platform/tc2005_dbus_client.h"
#include "support/binary_fixtures.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

namespace fs = std::filesystem;
using testing::FakeTc2005Server;
using testing::TempDir;

// One QApplication per process. argc and argv are static because QApplication keeps referring to
// them, and the application is never deleted, so it lives until the process ends.
void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "tickwise_gui_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Asserts exactly one exact match and scrolls it into view, so its rectangle lies inside the
// viewport. It then clicks with a real mouse event, which runs the dialog's click handling in a
// way setCurrentRow would not.
void ClickItem(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text.toStdString();
  list->scrollToItem(found[0]);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
}

// Name and source path of each entry of a saved list, in the list's own order.
std::vector<std::pair<std::string, std::string>> ReadList(const std::string& path) {
  TParamRecList list;
  list.LoadFromFile(path);
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& e : list.Items()) entries.emplace_back(e.Name, e.SourcePath);
  return entries;
}

class DataPickDialogTest : public ::testing::Test {
 protected:
  DataPickDialogTest() {
    EnsureApplication();
    // Three plain files with one byte each; the dialog lists them by name only.
    for (const char* name : {"IBMX.TXT", "msft.txt", "G1.GRP"}) ascii_.Write(name, "x");
    samples::WriteBytes(
        metastock_.File("MASTER"),
        samples::MetaStockMasterFile({{1, 20, "IBM CORP", "IBM"}, {2, 28, "CORN MAR05", "CH05"}}));
    // The home folder is the program folder, where the favourite list files appear. The tests
    // below show the dialog opening on ascii_ for the plain-file source.
    start_.ProgramDir = home_.path();
    start_.DataDirs = {ascii_.path(), metastock_.path(), home_.path(), home_.path()};
    server_.sort_names = {"Alpha"};
    // One chart list named Tech; the second vector holds a number for that list.
    server_.chart_lists = {{"Tech"}, {7}};
    // The list's two symbols and, in the parallel vector, their descriptions.
    server_.list_symbols = {{"MSFT", "AAPL"}, {"Microsoft", "Apple"}};
  }

  std::unique_ptr<DataPickDialog> Open(SourceType source = SourceType::Ascii) {
    start_.Source = source;
    auto dialog = std::make_unique<DataPickDialog>(
        nullptr, start_, favorites_, messages_,
        [this]() -> ITc2005Server* { return server_reachable_ ? &server_ : nullptr; });
    dialog->show();
    // Waiting for exposure makes widget visibility and geometry real before any click.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  template <typename T>
  static T* Find(QWidget* dialog, const char* name) {
    T* widget = dialog->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  TempDir home_, ascii_, metastock_;
  DataPickStart start_;
  TParamRecList favorites_;
  RecordingMessageSink messages_;
  FakeTc2005Server server_;
  bool server_reachable_ = true;
};

TEST_F(DataPickDialogTest, PickAFileAndOk) {
  auto dialog = Open();
  auto* files = Find<QListWidget>(dialog.get(), "FileListBox1");
  auto* edit = Find<QLineEdit>(dialog.get(), "Edit1");
  // The file list is sorted, and Edit1 starts as the read-only mask "*.*".
  EXPECT_EQ(Items(files), (QStringList{"G1.GRP", "IBMX.TXT", "msft.txt"}));
  EXPECT_EQ(edit->text(), "*.*");
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(dialog->windowTitle(), "Pick file to chart");
  EXPECT_EQ(Find<QLabel>(dialog.get(), "lblDir")->text(), QString::fromStdString(ascii_.path()));
  EXPECT_FALSE(Find<QListWidget>(dialog.get(), "ListBox1")->isVisible());

  ClickItem(files, "msft.txt");
  EXPECT_EQ(edit->text(), "msft.txt");
  // The third radio button of the period group, which the result reports as monthly.
  QTest::mouseClick(Find<QGroupBox>(dialog.get(), "rgPeriod")->findChildren<QRadioButton*>()[2],
                    Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdOk"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const DataPickResult result = dialog->Result();
  EXPECT_EQ(result.ChartFile1, ascii_.File("msft.txt"));
  EXPECT_EQ(result.ChartInterval, Interval::Monthly);
  EXPECT_EQ(messages_.beeps, 0);
}

TEST_F(DataPickDialogTest, TheFolderTreeMovesTheFileList) {
  fs::create_directory(ascii_.File("sub"));
  ascii_.Write("sub/inner.csv", "x");
  auto dialog = Open();
  auto* tree = Find<QTreeView>(dialog.get(), "RzDirectoryTree1");
  // The user picks the subfolder in the tree.
  const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
  // Setting the tree's current folder stands for the user's pick and must refill the file list and
  // the folder label.
  tree->setCurrentIndex(folders->index(QString::fromStdString(ascii_.File("sub"))));
  EXPECT_EQ(Items(Find<QListWidget>(dialog.get(), "FileListBox1")), (QStringList{"inner.csv"}));
  EXPECT_EQ(Find<QLabel>(dialog.get(), "lblDir")->text(),
            QString::fromStdString(ascii_.File("sub")));
}

TEST_F(DataPickDialogTest, AHiddenFolderIsShownInTheTree) {
  // The program folder is ~/.local/share/tickwise by default, below a hidden folder.
  fs::create_directories(ascii_.File(".local/share/tickwise"));
  ascii_.Write(".local/share/tickwise/ACME.TXT", "x");
  start_.DataDirs[0] = ascii_.File(".local/share/tickwise");
  auto dialog = Open();
  auto* tree = Find<QTreeView>(dialog.get(), "RzDirectoryTree1");
  const auto* folders = static_cast<const QFileSystemModel*>(tree->model());
  // The tree starts on the hidden folder itself, and the folder's file is listed.
  EXPECT_EQ(folders->filePath(tree->currentIndex()).toStdString(), start_.DataDirs[0]);
  EXPECT_EQ(Items(Find<QListWidget>(dialog.get(), "FileListBox1")), QStringList{"ACME.TXT"});
}

TEST_F(DataPickDialogTest, SwitchingSourceTypesWritesTheFavourites) {
  auto dialog = Open();
  ClickItem(Find<QListWidget>(dialog.get(), "FileListBox1"), "IBMX.TXT");
  auto* favorites = Find<QListWidget>(dialog.get(), "lbFavorites");
  // Edit1 dropped onto the favourites.
  QMimeData data;
  // Edit1's drag carries its text under kEdit1MimeType; the favourites accept only that type.
  data.setData(kEdit1MimeType, "IBMX.TXT");
  const QPoint at = favorites->viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(favorites->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(favorites->viewport(), &drop);
  // The favourite is shown without its extension, and nothing is written yet.
  EXPECT_EQ(Items(favorites), QStringList{"IBMX"});
  EXPECT_FALSE(fs::exists(home_.File("AsciiSymbols.Lst")));

  Find<QComboBox>(dialog.get(), "cbFileType")->setCurrentIndex(1);  // MetaStock
  // Switching the source type writes the old type's favourites, name and full path, and shows the
  // new type's list, empty here.
  EXPECT_EQ(ReadList(home_.File("AsciiSymbols.Lst")),
            (std::vector<std::pair<std::string, std::string>>{{"IBMX", ascii_.File("IBMX.TXT")}}));
  EXPECT_TRUE(Items(favorites).isEmpty());
  EXPECT_EQ(dialog->windowTitle(), "Pick symbol to chart");
}

TEST_F(DataPickDialogTest, AMetaStockFolderShowsItsMasterList) {
  auto dialog = Open(SourceType::MetaStock);
  auto* list = Find<QListWidget>(dialog.get(), "ListBox1");
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(Find<QListWidget>(dialog.get(), "FileListBox1")->isVisible());
  // The master list keeps the master file's order, not sorted order.
  EXPECT_EQ(Items(list), (QStringList{"IBM CORP", "CORN MAR05"}));
  ClickItem(list, "CORN MAR05");
  EXPECT_EQ(Find<QLineEdit>(dialog.get(), "Edit1")->text(), "CORN MAR05");
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdOk"), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The result names the data file of the chosen record, not the folder.
  EXPECT_EQ(dialog->Result().ChartFile1, metastock_.File("F2.DAT"));
}

TEST_F(DataPickDialogTest, RefusalsBeepAndStay) {
  auto dialog = Open();
  auto* ok = Find<QPushButton>(dialog.get(), "cmdOk");
  auto* edit = Find<QLineEdit>(dialog.get(), "Edit1");
  // Activation lets the focus check below see where the refusal moves the focus.
  dialog->activateWindow();
  QTest::mouseClick(ok, Qt::LeftButton);  // the mask "*.*"
  EXPECT_EQ(messages_.beeps, 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  // A refusal beeps, keeps the dialog open and returns the focus to Edit1.
  EXPECT_EQ(QApplication::focusWidget(), edit);

  ClickItem(Find<QListWidget>(dialog.get(), "FileListBox1"), "G1.GRP");
  QTest::mouseClick(ok, Qt::LeftButton);  // a chart group file
  EXPECT_EQ(messages_.beeps, 2);

  ClickItem(Find<QListWidget>(dialog.get(), "FileListBox1"), "IBMX.TXT");
  QTest::mouseClick(Find<QCheckBox>(dialog.get(), "ckUseFavList"), Qt::LeftButton);
  // With the favourite list in use but empty, OK is refused as well.
  QTest::mouseClick(ok, Qt::LeftButton);  // no favourites to draw
  EXPECT_EQ(messages_.beeps, 3);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DataPickDialogTest, RelativeStrengthGroupSetsItsFiles) {
  start_.ChartOption = 2;
  auto dialog = Open();
  EXPECT_TRUE(Find<QGroupBox>(dialog.get(), "gbRelStrength")->isVisible());
  EXPECT_FALSE(Find<QGroupBox>(dialog.get(), "gbFavorites")->isVisible());
  ClickItem(Find<QListWidget>(dialog.get(), "FileListBox1"), "IBMX.TXT");
  // Each button takes the file picked at that moment; the label shows the shortened form of its
  // path.
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdF1"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(dialog.get(), "lblFile1")->text().toStdString(),
            ShortenedRatioLabel(ascii_.File("IBMX.TXT")));
  ClickItem(Find<QListWidget>(dialog.get(), "FileListBox1"), "msft.txt");
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdF2"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdOk"), Qt::LeftButton);
  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->Result().ChartFile1, ascii_.File("IBMX.TXT"));
  EXPECT_EQ(dialog->Result().ChartFile2, ascii_.File("msft.txt"));
}

TEST_F(DataPickDialogTest, TheDeleteKeyRemovesSelectedFavourites) {
  TParamRecList list;
  list.Add({"B", "/b"});
  list.Add({"A", "/a"});
  list.SaveToFile(home_.File("AsciiSymbols.Lst"));
  auto dialog = Open();
  auto* favorites = Find<QListWidget>(dialog.get(), "lbFavorites");
  // Favourites are shown sorted, whatever order the file holds, and several can be selected.
  EXPECT_EQ(Items(favorites), (QStringList{"A", "B"}));
  EXPECT_EQ(favorites->selectionMode(), QAbstractItemView::ExtendedSelection);
  ClickItem(favorites, "A");
  QTest::keyClick(favorites, Qt::Key_Delete);
  EXPECT_EQ(Items(favorites), QStringList{"B"});
  EXPECT_EQ(ReadList(home_.File("AsciiSymbols.Lst")).size(), 2u);  // written only later
}

TEST_F(DataPickDialogTest, TheServerShowsItsListsAndSymbols) {
  auto dialog = Open(SourceType::Tc2005Server);
  EXPECT_EQ(dialog->windowTitle(), "Pick a chart list and symbol to chart");
  EXPECT_EQ(Items(Find<QListWidget>(dialog.get(), "ListBox1")),
            (QStringList{"None", "Tech - Manually created chart list"}));
  auto* sorts = Find<QComboBox>(dialog.get(), "cmboSorts");
  EXPECT_TRUE(sorts->isVisible());
  EXPECT_EQ(sorts->currentText(), "Alpha");
  EXPECT_TRUE(Find<QCheckBox>(dialog.get(), "ckUseFavList")->isChecked());
  ClickItem(Find<QListWidget>(dialog.get(), "ListBox1"), "Tech - Manually created chart list");
  // Picking a list fills the favourites with its symbols, and Edit1 takes the first of them.
  EXPECT_EQ(Items(Find<QListWidget>(dialog.get(), "lbFavorites")), (QStringList{"MSFT", "AAPL"}));
  EXPECT_EQ(Find<QLineEdit>(dialog.get(), "Edit1")->text(), "MSFT");
  auto* symbols = Find<QListWidget>(dialog.get(), "lbFavorites");
  symbols->setFocus();
  // Moving through the symbols with the keyboard keeps Edit1 on the current one.
  QTest::keyClick(symbols, Qt::Key_Down);
  EXPECT_EQ(Find<QLineEdit>(dialog.get(), "Edit1")->text(), "AAPL");
}

TEST_F(DataPickDialogTest, AServerThatIsNotRunningReachesTheCaller) {
  start_.Source = SourceType::Tc2005Server;
  // With no server, the run returns no result and the dialog's message reaches the sink.
  EXPECT_EQ(RunDataPickDialog(nullptr, start_, favorites_, messages_,
                              static_cast<ITc2005Server*>(nullptr)),
            std::nullopt);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{"Can't connect to TC2005 Server."}));

  // Chosen inside the dialog: the message, and the dialog stays with its type.
  messages_.messages.clear();
  server_reachable_ = false;
  auto dialog = Open();
  auto* types = Find<QComboBox>(dialog.get(), "cbFileType");
  // Choosing the server type while it is unreachable reports the same message and puts both the
  // combo and the model back on the plain-file source.
  types->setCurrentIndex(4);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{"Can't connect to TC2005 Server."}));
  EXPECT_EQ(types->currentIndex(), 0);
  EXPECT_EQ(dialog->Model().Source(), SourceType::Ascii);
}

TEST_F(DataPickDialogTest, TheProgramsConnectionToAMissingServerReachesTheCaller) {
  // The real D-Bus client on a bus that is not there.
  TcServerConnection connection(
      [] { return CreateDbusTc2005Server(500, "unix:path=/nonexistent/tickwise-test-bus"); },
      messages_);
  start_.Source = SourceType::Tc2005Server;
  EXPECT_EQ(RunDataPickDialog(nullptr, start_, favorites_, messages_, connection), std::nullopt);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{"Unable to connect to TC2005 server.",
                                                          "Can't connect to TC2005 Server."}));
  // No favourite list is written for a server that was never reached.
  EXPECT_FALSE(fs::exists(home_.File("Tc2000v4Symbols.Lst")));
}

TEST_F(DataPickDialogTest, RunReturnsTheChoicesAfterOk) {
  // A zero timer fires only once RunDataPickDialog's modal loop runs, so it finds the dialog as
  // the active modal widget, picks the second file, IBMX.TXT in sorted order, and presses OK.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* files = dialog->findChild<QListWidget*>("FileListBox1");
    files->setCurrentRow(1);
    dialog->findChild<QPushButton*>("cmdOk")->click();
  });
  const auto result = RunDataPickDialog(nullptr, start_, favorites_, messages_,
                                        static_cast<ITc2005Server*>(nullptr));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->ChartFile1, ascii_.File("IBMX.TXT"));
  EXPECT_EQ(result->Source, SourceType::Ascii);
}

TEST_F(DataPickDialogTest, BadFilesGiveAMessageAndAreLeftAlone) {
  // A master file of garbage and a damaged symbol list.
  std::string garbage;
  // 400 bytes from a fixed formula, so the garbage is the same on every run.
  for (int i = 0; i < 400; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  samples::WriteBytes(metastock_.File("MASTER"), samples::Bytes(garbage.begin(), garbage.end()));
  const std::string damaged("\x01\x06\x09IBM", 6);
  home_.Write("EquisSymbols.Lst", damaged);
  auto dialog = Open(SourceType::MetaStock);
  // Opening with both bad files yields exactly one message and no favourites.
  EXPECT_EQ(messages_.messages.size(), 1u);
  EXPECT_TRUE(Items(Find<QListWidget>(dialog.get(), "lbFavorites")).isEmpty());
  auto* list = Find<QListWidget>(dialog.get(), "ListBox1");
  // Whatever the garbage makes of the master list, choosing from it and pressing OK must not
  // change the files checked below.
  if (list->count() > 0) {
    list->setCurrentRow(0);
    QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdOk"), Qt::LeftButton);
  }
  dialog->reject();
  // The damaged list is left unchanged in place, and a copy with the suffix .damaged is written
  // beside it.
  EXPECT_EQ(ReadFileContents(home_.File("EquisSymbols.Lst")), damaged);
  EXPECT_EQ(ReadFileContents(home_.File("EquisSymbols.Lst.damaged")), damaged);
}

TEST_F(DataPickDialogTest, Screenshot) {
  TParamRecList list;
  list.Add({"ACME", "/data/ACME.TXT"});
  list.Add({"IBMX", "/data/IBMX.TXT"});
  list.SaveToFile(home_.File("AsciiSymbols.Lst"));
  auto dialog = Open();
  ClickItem(Find<QListWidget>(dialog.get(), "FileListBox1"), "IBMX.TXT");
  dialog->resize(860, 440);
  // The tree reads its folders in the background, so the screenshot waits before grabbing.
  QTest::qWait(500);  // the tree reads its folders in the background
  const QString path = QDir::current().filePath("data-pick-dialog.png");
  // The picture is saved into the current working directory.
  EXPECT_TRUE(dialog->grab().save(path));

  // The server's lists and the relative-strength group.
  Find<QComboBox>(dialog.get(), "cbFileType")->setCurrentIndex(4);
  ClickItem(Find<QListWidget>(dialog.get(), "ListBox1"), "Tech - Manually created chart list");
  // The third chart option shows the relative-strength group, and cmdF1 fills its first file
  // before the second picture.
  QTest::mouseClick(Find<QGroupBox>(dialog.get(), "rgChartOpt")->findChildren<QRadioButton*>()[2],
                    Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(dialog.get(), "cmdF1"), Qt::LeftButton);
  EXPECT_TRUE(dialog->grab().save(QDir::current().filePath("data-pick-dialog-server.png")));
}

}  // namespace
}  // namespace tickwise
