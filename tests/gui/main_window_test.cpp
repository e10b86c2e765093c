// The main window and the chart windows on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "core/chartwin/chart_document.h"
#include "core/common/case_insensitive_path.h"
#include "core/common/texts.h"
#include "gui/chart_window.h"
#include "gui/help_window.h"
#include "gui/indicator_list_box.h"
#include "gui_test_support.h"
#include "platform/qt_locale.h"
#include "platform/qt_surface.h"

namespace tickwise {
namespace {

using gui::ChartWindow;
using gui::MainCommand;
using gui_testing::Desk;
using gui_testing::WritePriceFile;

// The length is passed explicitly because a string_view need not end in a zero byte.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds an open request for a single price chart of the file at the given outer bounds; the
// default size 508 x 327 is the same size a Ctrl+F8 duplicate gets later.
ChartToOpen ChartOf(const std::string& file, WindowRect bounds = {0, 80, 508, 327}) {
  ChartToOpen chart;
  chart.args.first_name = file;
  chart.args.requests = {kPriceChartRequest};
  chart.bounds = bounds;
  return chart;
}

// Lists the ~*.tmp data files that open charts keep in the program folder; tests count them to see
// files appear on open and go on close.
std::vector<std::string> TempFilesOf(const std::string& dir) {
  return ListMatching(dir, "~*.tmp");
}

// With an empty store the window takes first-start values: 800 wide at (0, 5), a fixed height, an
// ASCII source, and a Groups folder under the program folder that the registry points at.
TEST(MainWindowTest, AFirstStartPlacesTheStripAndCreatesGroups) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  EXPECT_EQ(main.windowTitle(), Q(texts::kProgramTitle));
  EXPECT_EQ(main.Frame().left, 0);
  EXPECT_EQ(main.Frame().top, 5);
  EXPECT_EQ(main.width(), 800);
  EXPECT_GE(main.height(), 68);
  EXPECT_EQ(main.minimumHeight(), main.maximumHeight());  // no vertical resizing
  EXPECT_EQ(main.minimumWidth(), 640);
  EXPECT_TRUE(std::filesystem::is_directory(desk.app->ProgramDir() + "/Groups"));
  EXPECT_EQ(main.State().Registry.GroupDir, desk.app->ProgramDir() + "/Groups");
  EXPECT_EQ(main.State().Source(), SourceType::Ascii);
}

// A stored width of 0 means the full work-area width, placed at the work area's left edge instead
// of the stored 50; the max allows for the 640 minimum on a narrow screen.
TEST(MainWindowTest, AStoredWidthOfZeroSpansTheWorkArea) {
  Desk desk;
  desk.store.Write(kWinDimsGroup, "Width", "0");
  desk.store.Write(kWinDimsGroup, "Left", "50");
  gui::MainWindow& main = desk.Start();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(main.Frame().left, area.left());
  EXPECT_EQ(main.width(), std::max(area.width(), 640));
}

// A stored place far off any screen, (-9000, 7000), is pulled back to the work area's top-left
// corner.
TEST(MainWindowTest, APlaceOffEveryScreenComesBack) {
  Desk desk;
  desk.store.Write(kWinDimsGroup, "Left", "-9000");
  desk.store.Write(kWinDimsGroup, "Top", "7000");
  gui::MainWindow& main = desk.Start();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(main.Frame().left, area.left());
  EXPECT_EQ(main.Frame().top, area.top());
}

TEST(MainWindowTest, FiveMenusWithTheirItemsAndKeys) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  QStringList menus;
  for (QAction* a : main.menuBar()->actions()) menus << a->text();
  // Menu captions are compared with their ampersand mnemonics, in menu bar order.
  EXPECT_EQ(menus, (QStringList{"&Chart", "Chart &Groups", "&Window", "&Interval", "&Help"}));
  // Each row names a command, its caption (nullptr for actions that only carry a key) and its key
  // text, empty when the action has no shortcut.
  const struct {
    MainCommand command;
    const char* caption;
    const char* keys;
  } items[] = {
      {MainCommand::Open, "&Open File or Symbol to Chart ...", "Ctrl+O"},
      {MainCommand::Next, "Fetch Next File or Symbol to Chart", "Space"},
      {MainCommand::Previous, "Fetch Previous File or Symbol to Chart", "Shift+Space"},
      {MainCommand::Editor, "&Edit Chart + Indicator Settings ...", "Ctrl+E"},
      {MainCommand::PutIndicators, "Put &Indicators on Next Chart", "Ctrl+I"},
      {MainCommand::SaveImage, "&Save the Chart Image as Bitmap or Gif ...", "Ctrl+S"},
      {MainCommand::Print, "&Print the Chart ...", "Ctrl+P"},
      {MainCommand::Exit, "E&xit", "Ctrl+X"},
      {MainCommand::LoadGroup, "&Load a Group of Charts  ...", ""},
      {MainCommand::SaveGroup, "&Save Open Charts as a Group ...", ""},
      {MainCommand::VertTile, "&Vert Tile Charts", "Ctrl+V"},
      {MainCommand::HorzTile, "&Horz Tile Charts", "Ctrl+H"},
      {MainCommand::CloseAll, "&Close All Charts", "Ctrl+C"},
      {MainCommand::Daily, "Daily", "Ctrl+D"},
      {MainCommand::Weekly, "Weekly", "Ctrl+W"},
      {MainCommand::Monthly, "Monthly", "Ctrl+M"},
      {MainCommand::HelpContents, "Help &Contents", ""},
      {MainCommand::About, "&About this Program ...", ""},
      {MainCommand::Help, nullptr, "F1"},
      {MainCommand::DuplicateShort, nullptr, "Ctrl+F8"},
      {MainCommand::DuplicateTall, nullptr, "Ctrl+F9"},
  };
  for (const auto& item : items) {
    QAction* action = main.Action(item.command);
    // Streaming the key text marks which row failed; rows with empty key text show nothing extra.
    ASSERT_NE(action, nullptr) << item.keys;
    if (item.caption) {
      EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
    }
    // An empty expected string means the action must have no shortcut at all.
    EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(item.keys)) << item.keys;
  }
}

