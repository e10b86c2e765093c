// The main window's chart commands (ShellCommands) on the offscreen platform: the list walk, the
// indicators of the next charts, chart groups, the interval, tiling, closing, image export,
// printing, the clipboard, the Modern look and the settings editor on Ctrl+E. The file and print
// dialogs are replaced through ShellCommands::Dialogs, so no modal dialog blocks a test.
#include "gui/shell_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/common/case_insensitive_path.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/shell/export_choices.h"
#include "core/shell/group_file.h"
#include "core/shell/group_load.h"
#include "core/shell/osc_list_file.h"
#include "gui/chart_window.h"
#include "gui_test_support.h"
#include "platform/clipboard_image.h"

namespace tickwise {
namespace {

using gui::ChartWindow;
using gui::ChosenFile;
using gui::FileDialogRequest;
using gui::MainCommand;
using gui_testing::Desk;
using gui_testing::WritePriceFile;

// Builds a request to open one file as a chart with the given frame; by default it asks for the
// price chart alone.
ChartToOpen ChartOf(const std::string& file, WindowRect bounds = {0, 80, 508, 327},
                    std::vector<IndicatorRequest> requests = {kPriceChartRequest}) {
  ChartToOpen chart;
  chart.args.first_name = file;
  chart.args.requests = std::move(requests);
  chart.bounds = bounds;
  return chart;
}

// "S1000.csv" and the like (appended, which also keeps GCC 12's -Wrestrict quiet).
std::string Numbered(const char* prefix, int number, const char* extension = "") {
  std::string name = prefix;
  name += std::to_string(number);
  name += extension;
  return name;
}

// Counts the ~*.tmp files in a folder, which is how these tests see the data files the program
// keeps: one per open chart.
std::size_t DataFilesIn(const std::string& dir) {
  return ListMatching(dir, "~*.tmp").size();
}

// Chart windows that exist as widgets, closed or not: a leaked window shows here.
std::size_t ChartWidgets() {
  // Hidden windows that have not been deleted are still top-level widgets, so they count here.
  std::size_t count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (dynamic_cast<ChartWindow*>(widget)) ++count;
  return count;
}

// A desk with the commands installed and dialogs that answer what the test sets.
struct ShellDesk {
  // The file hooks record each dialog title in `asked` and answer with whatever the test last put
  // in open_answer or save_answer; the print hook always answers false, as if the user cancelled.
  ShellDesk() {
    desk.Start();
    commands = std::make_unique<gui::ShellCommands>(*desk.main);
    commands->Install();
    // The hooks capture this, so answers set after construction are the ones returned.
    commands->Dialogs.OpenFile = [this](const FileDialogRequest& request) {
      asked.push_back(std::string(request.title));
      return open_answer;
    };
    commands->Dialogs.SaveFile = [this](const FileDialogRequest& request) {
      asked.push_back(std::string(request.title));
      proposed = request.proposed;
      folder = request.folder;
      return save_answer;
    };
    commands->Dialogs.Print = [](QPrinter&) { return false; };
  }
  // Members are destroyed in reverse order, commands before desk; resetting main here ends the
  // window first, while the commands installed on it still exist.
  ~ShellDesk() { desk.main.reset(); }

  gui::MainWindow& Main() { return *desk.main; }
  // Writes a price file of `bars` bars and opens it; on success it marks the chart as selected so
  // later commands act on it, and on failure it returns null.
  ChartWindow* Open(const std::string& name, WindowRect bounds = {0, 80, 508, 327},
                    int bars = 300) {
    ChartWindow* chart =
        Main().OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, name, bars), bounds));
    if (chart) Main().State().Selected.Activated(chart->Id());
    return chart;
  }
  // Used after every command that replaces a window, because the selection must point at the new
  // chart.
  void SelectFront() { Main().State().Selected.Activated(Main().ChartWindows().front()->Id()); }
  std::string Home() const { return desk.app->ProgramDir(); }
  std::vector<std::string>& Messages() { return desk.messages.messages; }

  Desk desk;
  std::unique_ptr<gui::ShellCommands> commands;
  std::optional<ChosenFile> open_answer;
  std::optional<ChosenFile> save_answer;
  std::vector<std::string> asked;
  std::string proposed;
  std::string folder;
};

