// A chart window driven by real mouse, wheel, key and drop events (offscreen): what its document
// does, the caption, the pixels of the bitmap where a figure is drawn, and the feedback lines
// that are painted over the bitmap but never go into it.
#include "gui/chart_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "core/chartwin/chart_document.h"
#include "core/chartwin/chart_interaction.h"
#include "core/common/day_number.h"
#include "core/common/texts.h"
#include "gui/indicator_list_box.h"
#include "gui_test_support.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

using gui::ChartWindow;
using gui_testing::Desk;
using gui_testing::WritePriceFile;

// Opaque red, the colour the tests below expect where a finished figure lands in the bitmap.
constexpr QRgb kRed = 0xFFFF0000u;

// A request for one price chart of `file`. Every test here uses the default bounds unless it
// passes its own.
ChartToOpen ChartOf(const std::string& file, WindowRect bounds = {0, 80, 640, 400}) {
  ChartToOpen chart;
  chart.args.first_name = file;
  chart.args.requests = {kPriceChartRequest};
  chart.bounds = bounds;
  return chart;
}

// Builds the event with both the local position and the matching global position, then sends it
// synchronously, so the window's handler has finished when this returns. `button` is the button
// that changed, and `held` is the set of buttons down after the event.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
  QApplication::sendEvent(w, &event);
}
void Press(QWidget* w, QPoint at) {
  Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
// A move with the left button held, which is how the window sees a drag between Press and Release.
void DragTo(QWidget* w, QPoint at) {
  Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
// Reports no buttons held, because the left one has just gone up.
void Release(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}
void Click(QWidget* w, QPoint at) {
  Press(w, at);
  Release(w, at);
}
// A vertical wheel turn at (100,100) with angle delta `delta` and no pixel delta. In Qt's
// convention 120 is one notch and a positive value turns away from the user.
void Wheel(QWidget* w, int delta) {
  const QPoint at(100, 100);
  QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &event);
}
// A drag from the indicator list entering the chart and dropped at `at`.
void DropIndicator(gui::MainWindow& main, QWidget* chart, int list_index, QPoint at) {
  // Selecting the row first makes MakeDragData describe that indicator.
  main.IndicatorList()->setCurrentIndex(list_index);
  // The mime data is owned here and outlives both events, which only borrow it.
  std::unique_ptr<QMimeData> data(main.IndicatorList()->MakeDragData());
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(chart, &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(chart, &drop);
}
// A key press alone with no release, which is enough for the window's key handling.
void Key(QWidget* w, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// A desk with one chart window of a 300-bar series, shown and selected.
struct ChartDesk {
  // Writes a 300-bar file unless one is given. If opening fails, chart stays null, which is why
  // every test asserts on it first. processEvents delivers what opening queued before
  // ChartActivated makes this the selected chart.
  explicit ChartDesk(const std::string& file = {}) {
    main = &desk.Start();
    chart = main->OpenChartWindow(
        ChartOf(file.empty() ? WritePriceFile(desk.data_dir, "A.csv", 300) : file));
    if (!chart) return;
    QApplication::processEvents();
    main->ChartActivated(*chart);
  }
  // The arrow keys of read values move the pointer; later tests find it where it was.
  ~ChartDesk() { QCursor::setPos(pointer_before); }
  // Re-selects the chart before pressing the mode button. The ASSERT inside this void helper ends
  // only the helper, not the test that called it.
  void ChooseMode(ChartMode mode) {
    main->ChartActivated(*chart);
    main->ModeButtonClicked(mode);
    ASSERT_EQ(main->Mode(), mode);
  }
  ChartDocument& Doc() { return chart->Document(); }
  // copy() makes a deep copy, so a saved bitmap stays as it was across later renders and figures.
  QImage Bitmap() const { return chart->RenderedImage().copy(); }
  // The window as painted: the bitmap with the feedback lines over it.
  QImage Painted() const { return chart->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Declared before `desk`, so the pointer position is read before the desk starts and opens any
  // window.
  QPoint pointer_before = QCursor::pos();
  Desk desk;
  gui::MainWindow* main = nullptr;
  ChartWindow* chart = nullptr;
};

TEST(ChartWindowEventsTest, TheWheelScrollsWithoutTouchingTheArrows) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  const int renders = d.chart->RenderCount();
  // The offset counts from the newest bar: it starts at 1 and moves by the scroll step, 1 by
  // default, per notch.
  Wheel(d.chart, -120);  // down: older bars
  EXPECT_EQ(d.Doc().BarOffset(), 2);
  EXPECT_EQ(d.chart->RenderCount(), renders + 1);
  Wheel(d.chart, 120);
  EXPECT_EQ(d.Doc().BarOffset(), 1);
  // The offset cannot go below 1, so this notch changes nothing and renders nothing; only two
  // renders have been counted.
  Wheel(d.chart, 120);  // already the newest: nothing is rendered
  EXPECT_EQ(d.chart->RenderCount(), renders + 2);
  EXPECT_TRUE(d.chart->BackArrow()->isEnabled());
  EXPECT_TRUE(d.chart->ForwardArrow()->isEnabled());
}

TEST(ChartWindowEventsTest, ArrowsActOnReleaseAndShiftGoesToTheEnds) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  QToolButton* back = d.chart->BackArrow();
  QTest::mousePress(back, Qt::LeftButton);
  EXPECT_EQ(d.Doc().BarOffset(), 1);  // nothing yet on the press
  QTest::mouseRelease(back, Qt::LeftButton);
  EXPECT_EQ(d.Doc().BarOffset(), 2);
  QTest::mouseClick(back, Qt::LeftButton, Qt::ShiftModifier);
  // Shift-click back goes to the oldest end, which is RecordCount() - 100 for this series. A
  // Shift-click forward returns to 1.
  EXPECT_EQ(d.Doc().BarOffset(), d.Doc().RecordCount() - 100);
  QTest::mouseClick(d.chart->ForwardArrow(), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(d.Doc().BarOffset(), 1);
  EXPECT_TRUE(back->isEnabled());
}

TEST(ChartWindowEventsTest, TheStepPopUpIsCentredCheckedAndSharedWithLaterCharts) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  QTest::mousePress(d.chart->ForwardArrow(), Qt::RightButton);
  // Read before the right button is released, while the press has just opened the menu.
  QMenu* popup = d.chart->StepPopup();
  // QTest keeps the buttons it pressed held for later events: let go of the right one.
  QTest::mouseRelease(d.chart->ForwardArrow(), Qt::RightButton);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  const QList<QAction*> items = popup->actions();
  ASSERT_EQ(items.size(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(items[i]->text().toStdString(), texts::kStepItems[i]);
    // The first item, a step of 1, is the only checked one at the start.
    EXPECT_EQ(items[i]->isChecked(), i == 0) << i;  // step 1
  }
  const QPoint centre = d.chart->mapToGlobal(QPoint(d.chart->width() / 2, d.chart->height() / 2));
  // Within two pixels either way, which leaves room for rounding when the menu's size is odd.
  EXPECT_LE((popup->geometry().center() - centre).manhattanLength(), 2);

  items[4]->trigger();  // "Move by = 20 bars."
  popup->close();
  EXPECT_EQ(d.Doc().ScrollStep(), 20);
  EXPECT_EQ(d.main->DefaultScrollStep(), 20);
  Wheel(d.chart, -120);
  // One notch now moves 20 bars: 1 + 20 = 21.
  EXPECT_EQ(d.Doc().BarOffset(), 21);

  // A chart opened later takes its step from the main window's default, 20 since the pick above.
  ChartWindow* other =
      d.main->OpenChartWindow(ChartOf(WritePriceFile(d.desk.data_dir, "B.csv", 400)));
  ASSERT_NE(other, nullptr);
  other->activateWindow();
  QApplication::processEvents();
  // The popup belongs to the active chart, so the test stops here if activation did not arrive.
  ASSERT_TRUE(other->isActiveWindow());
  EXPECT_EQ(other->Document().ScrollStep(), 20);
  QTest::mousePress(other->BackArrow(), Qt::RightButton);
  QTest::mouseRelease(other->BackArrow(), Qt::RightButton);
  ASSERT_NE(other->StepPopup(), nullptr);
  // The later chart's popup shows the shared step as checked.
  EXPECT_TRUE(other->StepPopup()->actions()[4]->isChecked());
  other->StepPopup()->close();
}

TEST(ChartWindowEventsTest, ExpandCompressAndRemoveIndicatorsAreClicks) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::Expand);
  Click(d.chart, {200, 150});
  // Each click in Expand mode raises the zoom by one, from 1 to 2.
  EXPECT_EQ(d.Doc().Zoom(), 2);
  // A drag is no click.
  Press(d.chart, {200, 150});
  DragTo(d.chart, {260, 150});
  Release(d.chart, {260, 150});
  EXPECT_EQ(d.Doc().Zoom(), 2);
  d.ChooseMode(ChartMode::Compress);
  Click(d.chart, {200, 150});
  EXPECT_EQ(d.Doc().Zoom(), 1);

  DropIndicator(*d.main, d.chart, 13, {100, 380});  // " MACD"
  // Two plots: the price plot and the dropped MACD.
  ASSERT_EQ(d.Doc().PlotList().Count(), 2u);
  d.ChooseMode(ChartMode::RemoveIndicators);
  Click(d.chart, {200, 150});
  // A click in RemoveIndicators mode takes one plot away, leaving the price plot.
  EXPECT_EQ(d.Doc().PlotList().Count(), 1u);
}

TEST(ChartWindowEventsTest, DropsAddIndicatorsToThePaneUnderThePointer) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  const int renders = d.chart->RenderCount();
  auto drop = [&](int list_index, int y) { DropIndicator(*d.main, d.chart, list_index, {100, y}); };
  drop(13, d.chart->height() - 10);  // " MACD" near the bottom
  ASSERT_EQ(d.Doc().PlotList().Count(), 2u);
  // The pane follows the drop height: the drop near the bottom goes to pane 4, and the price stays
  // in pane 1.
  EXPECT_EQ(d.Doc().PlotList()[1].Pane, 4);
  EXPECT_EQ(d.Doc().PricePane(), 1);
  drop(17, 20);  // " TRIX" in the top half
  ASSERT_EQ(d.Doc().PlotList().Count(), 3u);
  EXPECT_EQ(d.Doc().PlotList()[2].Pane, 5);
  // Each accepted drop renders exactly once.
  EXPECT_EQ(d.chart->RenderCount(), renders + 2);

  // Anything but the indicator list is refused.
  QMimeData text;
  text.setText("13");
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.chart, &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent other(QPointF(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(d.chart, &other);
  EXPECT_EQ(d.Doc().PlotList().Count(), 3u);
}

TEST(ChartWindowEventsTest, ASeriesWithoutHighLowAndCloseRefusesTheKindsThatNeedThem) {
  samples::AsciiStyle close_only;
  // A file with a single number per bar, so the document's format falls below dfHLC.
  close_only.numbers = 1;
  ChartDesk d;
  const std::string file = d.desk.data_dir + "/C.csv";
  samples::WriteAsciiFile(file, samples::GenerateSeries(3, 300, EncodeDate(2015, 1, 5), 40.0),
                          close_only);
  ChartWindow* chart = d.main->OpenChartWindow(ChartOf(file));
  ASSERT_NE(chart, nullptr);
  ASSERT_LT(chart->Document().Format(), dfHLC);
  // Clears what opening reported, so only the drop's own message is counted.
  d.desk.messages.messages.clear();
  const int renders = chart->RenderCount();
  DropIndicator(*d.main, chart, 22, {100, 300});  // " CCI"
  ASSERT_EQ(d.desk.messages.messages.size(), 1u);
  EXPECT_EQ(d.desk.messages.messages[0], texts::kNeedsHighLowClose);
  EXPECT_EQ(chart->Document().PlotList().Count(), 1u);
  // A refused indicator leaves the plot list as it was and renders nothing.
  EXPECT_EQ(chart->RenderCount(), renders);
}

TEST(ChartWindowEventsTest, ReadValuesTracksTheLeftButtonAndPaintsTheCrossHairOverTheBitmap) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::ReadValues);
  const QImage clean = d.Bitmap();
  // A move with the left button held but no press before it starts no cross-hair.
  DragTo(d.chart, {150, 120});  // no tracking before the press
  EXPECT_FALSE(d.Doc().CrossHair());
  Press(d.chart, {140, 100});
  DragTo(d.chart, {150, 120});
  ASSERT_TRUE(d.Doc().CrossHair());
  EXPECT_EQ(*d.Doc().CrossHair(), (ClientPoint{150, 120}));
  // The caption is built from the bar that ValueSlot maps x = 150 to, so the document's caption
  // and the window title must both name that bar.
  const auto slot = ValueSlot(150, d.Doc().BarSpacing(), d.Doc().VisibleBars(), d.Doc().Prices());
  ASSERT_TRUE(slot);
  const std::string caption =
      ValuesCaption(d.Doc().Prices()[static_cast<std::size_t>(*slot)], d.Doc().Locale());
  EXPECT_EQ(d.Doc().Caption(), caption);
  EXPECT_EQ(d.chart->windowTitle().toStdString(), caption);

  // Never in the bitmap; painted over it with exclusive-or magenta, the same on every paint.
  EXPECT_EQ(d.Bitmap(), clean);
  const QImage painted = d.Painted();
  // Only the colour bits are compared; the grab is converted to RGB32, whose alpha need not match
  // the bitmap's. (150,10) lies on the vertical line and (40,120) on the horizontal one.
  EXPECT_EQ(painted.pixel(150, 10) & 0xFFFFFF, (clean.pixel(150, 10) ^ 0xFF00FFu) & 0xFFFFFF);
  EXPECT_EQ(painted.pixel(40, 120) & 0xFFFFFF, (clean.pixel(40, 120) ^ 0xFF00FFu) & 0xFFFFFF);
  // One column to the left of the vertical line is untouched.
  EXPECT_EQ(painted.pixel(149, 10), clean.pixel(149, 10));
  // A second paint gives the same pixels, so the overlay is painted fresh onto the bitmap each
  // time and never xored over an earlier paint.
  EXPECT_EQ(d.Painted(), painted);
  Release(d.chart, {150, 120});
  EXPECT_FALSE(d.Doc().Tracking());

  // Arrow keys: a bar left or right, a pixel up or down, and the pointer goes along.
  const int spacing = d.Doc().BarSpacing();
  Key(d.chart, Qt::Key_Right);
  // Right moves one bar, BarSpacing pixels; Up moves one pixel. The system pointer follows, and
  // the destructor puts it back.
  EXPECT_EQ(*d.Doc().CrossHair(), (ClientPoint{150 + spacing, 120}));
  Key(d.chart, Qt::Key_Up);
  EXPECT_EQ(*d.Doc().CrossHair(), (ClientPoint{150 + spacing, 119}));
  EXPECT_EQ(QCursor::pos(), d.chart->mapToGlobal(QPoint(150 + spacing, 119)));
  EXPECT_EQ(d.Bitmap(), clean);

  // A render takes the cross-hair away.
  Wheel(d.chart, -120);
  EXPECT_FALSE(d.Doc().CrossHair());
}