TEST(MainWindowTest, TheButtonBarInItsOrder) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  QStringList hints;
  // Reads each tool button's tooltip through its action, so the order checked is the bar's action
  // order.
  for (QAction* a : main.ButtonBar()->actions())
    hints << main.ButtonBar()->widgetForAction(a)->toolTip();
  const QStringList expected = {Q(texts::kHintSelectCharts),  Q(texts::kHintPrevious),
                                Q(texts::kHintNext),          Q(texts::kHintEditor),
                                Q(texts::kHintCopy),          Q(texts::kHintPrint),
                                Q(texts::kHintHelp),          Q(texts::kHintIndicatorList),
                                Q(texts::kHintPutIndicators), Q(texts::kHintRemoveIndicators),
                                Q(texts::kHintReadValues),    Q(texts::kHintExpand),
                                Q(texts::kHintCompress),      Q(texts::kHintLine),
                                Q(texts::kHintChannelLine),   Q(texts::kHintPitchfork),
                                Q(texts::kHintFibonacci)};
  EXPECT_EQ(hints, expected);
}

TEST(MainWindowTest, TheIndicatorListFollowsTheSource) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  gui::IndicatorListBox* list = main.IndicatorList();
  // The ASCII source gives 28 entries and the server source 30; switching sources keeps the chosen
  // entry by its text when that entry still exists.
  EXPECT_EQ(list->count(), 28);
  EXPECT_EQ(list->width(), 160);
  EXPECT_EQ(list->maxVisibleItems(), 27);
  EXPECT_EQ(list->currentIndex(), 0);
  list->setCurrentIndex(13);
  const QString kept = list->currentText();
  main.State().App().Source = SourceType::Tc2005Server;
  main.AdjustIndicatorList();
  EXPECT_EQ(list->count(), 30);
  // Entry 13 exists in both lists, so the selection survives the switch.
  EXPECT_EQ(list->currentText(), kept);
  // Index 29 exists only in the longer list, so going back to ASCII falls back to index 0.
  list->setCurrentIndex(29);
  main.State().App().Source = SourceType::Ascii;
  main.AdjustIndicatorList();
  EXPECT_EQ(list->count(), 28);
  EXPECT_EQ(list->currentIndex(), 0);
  // A drag carries the list index in the private type.
  list->setCurrentIndex(4);
  std::unique_ptr<QMimeData> data(list->MakeDragData());
  EXPECT_EQ(data->data(gui::kIndicatorMimeType), QByteArray("4"));
  EXPECT_EQ(data->formats(), QStringList{gui::kIndicatorMimeType});
}