TEST(ShellCommandsTest, NextAndPreviousReplaceTheSelectedChartAndWrap) {
  ShellDesk s;
  std::vector<std::string> files;
  for (const char* name : {"A.csv", "B.csv", "C.csv"})
    files.push_back(WritePriceFile(s.desk.data_dir, name, 200));
  // Position 0 with A open: Next goes to 1 (B) and 2 (C), wraps from 2 to 0 (A), and Previous
  // wraps from 0 back to 2 before moving to 1.
  s.Main().State().SetChartList(files);
  s.Main().State().ChartListPos = 0;
  ASSERT_NE(s.Main().OpenChartWindow(ChartOf(files[0])), nullptr);
  s.SelectFront();
  const struct {
    MainCommand command;
    const char* title;
    int position;
  } steps[] = {{MainCommand::Next, "B", 1},
               {MainCommand::Next, "C", 2},
               {MainCommand::Next, "A", 0},
               {MainCommand::Previous, "C", 2},
               {MainCommand::Previous, "B", 1}};
  for (const auto& step : steps) {
    s.Main().Action(step.command)->trigger();
    ASSERT_EQ(s.Main().ChartWindows().size(), 1u) << step.title;
    ChartWindow* chart = s.Main().ChartWindows().front();
    EXPECT_EQ(chart->Title(), step.title);
    EXPECT_EQ(s.Main().State().ChartListPos, step.position);
    // Below the main window, down to the bottom of the work area.
    EXPECT_EQ(chart->frameGeometry().top(), s.Main().Frame().Bottom());
    EXPECT_EQ(chart->frameGeometry().width(), s.Main().Frame().width);
    // One data file and one widget after every step shows that the replaced chart went away
    // together with its data file.
    EXPECT_EQ(DataFilesIn(s.Home()), 1u);
    EXPECT_EQ(ChartWidgets(), 1u);
    s.SelectFront();
  }
  EXPECT_TRUE(s.Messages().empty());
}

TEST(ShellCommandsTest, WalkingFiveHundredFilesLeavesOneWindowAndNoDataFile) {
  ShellDesk s;
  std::vector<std::string> files;
  for (int i = 0; i < 500; ++i)
    files.push_back(WritePriceFile(s.desk.data_dir, Numbered("S", 1000 + i, ".csv"), 60,
                                   static_cast<unsigned>(i + 1)));
  s.Main().State().SetChartList(files);
  // 499 is the last index, so the first Space wraps to 0.
  s.Main().State().ChartListPos = 499;  // the first Space opens the first file
  s.Main().activateWindow();
  for (int i = 0; i < 500; ++i) {
    // Space on the main window, which keeps the keyboard while the charts replace each other.
    QTRY_VERIFY_WITH_TIMEOUT(s.Main().isActiveWindow(), 2000);
    QTest::keyClick(&s.Main(), Qt::Key_Space);
    ASSERT_EQ(s.Main().State().ChartListPos, i);
    ASSERT_EQ(s.Main().ChartWindows().size(), 1u) << i;
    ASSERT_EQ(s.Main().ChartWindows().front()->Title(), Numbered("S", 1000 + i));
    ASSERT_EQ(ChartWidgets(), 1u) << i;
    ASSERT_EQ(DataFilesIn(s.Home()), 1u) << i;
  }
  // CloseAll has to remove every window together with its data file.
  s.Main().Action(MainCommand::CloseAll)->trigger();
  EXPECT_EQ(ChartWidgets(), 0u);
  EXPECT_EQ(DataFilesIn(s.Home()), 0u);
  EXPECT_TRUE(s.Messages().empty());
}