TEST(ChartWindowEventsTest, ATrendLineRubberBandsThenGoesIntoTheBitmapUntilTheNextRender) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::TrendLine);
  const QImage clean = d.Bitmap();
  Press(d.chart, {60, 40});
  DragTo(d.chart, {220, 90});
  // While dragging, the line is a single overlay entry painted over the bitmap.
  ASSERT_EQ(d.Doc().Overlay().size(), 1u);
  EXPECT_EQ(d.Bitmap(), clean);  // the rubber band is no part of the bitmap
  EXPECT_NE(d.Painted(), clean);
  Release(d.chart, {220, 90}, Qt::ShiftModifier);  // Shift: horizontal at the start's height
  EXPECT_TRUE(d.Doc().Overlay().empty());
  const QImage drawn = d.Bitmap();
  // The line runs at the start's height from x = 60 to the release's x; 219 is checked as the last
  // pixel before 220.
  for (int x : {60, 140, 219}) EXPECT_EQ(drawn.pixel(x, 40), kRed) << x;
  EXPECT_EQ(d.Painted().pixel(140, 40), kRed);
  EXPECT_EQ(d.main->Mode(), ChartMode::TrendLine);  // the mode stays for more lines

  // A render redraws from the data alone, so the figure drawn into the bitmap is gone.
  d.chart->RenderChart();
  EXPECT_EQ(d.Bitmap(), clean);
}