// A mode button stays down only while a chart is selected; with one, the modes act as one
// exclusive group, and a second click on the down button leaves none down.
TEST(MainWindowTest, ModeButtonsReleaseWithoutAChartAndFormOneGroup) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  QToolButton* expand = main.ModeButton(ChartMode::Expand);
  QToolButton* line = main.ModeButton(ChartMode::TrendLine);
  QTest::mouseClick(expand, Qt::LeftButton);
  EXPECT_FALSE(expand->isChecked());  // no chart: released at once

  ChartWindow* chart =
      main.OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, "ACME.csv", 300)));
  ASSERT_NE(chart, nullptr);
  // Activated records the chart as the selected one, which the mode buttons need in order to stay
  // down.
  main.State().Selected.Activated(chart->Id());
  QTest::mouseClick(expand, Qt::LeftButton);
  EXPECT_TRUE(expand->isChecked());
  // Expand mode gives the chart a bitmap cursor rather than a standard shape.
  EXPECT_EQ(chart->cursor().shape(), Qt::BitmapCursor);
  QTest::mouseClick(line, Qt::LeftButton);
  EXPECT_TRUE(line->isChecked());
  EXPECT_FALSE(expand->isChecked());
  QTest::mouseClick(line, Qt::LeftButton);  // a second click releases
  EXPECT_FALSE(line->isChecked());
  EXPECT_EQ(main.State().Modes.Down(), ChartMode::None);
}

// A new chart is drawn once on creation, its frame taking exactly the requested bounds and its
// image the client size, titled by the file name without its extension.
TEST(ChartWindowTest, ACreatedChartIsRenderedOnceAtItsBoundsAndShown) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "BOLT.txt", 400);
  ChartWindow* chart = main.OpenChartWindow(ChartOf(file, {10, 90, 508, 327}));
  ASSERT_NE(chart, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(chart->isVisible());
  EXPECT_EQ(chart->RenderCount(), 1);
  EXPECT_EQ(chart->frameGeometry(), QRect(10, 90, 508, 327));
  EXPECT_EQ(chart->RenderedImage().size(), chart->size());
  // Client size, used to place the arrows from the bottom-right corner: forward 24 px in, back 36
  // px in, both 12 x 12.
  const int w = chart->width(), h = chart->height();
  EXPECT_EQ(chart->windowTitle(), QString("BOLT"));
  EXPECT_FALSE(chart->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(chart->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(chart->font().family(), QString("Liberation Sans"));
  EXPECT_EQ(chart->font().pixelSize(), 11);
  // The scroll arrows sit in the bottom-right corner with their hints and the finger cursor.
  EXPECT_EQ(chart->ForwardArrow()->geometry(), QRect(w - 24, h - 12, 12, 12));
  EXPECT_EQ(chart->BackArrow()->geometry(), QRect(w - 36, h - 12, 12, 12));
  EXPECT_EQ(chart->BackArrow()->toolTip(), Q(texts::kHintScrollBack));
  EXPECT_EQ(chart->ForwardArrow()->toolTip(), Q(texts::kHintScrollForward));
  EXPECT_EQ(chart->BackArrow()->cursor().shape(), Qt::BitmapCursor);
  QTest::mouseClick(chart->BackArrow(), Qt::LeftButton);  // does nothing yet, and no harm
  EXPECT_EQ(main.ChartWindows(), std::vector<ChartWindow*>{chart});
}

// Grabs the shown window and compares it pixel by pixel with the same chart rendered off screen
// into a QtImageSurface.
TEST(ChartWindowTest, TheWindowShowsWhatTheCommandLineToolDraws) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "CROWN.csv", 600);
  ChartToOpen open = ChartOf(file, {0, 80, 640, 480});
  // Replaces the lone price request with four, so the comparison covers more than the price chart
  // alone.
  open.args.requests = {{0, 1}, {1, 0}, {12, 0}, {14, 4}};
  ChartWindow* chart = main.OpenChartWindow(open);
  ASSERT_NE(chart, nullptr);
  QApplication::processEvents();
  // RGB32 gives both images the same pixel format before they are compared.
  const QImage shown = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);

  // The same chart built and drawn as tickwise-cli draws it: no canvas, the screen's size.
  auto document = OpenChart(*desk.app, open.args, desk.messages);
  ASSERT_NE(document, nullptr);
  RenderTarget target;
  // The client size is taken from the window, so both images have the same dimensions.
  target.client_width = chart->width();
  target.client_height = chart->height();
  target.screen_width = QGuiApplication::primaryScreen()->geometry().width();
  target.screen_height = QGuiApplication::primaryScreen()->geometry().height();
  target.make_bitmap = [](int w, int h) {
    return std::make_unique<platform::QtImageSurface>(w, h);
  };
  target.locale = platform::SystemLocaleFormat();  // dates in the user's short format
  ASSERT_TRUE(document->RenderChart(target));
  // The cast relies on make_bitmap above, which returns a QtImageSurface.
  const QImage drawn = static_cast<platform::QtImageSurface&>(*document->Bitmap()).Image();
  // The arrows are child widgets over the chart; compare everything left of them.
  const QRect chart_area(0, 0, chart->width() - 36, chart->height());
  // 36 is the back arrow's distance from the right edge, so both arrows fall outside the compared
  // area.
  const QImage want = drawn.copy(chart_area).convertToFormat(QImage::Format_RGB32);
  const QImage got = shown.copy(chart_area);
  int differing = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if ((want.pixel(x, y) & 0xFFFFFF) != (got.pixel(x, y) & 0xFFFFFF)) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(got.size(), want.size());
  if (differing) {
    got.save("/tmp/desk-got.png");
    want.save("/tmp/desk-want.png");
  }
}