TEST(ShellCommandsTest, AGroupSavedAndLoadedBackRestoresItsCharts) {
  ShellDesk s;
  ChartWindow* a = s.Open("A.csv", {0, 100, 400, 300});
  ChartWindow* b = s.Open("B.csv", {420, 120, 500, 320});
  ChartWindow* c = s.Open("C.csv", {100, 450, 600, 280});
  ASSERT_TRUE(a && b && c);
  // Zoom and chart type are changed so the group must carry each chart's own state, not just its
  // place.
  b->Document().SetZoom(2);
  c->Document().SetChartType(4);
  std::map<std::string, QRect> bounds;
  for (ChartWindow* chart : s.Main().ChartWindows())
    bounds[chart->Title()] = chart->frameGeometry();

  testing::TempDir groups;
  // Chosen "three.GRP.txt" with filter 1 is written as "three.GRP.grp": the last extension becomes
  // .grp and the rest keeps its case.
  s.save_answer = ChosenFile{groups.File("three.GRP.txt"), 1};
  s.Main().Action(MainCommand::SaveGroup)->trigger();
  EXPECT_EQ(s.proposed, "C.grp");  // the selected chart's title
  const std::string saved = groups.File("three.GRP.grp");
  ASSERT_TRUE(std::filesystem::exists(saved));
  // The group folder is remembered with a trailing slash.
  EXPECT_EQ(s.Main().State().Registry.GroupDir, groups.path() + "/");
  const TGroupRecList records = ReadGroupFile(saved, s.desk.messages);
  ASSERT_EQ(records.Count(), 3u);
  EXPECT_EQ(records[0].Caption, "C");  // window order, most recently active first

  s.Main().Action(MainCommand::CloseAll)->trigger();
  EXPECT_EQ(ChartWidgets(), 0u);
  EXPECT_EQ(DataFilesIn(s.Home()), 0u);

  // The open hook hands back the group just saved.
  s.open_answer = ChosenFile{saved, 1};
  s.Main().Action(MainCommand::LoadGroup)->trigger();
  EXPECT_EQ(s.asked.back(), texts::kLoadGroupTitle);
  ASSERT_EQ(s.Main().ChartWindows().size(), 3u);
  for (ChartWindow* chart : s.Main().ChartWindows()) {
    ASSERT_TRUE(bounds.count(chart->Title())) << chart->Title();
    EXPECT_EQ(chart->frameGeometry(), bounds[chart->Title()]) << chart->Title();
    if (chart->Title() == "B") {
      EXPECT_EQ(chart->Document().Zoom(), 2);
    }
    if (chart->Title() == "C") {
      EXPECT_EQ(chart->Document().PriceChartType(), 4);
    }
  }
  EXPECT_EQ(DataFilesIn(s.Home()), 3u);
  // After loading, the chart list holds just the group file.
  EXPECT_EQ(s.Main().State().ChartList, std::vector<std::string>{saved});
  EXPECT_TRUE(s.Messages().empty()) << s.Messages().front();

  // While a group file is the list entry, the interval commands refuse.
  s.SelectFront();
  // Weekly is refused with one message and the three charts stay as they are.
  s.Main().Action(MainCommand::Weekly)->trigger();
  ASSERT_EQ(s.Messages().size(), 1u);
  EXPECT_EQ(s.Messages().back(), texts::kIntervalWithGroupOpen);
  EXPECT_EQ(s.Main().ChartWindows().size(), 3u);
}

TEST(ShellCommandsTest, AGroupStopsAtAMissingFileAndLeavesNoHalfBuiltChart) {
  ShellDesk s;
  ChartWindow* a = s.Open("A.csv", {0, 100, 400, 300});
  ChartWindow* b = s.Open("B.csv", {420, 120, 500, 320});
  ASSERT_TRUE(a && b);
  testing::TempDir groups;
  s.save_answer = ChosenFile{groups.File("two.grp"), 1};
  s.Main().Action(MainCommand::SaveGroup)->trigger();
  std::filesystem::remove(s.desk.data_dir + "/A.csv");  // the second chart of the file
  s.open_answer = ChosenFile{groups.File("two.grp"), 1};
  s.Main().Action(MainCommand::LoadGroup)->trigger();
  ASSERT_EQ(s.Messages().size(), 1u);
  // The message is kCantFindFile followed directly by the full path of the missing file.
  EXPECT_EQ(s.Messages().front(), std::string(texts::kCantFindFile) + s.desk.data_dir + "/A.csv");
  // B, first in the file, opened before the load stopped at A, and no window or data file is left
  // over for A.
  ASSERT_EQ(s.Main().ChartWindows().size(), 1u);
  EXPECT_EQ(s.Main().ChartWindows().front()->Title(), "B");
  EXPECT_EQ(ChartWidgets(), 1u);
  EXPECT_EQ(DataFilesIn(s.Home()), 1u);
}