TEST(ChartWindowEventsTest, APressThatActivatesTheChartKeepsTheDragItBegins) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::TrendLine);
  d.main->activateWindow();
  QApplication::processEvents();
  ASSERT_FALSE(d.chart->isActiveWindow());
  Press(d.chart, {60, 40});
  // Activation reaches the window after the press, and the drag begun by the press must survive
  // it.
  QApplication::processEvents();  // the window system's activation arrives after the press
  EXPECT_TRUE(d.chart->isActiveWindow());
  EXPECT_TRUE(d.Doc().Tools().Dragging());
  DragTo(d.chart, {220, 40});
  Release(d.chart, {220, 40});
  EXPECT_EQ(d.Bitmap().pixel(140, 40), kRed);
}

TEST(ChartWindowEventsTest, AParallelRepaintedLeavesNoStaleOrDoubledLines) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::ChannelLine);
  Press(d.chart, {60, 150});
  DragTo(d.chart, {260, 100});
  Release(d.chart, {260, 100});
  ASSERT_TRUE(d.Doc().Tools().ParallelPending());
  const QImage base = d.Bitmap();
  // With the first line pending, a second drag rubber-bands the parallel line as one overlay
  // entry.
  Press(d.chart, {150, 200});
  DragTo(d.chart, {160, 210});
  DragTo(d.chart, {170, 220});
  ASSERT_EQ(d.Doc().Overlay().size(), 1u);
  const QImage shown = d.Painted();
  // A forced repaint must show the same pixels: the old rubber band is not left behind, and the
  // current one is not drawn twice.
  d.chart->update();
  QApplication::processEvents();
  EXPECT_EQ(d.Painted(), shown);
  EXPECT_EQ(d.Bitmap(), base);
  const Segment parallel = d.Doc().Overlay()[0].line;
  EXPECT_EQ(d.Doc().Overlay()[0].mode, PenMode::NotXor);
  Release(d.chart, {170, 220});
  EXPECT_FALSE(d.Doc().Tools().ParallelPending());
  // On release the parallel line goes into the bitmap, red at its first end point.
  EXPECT_EQ(d.Bitmap().pixel(parallel.x1, parallel.y1), kRed);
}