// Resizes are coalesced: three quick resizes draw nothing at once, the arrows move right away, and
// a single render at the last size follows within three seconds.
TEST(ChartWindowTest, AUserResizeRendersWhenItEnds) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  ChartWindow* chart = main.OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, "A.csv", 300)));
  ASSERT_NE(chart, nullptr);
  QApplication::processEvents();
  const int before = chart->RenderCount();
  chart->resize(600, 400);
  chart->resize(620, 410);
  chart->resize(640, 420);
  QApplication::processEvents();
  EXPECT_EQ(chart->RenderCount(), before);  // not on every intermediate size
  EXPECT_EQ(chart->ForwardArrow()->geometry().topLeft(), QPoint(640 - 24, 420 - 12));
  // QTRY keeps processing events until the count rises or 3000 ms pass.
  QTRY_COMPARE_WITH_TIMEOUT(chart->RenderCount(), before + 1, 3000);
  EXPECT_EQ(chart->RenderedImage().size(), QSize(640, 420));
}

// An open chart keeps a data file in the program folder: two charts give two files, and closing
// one removes its file along with its entry in the main window's list.
TEST(ChartWindowTest, ClosingDeletesTheDataFileAndTellsTheMainWindow) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  ChartWindow* first = main.OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, "A.csv", 300)));
  ChartWindow* second = main.OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, "B.csv", 300)));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(TempFilesOf(desk.app->ProgramDir()).size(), 2u);
  main.State().Selected.Activated(second->Id());
  const ChartId second_id = second->Id();
  second->close();
  // Events are processed so that queued effects of the close run before the checks.
  QApplication::processEvents();
  EXPECT_EQ(TempFilesOf(desk.app->ProgramDir()).size(), 1u);
  EXPECT_EQ(main.ChartWindows(), std::vector<ChartWindow*>{first});
  // The active window becomes the selected chart when it is a chart; else the old value stays
  // and names no chart.
  // (The offscreen platform may activate the remaining chart, which selects it.)
  ChartWindow* selected = main.SelectedChartWindow();
  EXPECT_TRUE(selected == nullptr || selected == first);
  if (!selected) {
    EXPECT_EQ(main.State().Selected.Stored(), second_id);
  }
}