TEST(ShellCommandsTest, AGroupFileOfTheCommandLineWalksItsFolder) {
  ShellDesk s;
  ChartWindow* a = s.Open("A.csv");
  ASSERT_NE(a, nullptr);
  testing::TempDir groups;
  s.save_answer = ChosenFile{groups.File("one.grp"), 1};
  s.Main().Action(MainCommand::SaveGroup)->trigger();
  ChartWindow* b = s.Open("B.csv");
  ASSERT_NE(b, nullptr);
  s.save_answer = ChosenFile{groups.File("two.grp"), 1};
  s.Main().Action(MainCommand::SaveGroup)->trigger();
  // Called on the commands directly rather than through the action, with the same result.
  s.commands->CloseAll();

  CommandLineRequest request;
  request.group_files = {groups.File("one.grp")};
  s.Main().OpenCommandLine(request);
  // Starting from one.grp, every group in its folder joins the list, here one.grp then two.grp,
  // positioned at the given file.
  EXPECT_EQ(s.Main().State().ChartList,
            (std::vector<std::string>{groups.File("one.grp"), groups.File("two.grp")}));
  EXPECT_EQ(s.Main().State().ChartListPos, 0);
  ASSERT_EQ(s.Main().ChartWindows().size(), 1u);
  s.Main().Action(MainCommand::Next)->trigger();
  EXPECT_EQ(s.Main().State().ChartListPos, 1);
  // one.grp was saved with A alone; two.grp was saved with A and B, so it opens two windows.
  EXPECT_EQ(s.Main().ChartWindows().size(), 2u);  // the second group replaced the first
  EXPECT_EQ(DataFilesIn(s.Home()), 2u);
  EXPECT_TRUE(s.Messages().empty());
}

TEST(ShellCommandsTest, IntervalChangeOpensTheListEntryBelowTheMainWindow) {
  ShellDesk s;
  const std::string file = WritePriceFile(s.desk.data_dir, "A.csv", 600);
  s.Main().State().SetChartList({WritePriceFile(s.desk.data_dir, "B.csv", 100), file});
  ASSERT_NE(s.Main().OpenChartWindow(ChartOf(file)), nullptr);
  s.SelectFront();
  // Monthly reopens the selected chart's file as a new monthly window in front of the old daily
  // one.
  s.Main().Action(MainCommand::Monthly)->trigger();
  ASSERT_EQ(s.Main().ChartWindows().size(), 2u);  // the old chart stays
  EXPECT_EQ(s.Main().ChartWindows().front()->ChartInterval(), Interval::Monthly);
  EXPECT_EQ(s.Main().State().ChartListPos, s.Main().State().IndexInChartList(file));
  // The list position moves to the file's index, 1, while NewChartInterval stays Daily, so only
  // this chart changes interval.
  EXPECT_EQ(s.Main().State().NewChartInterval, Interval::Daily);
}

TEST(ShellCommandsTest, TilingGivesTheCellsInWindowOrderAndRefusesTen) {
  ShellDesk s;
  for (int i = 0; i < 5; ++i) ASSERT_NE(s.Open(Numbered("T", i, ".csv")), nullptr);
  // The expected area runs from below the main window down to WorkAreaBottom; TileCells splits it
  // into one cell per chart in the given direction.
  const ScreenRect area = AreaBelowMainWindow({s.Main().Frame().left, s.Main().Frame().top,
                                               s.Main().Frame().width, s.Main().Frame().height},
                                              s.Main().State().WorkAreaBottom);
  for (const auto direction : {TileDirection::Vertical, TileDirection::Horizontal}) {
    s.Main()
        .Action(direction == TileDirection::Vertical ? MainCommand::VertTile
                                                     : MainCommand::HorzTile)
        ->trigger();
    const auto cells = TileCells(area, 5, direction);
    const auto charts = s.Main().ChartWindows();
    ASSERT_EQ(charts.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(charts[i]->frameGeometry(),
                QRect(cells[i].left, cells[i].top, cells[i].width, cells[i].height))
          << i;
      // Each chart is rendered again at its new size.
      EXPECT_EQ(charts[i]->RenderedImage().size(), charts[i]->size()) << i;
    }
  }
  // With ten charts open tiling is refused with one message and the front chart keeps its frame.
  for (int i = 5; i < 10; ++i) ASSERT_NE(s.Open(Numbered("T", i, ".csv")), nullptr);
  const QRect before = s.Main().ChartWindows().front()->frameGeometry();
  s.Main().Action(MainCommand::VertTile)->trigger();
  ASSERT_EQ(s.Messages().size(), 1u);
  EXPECT_EQ(s.Messages().front(), texts::kTooManyChartsToTile);
  EXPECT_EQ(s.Main().ChartWindows().front()->frameGeometry(), before);
}