TEST(ChartWindowEventsTest, FibonacciDrawsOneFigureAndReleasesItsButton) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::Fibonacci);
  ASSERT_TRUE(d.main->ModeButton(ChartMode::Fibonacci)->isChecked());
  const QImage clean = d.Bitmap();
  // The first click only records a point and draws nothing into the bitmap.
  Click(d.chart, {200, 200});
  EXPECT_EQ(d.Bitmap(), clean);
  Click(d.chart, {400, 80});
  EXPECT_NE(d.Bitmap(), clean);
  // After the second click the figure is drawn, the mode returns to None and the button is
  // released.
  EXPECT_EQ(d.main->Mode(), ChartMode::None);
  EXPECT_FALSE(d.main->ModeButton(ChartMode::Fibonacci)->isChecked());
  // The clicked lines run to the price scale in the inverting mode.
  const int right = d.Doc().PriceRight();
  EXPECT_NE(d.Bitmap().pixel(right - 5, 200), clean.pixel(right - 5, 200));
}

TEST(ChartWindowEventsTest, TheModeCursorFollowsTheMouse) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  d.ChooseMode(ChartMode::Pitchfork);
  Mouse(d.chart, QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
  // With a mode chosen, a plain move sets a bitmap cursor.
  EXPECT_EQ(d.chart->cursor().shape(), Qt::BitmapCursor);
  d.main->ModeButtonClicked(ChartMode::Pitchfork);  // released
  Mouse(d.chart, QEvent::MouseMove, {110, 100}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(d.chart->cursor().shape(), Qt::ArrowCursor);
}

TEST(ChartWindowDensityTest, RatioTwoDrawsTwiceThePixelsWithTheSameLayout) {
  ChartDesk d;
  ASSERT_NE(d.chart, nullptr);
  // With a ratio of 1, the bitmap has exactly the window's size in pixels.
  d.chart->SetDevicePixelRatioOverride(1);
  d.chart->RenderChart();
  const QImage one = d.Bitmap();
  const ChartDocument& doc = d.Doc();
  const int spacing = doc.BarSpacing(), visible = doc.VisibleBars();
  const int right = doc.PriceRight(), bottom = doc.PriceBottom(), date_y = doc.DateLabelY();
  ASSERT_EQ(one.size(), d.chart->size());

  d.chart->SetDevicePixelRatioOverride(2);
  d.chart->RenderChart();
  const QImage two = d.Bitmap();
  // A ratio of 2 doubles the bitmap's pixels, while every layout value measured in logical pixels
  // stays the same.
  EXPECT_EQ(two.size(), d.chart->size() * 2);
  EXPECT_EQ(two.devicePixelRatio(), 2.0);
  EXPECT_EQ(doc.BarSpacing(), spacing);
  EXPECT_EQ(doc.VisibleBars(), visible);
  EXPECT_EQ(doc.PriceRight(), right);
  EXPECT_EQ(doc.PriceBottom(), bottom);
  EXPECT_EQ(doc.DateLabelY(), date_y);
  // The same background in the same logical places.
  EXPECT_EQ(two.pixel(2 * 5, 2 * 5), one.pixel(5, 5));

  // A figure lands at device pixels; the painted window keeps its logical size.
  d.ChooseMode(ChartMode::TrendLine);
  Press(d.chart, {60, 40});
  Release(d.chart, {220, 40});
  // Logical (140,40) on the new line maps to device pixel (280,80).
  EXPECT_EQ(d.Bitmap().pixel(2 * 140, 2 * 40), kRed);
  EXPECT_EQ(d.chart->grab().deviceIndependentSize().toSize(), d.chart->size());
}

}  // namespace
}  // namespace tickwise