// Key presses in a chart reach the main window: Ctrl alone selects the chart, Ctrl+F8 and Ctrl+F9
// duplicate it, and Ctrl+X closes everything.
TEST(ChartWindowTest, CtrlInAChartSelectsItAndReachesTheMainWindowsKeys) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "ACME.csv", 2500);
  // A pick of one file at the daily interval yields the chart to open, placed from the main
  // window's frame.
  auto pick = PickResultForFile(file, {file}, Interval::Daily);
  auto open = main.State().ApplyPickResult(pick, main.Frame());
  ASSERT_TRUE(open);
  ChartWindow* chart = main.OpenChartWindow(*open);
  ASSERT_NE(chart, nullptr);
  // Pressing Ctrl with the Ctrl modifier is how a lone Ctrl press arrives.
  QTest::keyClick(chart, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(main.State().Selected.Stored(), chart->Id());
  // Ctrl+F8 pressed in the chart builds the current list entry once more, 508 x 327.
  QTest::keyClick(chart, Qt::Key_F8, Qt::ControlModifier);
  // The copy arrives through the event loop, so the count is polled for up to 3000 ms.
  QTRY_COMPARE_WITH_TIMEOUT(main.ChartWindows().size(), std::size_t{2}, 3000);
  ASSERT_EQ(main.ChartWindows().size(), 2u);
  // New charts go to the front of the list, so front() is the copy.
  ChartWindow* copy = main.ChartWindows().front();
  EXPECT_NE(copy, chart);
  // The copy sits directly below the main window's frame, at its left edge.
  EXPECT_EQ(copy->frameGeometry(), QRect(main.Frame().left, main.Frame().Bottom(), 508, 327));
  main.State().Selected.Activated(copy->Id());
  // Ctrl+F9 gives the taller copy: 508 x 529, against 508 x 327 for Ctrl+F8, with the same width.
  main.DuplicateChart(DuplicateKey::CtrlF9);
  ASSERT_EQ(main.ChartWindows().size(), 3u);
  EXPECT_EQ(main.ChartWindows().front()->frameGeometry().size(), QSize(508, 529));
  // Ctrl+X in a chart ends the program, the chart included.
  QTest::keyClick(chart, Qt::Key_X, Qt::ControlModifier);
  // The main window hides once it closes, and every chart goes with it.
  QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), 3000);
  EXPECT_TRUE(main.ChartWindows().empty());
}

// A chart list alone is not enough: with no chart selected, Ctrl+F8 opens nothing and reports
// nothing.
TEST(ChartWindowTest, DuplicatesNeedASelectedChart) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "ACME.csv", 300);
  main.State().SetChartList({file});
  main.DuplicateChart(DuplicateKey::CtrlF8);
  EXPECT_TRUE(main.ChartWindows().empty());
  EXPECT_TRUE(desk.messages.messages.empty());
}

// A file removed before opening yields a null window, leaves no data file behind, and leaves no
// ChartWindow among the top-level widgets.
TEST(ChartWindowTest, AVanishedFileGivesAMessageAndNoWindow) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "GONE.csv", 300);
  std::filesystem::remove(file);
  EXPECT_EQ(main.OpenChartWindow(ChartOf(file)), nullptr);
  // The reader says what went wrong first, then the chart's own "Dang! Can't digest".
  ASSERT_EQ(desk.messages.messages.size(), 2u);
  // The message ends with the bare file name and one space, not the full path.
  EXPECT_EQ(desk.messages.messages.back(), std::string(texts::kCantDigest) + "GONE.csv ");
  EXPECT_TRUE(main.ChartWindows().empty());
  EXPECT_TRUE(TempFilesOf(desk.app->ProgramDir()).empty());
  // Checks all top-level widgets, so a chart built but never listed by the main window would also
  // fail the test.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_EQ(dynamic_cast<ChartWindow*>(w), nullptr);
}

// A folder and a file of junk bytes both fail with a last message that starts with kCantDigest.
TEST(ChartWindowTest, AFolderOrGarbageInsteadOfPricesGivesAMessageAndNoWindow) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string garbage =
      desk.dir.Write("noise.csv", std::string("\x00\x01junk\xff\n\n;;;\n", 13));
  for (const std::string& source : {desk.dir.path(), garbage}) {
    // Messages are cleared for each source so that each pass checks only its own.
    desk.messages.messages.clear();
    EXPECT_EQ(main.OpenChartWindow(ChartOf(source)), nullptr) << source;
    ASSERT_FALSE(desk.messages.messages.empty()) << source;
    // rfind at position 0 tests for a prefix.
    EXPECT_EQ(desk.messages.messages.back().rfind(texts::kCantDigest, 0), 0u) << source;
    EXPECT_TRUE(main.ChartWindows().empty());
    EXPECT_TRUE(TempFilesOf(desk.app->ProgramDir()).empty());
  }
}