TEST(ShellCommandsTest, ImagesAreWrittenByFilterAndTheFolderIsRemembered) {
  ShellDesk s;
  ChartWindow* chart = s.Open("ACME.csv", {0, 80, 640, 420});
  ASSERT_NE(chart, nullptr);
  const QImage shown = chart->RenderedImage().convertToFormat(QImage::Format_RGB32);
  testing::TempDir out;
  // Each case gives the name typed, the filter chosen and the file expected: filter 1 gives .gif
  // (one.BMP becomes one.gif, two.GIF keeps its name), 2 adds .bmp to a name without one, 3 keeps
  // .png and 4 turns five.gif into five.svg.
  const struct {
    const char* chosen;
    int filter;
    const char* written;
  } cases[] = {{"one.BMP", 1, "one.gif"},
               {"two.GIF", 1, "two.GIF"},
               {"three", 2, "three.bmp"},
               {"four.png", 3, "four.png"},
               {"five.gif", 4, "five.svg"}};
  for (const auto& c : cases) {
    s.Messages().clear();
    s.save_answer = ChosenFile{out.File(c.chosen), c.filter};
    s.Main().Action(MainCommand::SaveImage)->trigger();
    EXPECT_EQ(s.asked.back(), texts::kSaveImageTitle);
    // The proposed name is the chart title with .gif in all five cases, whatever filter was used
    // before.
    EXPECT_EQ(s.proposed, "ACME.gif");
    const std::string written = out.File(c.written);
    ASSERT_EQ(s.Messages().size(), 1u) << c.chosen;
    EXPECT_EQ(s.Messages().front(), std::string(texts::kImageSaved) + written);
    ASSERT_TRUE(std::filesystem::exists(written)) << written;
    EXPECT_EQ(s.Main().State().Registry.ImageDir, out.path());
    // SVG output is not compared pixel for pixel.
    if (std::string(c.written).find(".svg") != std::string::npos) continue;
    const QImage read(QString::fromStdString(written));
    if (read.isNull()) continue;  // no reader for this format in this Qt
    // Every raster file that can be read back holds the same pixels as the window's rendered
    // chart.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), shown) << written;
  }
  EXPECT_EQ(s.folder, out.path());  // the folder of the last image is offered next
  s.Messages().clear();
  // Into a folder that does not exist the image fails with kCantMakeImage and the path.
  s.save_answer = ChosenFile{out.File("missing/six.gif"), 1};
  s.Main().Action(MainCommand::SaveImage)->trigger();
  ASSERT_EQ(s.Messages().size(), 1u);
  EXPECT_EQ(s.Messages().front(), std::string(texts::kCantMakeImage) + out.File("missing/six.gif"));
}