// A data folder with all its permissions removed makes the open fail with exactly one message.
TEST(ChartWindowTest, AnUnreadableFolderGivesAMessageAndNoWindow) {
  // Root ignores permission bits, so the open would not fail.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "LOCKED.csv", 300);
  std::filesystem::permissions(desk.data_dir, std::filesystem::perms::none);
  EXPECT_EQ(main.OpenChartWindow(ChartOf(file)), nullptr);
  // Restored right after the open, so the temporary folder can be removed at teardown.
  std::filesystem::permissions(desk.data_dir, std::filesystem::perms::owner_all);
  EXPECT_EQ(desk.messages.messages.size(), 1u);
  EXPECT_TRUE(main.ChartWindows().empty());
}

// Chart commands with no selected chart report kSelectChartRetry, one message each, and never
// reach their handlers.
TEST(MainWindowTest, ChartCommandsWithoutAChartAskForOne) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  int printed = 0;
  // Replaces the print handler with a counter, so printing can be seen without a printer.
  main.Commands.Print = [&](ChartWindow&) { ++printed; };
  for (MainCommand c :
       {MainCommand::Print, MainCommand::SaveImage, MainCommand::Weekly, MainCommand::CopyChart})
    main.Action(c)->trigger();
  ASSERT_EQ(desk.messages.messages.size(), 4u);
  for (const auto& m : desk.messages.messages) EXPECT_EQ(m, texts::kSelectChartRetry);
  EXPECT_EQ(printed, 0);
  // Commands of later work without a chart, or not wired yet, do nothing.
  for (MainCommand c : {MainCommand::Next, MainCommand::Previous, MainCommand::PutIndicators,
                        MainCommand::LoadGroup, MainCommand::SaveGroup, MainCommand::VertTile,
                        MainCommand::HorzTile, MainCommand::CloseAll})
    main.Action(c)->trigger();
  // Still four, so none of these commands reported anything.
  EXPECT_EQ(desk.messages.messages.size(), 4u);

  ChartWindow* chart = main.OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, "A.csv", 300)));
  // Selecting the chart lets Print reach the counting handler.
  main.State().Selected.Activated(chart->Id());
  main.Action(MainCommand::Print)->trigger();
  EXPECT_EQ(printed, 1);
  // CloseAll, silent without charts, closes the open one once events run.
  main.Action(MainCommand::CloseAll)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(main.ChartWindows().empty());
}

// Closing the main window closes its charts, removes their data files, and writes the kept values
// (place, width, data folder, source type) and the list file in the program folder.
TEST(MainWindowTest, CloseWritesTheKeptValuesAndRemovesTheDataFiles) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  const std::string file = WritePriceFile(desk.data_dir, "ACME.csv", 300);
  auto open =
      main.State().ApplyPickResult(PickResultForFile(file, {file}, Interval::Daily), main.Frame());
  ChartWindow* chart = main.OpenChartWindow(*open);
  ASSERT_NE(chart, nullptr);
  // Moves the window so the kept place differs from the first-start (0, 5).
  main.move(20, 30);
  QApplication::processEvents();
  main.close();
  QApplication::processEvents();
  EXPECT_TRUE(main.ChartWindows().empty());
  EXPECT_TRUE(TempFilesOf(desk.app->ProgramDir()).empty());
  const RegistryValues kept = ReadRegistryValues(desk.store);
  EXPECT_EQ(kept.Left, 20);
  EXPECT_EQ(kept.Top, 30);
  EXPECT_EQ(kept.Width, 800);
  EXPECT_EQ(kept.AsciiDataDir, desk.data_dir);
  // Read from the raw store: the source was left at ASCII, which is kept under this key as 0.
  EXPECT_EQ(desk.store.values.at("Dirs/SourceFileType"), "0");
  EXPECT_TRUE(std::filesystem::exists(desk.app->ProgramDir() + "/PrmsList.Lst"));
}

// F1 on the main window opens the help window at the contents page and reports no message.
TEST(MainWindowTest, HelpOpensTheContents) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  QTest::keyClick(&main, Qt::Key_F1);
  ASSERT_NE(main.Help(), nullptr);
  EXPECT_TRUE(main.Help()->isVisible());
  EXPECT_TRUE(main.Help()->Browser()->source().toString().endsWith("index.html"));
  EXPECT_TRUE(desk.messages.messages.empty());
}

// Group files on the command line report kGroupsNotYet until a LoadGroupFile handler is set; after
// that the file goes to the handler.
TEST(MainWindowTest, GroupFilesOfTheCommandLineWaitForGroups) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  CommandLineRequest request;
  request.group_files = {"set.grp"};
  main.OpenCommandLine(request);
  ASSERT_EQ(desk.messages.messages.size(), 1u);
  EXPECT_EQ(desk.messages.messages[0], std::string(texts::kGroupsNotYet) + "set.grp");
  std::string loaded;
  main.Commands.LoadGroupFile = [&](const std::string& f) { loaded = f; };
  main.OpenCommandLine(request);
  EXPECT_EQ(loaded, "set.grp");
}

}  // namespace
}  // namespace tickwise

namespace tickwise {
namespace {

// A store whose file cannot be written.
class UnwritableStore final : public ISettingsStore {
 public:
  std::optional<std::string> Read(std::string_view, std::string_view) const override {
    return std::nullopt;
  }
  void Write(std::string_view, std::string_view, const std::string&) override {}
  // A failed Flush is what the close reports, naming the path from Where.
  bool Flush() override { return false; }
  std::string Where() const override { return "/read-only/Tickwise58.conf"; }
};

// Builds the window over this store instead of the Desk's, so closing reports that the settings
// were not kept.
TEST(MainWindowTest, KeptValuesThatCannotBeWrittenAreReported) {
  Desk desk;
  UnwritableStore store;
  auto main = std::make_unique<gui::MainWindow>(*desk.app, store, desk.messages);
  main->show();
  // No processEvents: the report is already there when close returns.
  main->close();
  ASSERT_EQ(desk.messages.messages.size(), 1u);
  EXPECT_EQ(desk.messages.messages[0],
            std::string(texts::kSettingsNotKept) + "/read-only/Tickwise58.conf");
}

}  // namespace
}  // namespace tickwise

namespace tickwise {
namespace {

// A chart accepts a drag only when it carries the indicator list's own MIME type, and a drop hands
// the list index to onIndicatorDropped.
TEST(ChartWindowTest, ChartsTakeIndicatorDropsAndNothingElse) {
  Desk desk;
  gui::MainWindow& main = desk.Start();
  int dropped_index = -1;
  // The hook is set in ChartCreated so the chart has it before the test sends any events.
  main.Commands.ChartCreated = [&](ChartWindow& chart) {
    chart.onIndicatorDropped = [&](ChartWindow&, int index, QPoint) { dropped_index = index; };
  };
  ChartWindow* chart = main.OpenChartWindow(ChartOf(WritePriceFile(desk.data_dir, "A.csv", 300)));
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->acceptDrops());

  main.IndicatorList()->setCurrentIndex(11);
  std::unique_ptr<QMimeData> ours(main.IndicatorList()->MakeDragData());
  QMimeData text;
  // Plain text holding a number is refused even though it reads like an index.
  text.setText("12");
  for (QMimeData* data : {static_cast<QMimeData*>(&text), ours.get()}) {
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &enter);
    EXPECT_EQ(enter.isAccepted(), data == ours.get());
  }
  // The drop carries the list's data built for entry 11.
  QDropEvent drop(QPointF(60, 70), Qt::CopyAction, ours.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(chart, &drop);
  EXPECT_EQ(dropped_index, 11);
  // List entries and indicator kinds are numbered apart: entry 11 is kind 12 with the false
  // argument.
  EXPECT_EQ(IndicatorKindOfListEntry(dropped_index, false), 12);
}

}  // namespace
}  // namespace tickwise