TEST(ShellCommandsTest, PrintingWritesOneLandscapePageOrNothingWhenCancelled) {
  ShellDesk s;
  ChartWindow* chart = s.Open("ACME.csv", {0, 80, 640, 420});
  ASSERT_NE(chart, nullptr);
  testing::TempDir out;
  // The print hook answers false, so Print without a path reports the cancel and writes nothing.
  EXPECT_FALSE(s.commands->Print(*chart));  // the dialog was cancelled
  EXPECT_TRUE(out.Names().empty());
  const std::string pdf = out.File("chart.pdf");
  // Given a file path, Print writes a PDF, checked by its "%PDF-" header.
  EXPECT_TRUE(s.commands->Print(*chart, pdf));
  const std::string bytes = ReadFileContents(pdf);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_EQ(chart->RenderedImage().size(), chart->size());  // the window's chart is untouched
  // Into a missing folder printing fails with kCantPrintChart followed by the chart title.
  EXPECT_FALSE(s.commands->Print(*chart, out.File("missing/chart.pdf")));
  ASSERT_EQ(s.Messages().size(), 1u);
  EXPECT_EQ(s.Messages().front(), std::string(texts::kCantPrintChart) + "ACME");
}

TEST(ShellCommandsTest, TheClipboardGetsTheChartOnWhite) {
  ShellDesk s;
  ChartWindow* chart = s.Open("ACME.csv", {0, 80, 640, 420});
  ASSERT_NE(chart, nullptr);
  s.Main().Action(MainCommand::CopyChart)->trigger();
  const QImage pasted = QGuiApplication::clipboard()->image();
  // Some offscreen platforms give no image back from the clipboard, so the test is skipped rather
  // than failed.
  if (pasted.isNull()) GTEST_SKIP() << "this platform gives no clipboard image back";
  const QImage expected = platform::ClipboardCopyOf(chart->RenderedImage());
  EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));
  // The bottom-left pixel being white shows the copy is on a white background.
  EXPECT_EQ(QColor(pasted.pixel(0, pasted.height() - 1)), QColor(Qt::white));
}

TEST(ShellCommandsTest, PutIndicatorsKeepsTheChartsListForTheNextCharts) {
  ShellDesk s;
  ChartWindow* chart = s.Main().OpenChartWindow(
      ChartOf(WritePriceFile(s.desk.data_dir, "A.csv", 300), {0, 80, 508, 327},
              {kPriceChartRequest, IndicatorRequest{13, 4}}));
  ASSERT_NE(chart, nullptr);
  s.Main().State().Selected.Activated(chart->Id());
  // The selected chart's indicators become NextIndicators and are written to the indicator list
  // file in the program folder, encoded as EncodeIndicatorRequests encodes them.
  s.Main().Action(MainCommand::PutIndicators)->trigger();
  const auto expected = RequestsOfChart(chart->Document().PlotList());
  EXPECT_EQ(s.Main().State().NextIndicators, expected);
  EXPECT_EQ(ReadFileContents(IndicatorListPath(s.Home())), EncodeIndicatorRequests(expected));
}

TEST(ShellCommandsTest, TheModernLookIsRememberedAndReachesEveryChart) {
  std::string kept;
  {
    ShellDesk s;
    QAction* modern = s.Main().Action(MainCommand::ModernLook);
    ASSERT_NE(modern, nullptr);
    EXPECT_TRUE(modern->isCheckable());
    EXPECT_FALSE(modern->isChecked());  // classic by default
    ChartWindow* chart = s.Open("A.csv");
    ASSERT_NE(chart, nullptr);
    const QImage classic = chart->RenderedImage();
    // Counted first so that a higher count afterwards proves the toggle rendered the chart again.
    const int renders = chart->RenderCount();
    modern->trigger();
    EXPECT_TRUE(modern->isChecked());
    EXPECT_EQ(chart->Look(), ChartLook::Modern);
    EXPECT_GT(chart->RenderCount(), renders);
    EXPECT_NE(chart->RenderedImage(), classic);
    EXPECT_EQ(ReadChartLook(s.desk.store), ChartLook::Modern);
    // The stored string is carried over into the second desk below.
    kept = s.desk.store.values.at("Options/ChartLook");
  }
  ShellDesk next;
  // The ShellDesk constructor already started a main window; it is dropped so the second Start
  // reads the look written into the store.
  next.desk.main.reset();
  next.desk.store.values["Options/ChartLook"] = kept;
  next.desk.Start();
  EXPECT_TRUE(next.Main().Action(MainCommand::ModernLook)->isChecked());
  ChartWindow* chart =
      next.Main().OpenChartWindow(ChartOf(WritePriceFile(next.desk.data_dir, "B.csv", 200)));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Look(), ChartLook::Modern);
}

TEST(ShellCommandsTest, SettingsSavedForTheSymbolReachTheNextChartOnly) {
  ShellDesk s;
  const std::string file = WritePriceFile(s.desk.data_dir, "IBM.csv", 300);
  s.Main().State().Registry.AsciiDataDir = s.desk.data_dir;
  const std::vector<IndicatorRequest> requests = {kPriceChartRequest, IndicatorRequest{1, 1}};
  ChartWindow* open = s.Main().OpenChartWindow(ChartOf(file, {0, 80, 508, 327}, requests));
  ASSERT_NE(open, nullptr);
  s.Main().State().Selected.Activated(open->Id());
  ASSERT_EQ(open->Document().PlotList()[1].Kind, 1);
  const float before = open->Document().PlotList()[1].Params[0];

  // Ctrl+E: the moving average's length becomes 17, saved for the chart's symbol, then Done.
  QString started_with;
  // Polls every 20 ms because trigger below blocks in the editor's modal loop; the editor is told
  // apart by its objectName "PlotEditor".
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* editor = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
    if (!editor || editor->objectName() != "PlotEditor") return;
    poll.stop();
    started_with = editor->findChild<QComboBox*>("cbPRMs")->currentText();
    editor->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    editor->findChild<QComboBox*>("cbOscList")->setCurrentIndex(0);  // kind 1
    auto* length = editor->findChild<QWidget*>("FseVar0");
    QLineEdit* edit = length->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "17");
    QTest::keyClick(length, Qt::Key_Return);
    // Queued before Save for Symbol so it runs inside the assignment dialog's loop; it rejects the
    // dialog when IBM.csv is not listed, so the test cannot hang there.
    QTimer::singleShot(0, [] {
      auto* assign = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
      if (!assign) return;
      auto* files = assign->findChild<QListWidget*>("FileListBox1");
      const auto items =
          files ? files->findItems("IBM.csv", Qt::MatchExactly) : QList<QListWidgetItem*>{};
      if (items.size() == 1) {
        files->setCurrentItem(items[0]);
        QTest::mouseClick(assign->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
      } else {
        assign->reject();
      }
    });
    QTest::mouseClick(editor->findChild<QPushButton*>("cmdSaveAs"), Qt::LeftButton);
    // Done closes the editor, which lets the trigger call below return.
    QTest::mouseClick(editor->findChild<QPushButton*>("cmdDone"), Qt::LeftButton);
  });
  poll.start(20);
  // After ten seconds every modal still open is rejected, one after another.
  QTimer::singleShot(10000, [] {
    while (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  s.Main().Action(MainCommand::Editor)->trigger();
  // Defaults, since no settings existed yet for IBM when the editor opened.
  EXPECT_EQ(started_with, "Defaults");
  ASSERT_EQ(s.desk.app->SettingsList.Count(), 2u);
  EXPECT_EQ(s.desk.app->SettingsList[1].Name, "IBM");

  // The open chart keeps its list; the chart built next uses the symbol's settings.
  EXPECT_EQ(open->Document().PlotList()[1].Params[0], before);
  ChartWindow* again = s.Main().OpenChartWindow(ChartOf(file, {0, 80, 508, 327}, requests));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Document().PlotList()[1].Params[0], 17.0f);
  EXPECT_NE(again->RenderedImage(), open->RenderedImage());
}

TEST(ShellCommandsTest, AGroupFromElsewhereIsPlacedOnTheScreenOrLeavesTheChartsAsTheyAre) {
  ShellDesk s;
  ChartWindow* a = s.Open("A.csv");
  ASSERT_NE(a, nullptr);
  testing::TempDir groups;
  // A chart saved far off every screen, and one with a negative size.
  TGroupRecObj far = GroupRecordOf(a->Document(), {90000, -70000, 600, 400});
  TGroupRecObj sizeless = GroupRecordOf(a->Document(), {10, 100, -5, 0});
  TGroupRecList records;
  records.Add(far);
  records.Add(sizeless);
  records.SaveToFile(groups.File("odd.grp"));
  const std::string garbage = groups.Write("garbage.grp", "not a group at all");

  // A file that is no group leaves the open chart where it is.
  s.open_answer = ChosenFile{garbage, 1};
  s.Main().Action(MainCommand::LoadGroup)->trigger();
  // A file that is not a group gives one message and leaves `a` as the only chart.
  EXPECT_EQ(s.Main().ChartWindows(), std::vector<ChartWindow*>{a});
  ASSERT_EQ(s.Messages().size(), 1u);
  s.Messages().clear();

  s.open_answer = ChosenFile{groups.File("odd.grp"), 1};
  s.Main().Action(MainCommand::LoadGroup)->trigger();
  // Loading the group closed `a`; only its two charts remain.
  ASSERT_EQ(s.Main().ChartWindows().size(), 2u);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (ChartWindow* chart : s.Main().ChartWindows()) {
    const QRect frame = chart->frameGeometry();
    // Each loaded chart must overlap the available screen and have a positive width no wider than
    // it.
    EXPECT_TRUE(screen.intersects(frame)) << frame.x() << "," << frame.y();
    EXPECT_GT(frame.width(), 0);
    EXPECT_LE(frame.width(), screen.width());
  }
  // The chart without a size goes below the main window.
  EXPECT_EQ(s.Main().ChartWindows().front()->frameGeometry().top(), s.Main().Frame().Bottom());
  // One data file per loaded chart, none left for the closed one.
  EXPECT_EQ(DataFilesIn(s.Home()), 2u);
}

// Runs "&Open File or Symbol to Chart ..." picking `file` with the chart option `option`.
void OpenThroughDataDialog(gui::MainWindow& main, const QString& file, int option) {
  QTimer poll;
  // Polls for the data dialog, told apart by its objectName "DlgData"; a file that is not listed
  // exactly once rejects the dialog instead of hanging.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != "DlgData") return;
    poll.stop();
    auto* files = dialog->findChild<QListWidget*>("FileListBox1");
    const auto items = files->findItems(file, Qt::MatchExactly);
    if (items.size() != 1) {
      dialog->reject();
      return;
    }
    files->setCurrentItem(items[0]);
    // `option` is the index of the radio button in the chart-option group.
    dialog->findChild<QGroupBox*>("rgChartOpt")->findChildren<QRadioButton*>()[option]->click();
    dialog->findChild<QPushButton*>("cmdOk")->click();
  });
  poll.start(20);
  // After ten seconds a dialog still open is rejected so the test fails instead of hanging.
  QTimer::singleShot(10000, [] {
    if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  main.Action(MainCommand::Open)->trigger();
}

TEST(ShellCommandsTest, PriceChartWithSavedOscillatorsTakesOscListOrSaysThereIsNone) {
  ShellDesk s;
  WritePriceFile(s.desk.data_dir, "A.csv", 300);
  s.Main().State().Registry.AsciiDataDir = s.desk.data_dir;
  // Option 1 with no saved list says so, opens the price chart alone and sets NextIndicators to
  // that price chart only.
  OpenThroughDataDialog(s.Main(), "A.csv", 1);
  ASSERT_EQ(s.Main().ChartWindows().size(), 1u);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{std::string(texts::kNoOscListSaved)});
  EXPECT_EQ(s.Main().ChartWindows().front()->Document().PlotList().Count(), 1u);
  EXPECT_EQ(s.Main().State().NextIndicators, std::vector<IndicatorRequest>{kPriceChartRequest});

  s.Messages().clear();
  const std::vector<IndicatorRequest> saved = {kPriceChartRequest, IndicatorRequest{13, 4}};
  // Once a list is saved, the same option opens it with no message and makes it NextIndicators.
  WriteIndicatorRequests(IndicatorListPath(s.Home()), saved);
  OpenThroughDataDialog(s.Main(), "A.csv", 1);
  ASSERT_EQ(s.Main().ChartWindows().size(), 2u);
  EXPECT_TRUE(s.Messages().empty());
  EXPECT_EQ(RequestsOfChart(s.Main().ChartWindows().front()->Document().PlotList()), saved);
  EXPECT_EQ(s.Main().State().NextIndicators, saved);
}

}  // namespace
}  // namespace tickwise
