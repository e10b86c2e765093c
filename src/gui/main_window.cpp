/*
 * Runs the main window: its menus, the keys of the window itself and the button bar all go through
 * one table of actions keyed by MainCommand. Most chart commands call hooks in Commands and do
 * nothing while a hook is unset. MainState holds the selection, modes and saved values. The window
 * owns the chart windows in charts_ by id, and window_order_ lists their ids with the most
 * recently activated first. Chart windows report back through ChartActivated, ChartCtrlKey and
 * ChartDestroyed. closing_ marks shutdown so that destroyed charts no longer change the selection
 * and a second close is simply accepted.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/common/texts.h"
#include "core/shell/connecting_tc_server.h"
#include "core/shell/export_choices.h"
#include "core/shell/osc_list_file.h"
#include "gui/button_glyphs.h"
#include "gui/data_pick_dialog.h"
#include "gui/help_location.h"
#include "gui/help_window.h"
#include "gui/indicator_list_box.h"
#include "gui/settings_editor_dialog.h"
#include "platform/cursors.h"
#include "platform/qt_locale.h"
#ifdef TICKWISE_HAS_QTDBUS
#include "platform/tc2005_dbus_client.h"
#endif

namespace tickwise::gui {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

WindowRect RectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// Restores the arrow cursor on every path out of a long action.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Factory for the server connection, which calls it when a connection is wanted; without D-Bus
// every call throws ETcServerError.
std::unique_ptr<ITc2005Server> MakeTcServer() {
#ifdef TICKWISE_HAS_QTDBUS
  return CreateDbusTc2005Server();
#else
  throw ETcServerError("This build has no D-Bus support");
#endif
}

}  // namespace

MainWindow::MainWindow(AppState& app, ISettingsStore& store, IMessageSink& messages)
    : app_(app), store_(store), messages_(messages) {
  // Cursors are registered before any widget asks for one, including the indicator list built
  // below.
  platform::RegisterCursors();
  setWindowTitle(Text(texts::kProgramTitle));
  setWindowIcon(ProgramIcon());
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  // state_ must exist before the button bar is built, because the indicator list reads the source
  // type from it.
  state_ = std::make_unique<MainState>(app_, ReadRegistryValues(store_), messages_);
  look_ = ReadChartLook(store_);
  tc_connection_ = std::make_unique<TcServerConnection>(MakeTcServer, messages_);
  // The connecting server wraps the connection, so the connection is created first.
  tc_server_ = std::make_unique<ConnectingTc2005Server>(*tc_connection_);
  BuildMenus();
  BuildButtonBar();
  // Placement comes last: the designed height is taken from the size hint of the finished menus
  // and bar.
  Place();
}

MainWindow::~MainWindow() {
  // closing_ is set first so that ChartDestroyed, if a deleted chart reaches it, skips updating
  // the selection.
  closing_ = true;
  for (auto& [id, chart] : charts_) {
    chart->Detach();
    delete chart;
  }
  charts_.clear();
}

QAction* MainWindow::AddAction(MainCommand command, std::string_view caption,
                               const QKeySequence& keys, std::function<void()> run) {
  auto* action = new QAction(Text(caption), this);
  if (!keys.isEmpty()) action->setShortcut(keys);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  actions_[command] = action;
  return action;
}

void MainWindow::BuildMenus() {
  QMenu* chart = menuBar()->addMenu(Text(texts::kMenuChart));
  chart->addAction(AddAction(MainCommand::Open, texts::kItemOpen,
                             QKeySequence(Qt::CTRL | Qt::Key_O), [this] { sbFileOpenClick(); }));
  chart->addAction(
      AddAction(MainCommand::Next, texts::kItemNext, QKeySequence(Qt::Key_Space), [this] {
        if (Commands.NextChart) Commands.NextChart();
      }));
  chart->addAction(AddAction(MainCommand::Previous, texts::kItemPrevious,
                             QKeySequence(Qt::SHIFT | Qt::Key_Space), [this] {
                               if (Commands.PreviousChart) Commands.PreviousChart();
                             }));
  chart->addAction(AddAction(MainCommand::Editor, texts::kItemEditor,
                             QKeySequence(Qt::CTRL | Qt::Key_E), [this] { RunEditor(); }));
  chart->addAction(AddAction(MainCommand::PutIndicators, texts::kItemPutIndicators,
                             QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
                               // Storing the indicator list without a chart does nothing.
                               ChartWindow* selected = SelectedChartWindow();
                               if (selected && Commands.PutIndicatorsOnNextChart)
                                 Commands.PutIndicatorsOnNextChart(selected);
                             }));
  chart->addAction(AddAction(MainCommand::SaveImage, texts::kItemSaveImage,
                             QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
                               WithSelectedChart([this](ChartWindow& c) {
                                 if (Commands.SaveImage) Commands.SaveImage(c);
                               });
                             }));
  chart->addAction(
      AddAction(MainCommand::Print, texts::kItemPrint, QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        WithSelectedChart([this](ChartWindow& c) {
          if (Commands.Print) Commands.Print(c);
        });
      }));
  chart->addSeparator();
  chart->addAction(AddAction(MainCommand::Exit, texts::kItemExit,
                             QKeySequence(Qt::CTRL | Qt::Key_X), [this] { close(); }));

  QMenu* groups = menuBar()->addMenu(Text(texts::kMenuGroups));
  groups->addAction(AddAction(MainCommand::LoadGroup, texts::kItemLoadGroup, {}, [this] {
    if (Commands.LoadGroup) Commands.LoadGroup();
  }));
  groups->addAction(AddAction(MainCommand::SaveGroup, texts::kItemSaveGroup, {}, [this] {
    ChartWindow* selected = SelectedChartWindow();
    if (selected && Commands.SaveGroup) Commands.SaveGroup(selected);
  }));

  QMenu* window = menuBar()->addMenu(Text(texts::kMenuWindow));
  window->addAction(AddAction(MainCommand::VertTile, texts::kItemVertTile,
                              QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
                                if (Commands.Tile) Commands.Tile(true);
                              }));
  window->addAction(AddAction(MainCommand::HorzTile, texts::kItemHorzTile,
                              QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
                                if (Commands.Tile) Commands.Tile(false);
                              }));
  window->addAction(AddAction(MainCommand::CloseAll, texts::kItemCloseAll,
                              QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
                                if (Commands.CloseAll)
                                  Commands.CloseAll();
                                else
                                  CloseAllCharts();
                              }));
  AddLookItem(window);

  QMenu* interval = menuBar()->addMenu(Text(texts::kMenuInterval));
  const struct {
    MainCommand command;
    std::string_view caption;
    Qt::Key key;
    Interval value;
  } intervals[] = {{MainCommand::Daily, texts::kItemDaily, Qt::Key_D, Interval::Daily},
                   {MainCommand::Weekly, texts::kItemWeekly, Qt::Key_W, Interval::Weekly},
                   {MainCommand::Monthly, texts::kItemMonthly, Qt::Key_M, Interval::Monthly}};
  for (const auto& item : intervals) {
    const Interval value = item.value;
    interval->addAction(
        AddAction(item.command, item.caption, QKeySequence(Qt::CTRL | item.key), [this, value] {
          WithSelectedChart([this, value](ChartWindow& c) {
            if (Commands.ChangeInterval) Commands.ChangeInterval(c, value);
          });
        }));
  }

  QMenu* help = menuBar()->addMenu(Text(texts::kMenuHelp));
  help->addAction(
      AddAction(MainCommand::HelpContents, texts::kItemHelpContents, {}, [this] { ShowHelp(); }));
  help->addAction(AddAction(MainCommand::About, texts::kItemAbout, {}, [this] { ShowAbout(); }));

  // Keys of the window itself.
  addAction(AddAction(MainCommand::Help, texts::kHintHelp, QKeySequence(Qt::Key_F1),
                      [this] { ShowHelp(); }));
  addAction(AddAction(MainCommand::DuplicateShort, texts::kKeyDuplicateShort,
                      QKeySequence(Qt::CTRL | Qt::Key_F8),
                      [this] { DuplicateChart(DuplicateKey::CtrlF8); }));
  addAction(AddAction(MainCommand::DuplicateTall, texts::kKeyDuplicateTall,
                      QKeySequence(Qt::CTRL | Qt::Key_F9),
                      [this] { DuplicateChart(DuplicateKey::CtrlF9); }));
  // Copy is in no menu and has no key; only the Copy button triggers it through the table.
  AddAction(MainCommand::CopyChart, texts::kHintCopy, {}, [this] {
    WithSelectedChart([this](ChartWindow& c) {
      if (Commands.Copy) Commands.Copy(c);
    });
  });
}

void MainWindow::BuildButtonBar() {
  button_bar_ = addToolBar(Text(texts::kButtonBarName));
  button_bar_->setMovable(false);
  button_bar_->setFloatable(false);
  button_bar_->setIconSize(QSize(20, 20));
  button_bar_->setContextMenuPolicy(Qt::PreventContextMenu);
  auto add_button = [this](Glyph glyph, std::string_view hint, std::function<void()> run,
                           bool narrow = false) {
    auto* button = new QToolButton(button_bar_);
    button->setIcon(GlyphIcon(glyph));
    button->setToolTip(Text(hint));
    button->setAutoRaise(true);
    if (narrow) button->setFixedWidth(16);
    connect(button, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
    button_bar_->addWidget(button);
    return button;
  };
  // The Previous, Next, Copy, Print and PutIndicators buttons trigger actions from the table, so
  // BuildMenus must run first, or Action() returns null for them.
  add_button(Glyph::SelectCharts, texts::kHintSelectCharts, [this] { sbFileOpenClick(); });
  add_button(
      Glyph::Previous, texts::kHintPrevious, [this] { Action(MainCommand::Previous)->trigger(); },
      true);
  add_button(
      Glyph::Next, texts::kHintNext, [this] { Action(MainCommand::Next)->trigger(); }, true);
  add_button(Glyph::Editor, texts::kHintEditor, [this] { RunEditor(); });
  add_button(Glyph::Copy, texts::kHintCopy, [this] { Action(MainCommand::CopyChart)->trigger(); });
  add_button(Glyph::Print, texts::kHintPrint, [this] { Action(MainCommand::Print)->trigger(); });
  add_button(Glyph::Help, texts::kHintHelp, [this] { ShowHelp(); });
  indicator_list_ = new IndicatorListBox(button_bar_);
  indicator_list_->setToolTip(Text(texts::kHintIndicatorList));
  // The entries depend on whether the current source is the TC2005 server; AdjustIndicatorList
  // refreshes them after the source changes.
  indicator_list_->SetEntries(IndicatorListTexts(state_->Source() == SourceType::Tc2005Server));
  // The first fill has no earlier selection to keep, so the first entry is selected explicitly.
  indicator_list_->setCurrentIndex(0);
  button_bar_->addWidget(indicator_list_);
  add_button(Glyph::PutIndicators, texts::kHintPutIndicators,
             [this] { Action(MainCommand::PutIndicators)->trigger(); });
  const struct {
    ChartMode mode;
    Glyph glyph;
    std::string_view hint;
  } modes[] = {{ChartMode::RemoveIndicators, Glyph::RemoveIndicators, texts::kHintRemoveIndicators},
               {ChartMode::ReadValues, Glyph::ReadValues, texts::kHintReadValues},
               {ChartMode::Expand, Glyph::Expand, texts::kHintExpand},
               {ChartMode::Compress, Glyph::Compress, texts::kHintCompress},
               {ChartMode::TrendLine, Glyph::Line, texts::kHintLine},
               {ChartMode::ChannelLine, Glyph::ChannelLine, texts::kHintChannelLine},
               {ChartMode::Pitchfork, Glyph::Pitchfork, texts::kHintPitchfork},
               {ChartMode::Fibonacci, Glyph::Fibonacci, texts::kHintFibonacci}};
  for (const auto& m : modes) {
    const ChartMode mode = m.mode;
    QToolButton* button = add_button(m.glyph, m.hint, [this, mode] { ModeButtonClicked(mode); });
    // Only ShowModeButtons sets the check marks, so the buttons always match the mode held in
    // state_.
    button->setCheckable(true);
    mode_buttons_[mode] = button;
  }
}

void MainWindow::Place() {
  // The window never goes below the minimum height: with a minimum of 80 and a size hint of 60,
  // the height is 80.
  const int designed_height = std::max(kMainMinHeight, sizeHint().height());
  setMinimumSize(kMainMinWidth, kMainMinHeight);
  setFixedHeight(designed_height);  // no vertical resizing
  std::vector<WindowRect> work_areas;
  // The index stays -1 if no listed screen is the primary one.
  int primary = -1;
  const auto screens = QGuiApplication::screens();
  for (int i = 0; i < screens.size(); ++i) {
    work_areas.push_back(RectOf(screens[i]->availableGeometry()));
    if (screens[i] == QGuiApplication::primaryScreen()) primary = i;
  }
  const RegistryValues& kept = state_->Registry;
  // Saved left, top and width are fitted to the screens' work areas, and the height is always the
  // designed one.
  const WindowRect bounds =
      MainWindowBounds(kept.Left, kept.Top, kept.Width, designed_height, work_areas, primary);
  move(bounds.left, bounds.top);
  resize(bounds.width, designed_height);
  const QScreen* on = QGuiApplication::screenAt(QPoint(bounds.left, bounds.top));
  if (!on) on = QGuiApplication::primaryScreen();
  // WorkAreaBottom comes from the screen under the top-left corner, or the primary screen; with no
  // screen at all it is taken as 600 pixels below the window.
  state_->WorkAreaBottom = on ? RectOf(on->availableGeometry()).Bottom() : bounds.Bottom() + 600;
}

WindowRect MainWindow::Frame() const {
  // Left and top of the outer frame, the width of the window itself: a width read back at the
  // next start gives the same window whatever the borders of the window manager.
  const QRect frame = frameGeometry();
  return {frame.x(), frame.y(), width(), frame.height()};
}

FrameMargins MainWindow::ChartFrameMargins() const {
  // Chart windows get the borders the main window has.
  const QRect frame = frameGeometry();
  const QRect client = geometry();
  // Each margin is the gap between the outer frame and the client area: frame x 100 and client x
  // 104 give a left margin of 4.
  return {client.x() - frame.x(), client.y() - frame.y() - (isVisible() ? 0 : 0),
          frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QAction* MainWindow::Action(MainCommand command) const {
  const auto it = actions_.find(command);
  // Null for a command that was never registered.
  return it == actions_.end() ? nullptr : it->second;
}

QToolButton* MainWindow::ModeButton(ChartMode mode) const {
  const auto it = mode_buttons_.find(mode);
  return it == mode_buttons_.end() ? nullptr : it->second;
}

std::vector<ChartWindow*> MainWindow::ChartWindows() const {
  std::vector<ChartWindow*> windows;
  // Ids without a live chart are skipped, so the list follows window_order_ with the most recent
  // first.
  for (ChartId id : window_order_)
    if (const auto it = charts_.find(id); it != charts_.end()) windows.push_back(it->second);
  return windows;
}

ChartWindow* MainWindow::SelectedChartWindow() {
  // Activating the main window and running pending events lets queued activation changes reach the
  // selection before it is resolved.
  activateWindow();
  QCoreApplication::processEvents();
  std::vector<ChartId> open;
  for (const auto& [id, chart] : charts_) open.push_back(id);
  // Resolve picks from the open ids, which are listed in charts_ order; no result means no chart
  // is selected.
  const auto id = state_->Selected.Resolve(open);
  return id ? charts_.at(*id) : nullptr;
}

void MainWindow::WithSelectedChart(const std::function<void(ChartWindow&)>& run) {
  ChartWindow* chart = SelectedChartWindow();
  if (!chart) {
    // Commands that need a chart tell the user to select one instead of acting.
    messages_.ShowMessage(texts::kSelectChartRetry);
    return;
  }
  run(*chart);
}

void MainWindow::sbFileOpenClick() {
  // Each open from the dialog restarts the chart list at its first entry.
  state_->ChartListPos = 0;
  std::optional<ChartToOpen> chart;
  {
    const auto result = RunDataPickDialog(this, state_->PickStart(), state_->FavoritesList,
                                          messages_, tc_server_.get());
    if (result) {
      chart = state_->ApplyPickResult(*result, Frame());
      // Option 1 asks for the saved indicator set; an empty optional from ApplyPickResult still
      // stores the set for the next chart.
      if (result->ChartOption == 1) UseSavedIndicators(chart);
      AdjustIndicatorList();
    }
  }
  QCoreApplication::processEvents();
  if (chart) OpenChartWindow(*chart);
}

void MainWindow::AdjustIndicatorList() {
  indicator_list_->SetEntries(IndicatorListTexts(state_->Source() == SourceType::Tc2005Server));
}

ChartWindow* MainWindow::OpenChartWindow(const ChartToOpen& chart) {
  WaitCursor wait;
  // OpenChart may give no document, in which case no window is made and null is returned.
  std::unique_ptr<ChartDocument> document = tickwise::OpenChart(
      app_, chart.args, messages_, platform::SystemLocaleFormat(), tc_server_.get());
  if (!document) return nullptr;
  auto* window = new ChartWindow(std::move(document), *this, ++next_id_);
  charts_[window->Id()] = window;
  // A new chart goes to the front of the order, as the most recent.
  window_order_.insert(window_order_.begin(), window->Id());
  // The chart's cursor follows the mode button that is down when it opens.
  window->setCursor(platform::CursorOf(ChartCursorOf(state_->Modes.Down())));
  window->SetLook(look_);
  // The hook runs before the chart is sized and shown.
  if (Commands.ChartCreated) Commands.ChartCreated(*window);
  window->SetBounds(ClientBoundsOfFrame(chart.bounds, ChartFrameMargins()));
  window->show();
  return window;
}

void MainWindow::OpenCommandLine(const CommandLineRequest& request) {
  // Each file is picked separately but with the whole list, and each opens its own chart.
  for (const std::string& file : request.price_files) {
    const DataPickResult pick =
        PickResultForFile(file, request.price_files, state_->NewChartInterval);
    if (auto chart = state_->ApplyPickResult(pick, Frame())) {
      AdjustIndicatorList();
      OpenChartWindow(*chart);
    }
  }
  for (const std::string& group : request.group_files) {
    // Group files go to the hook when one is set, else a message names the file.
    if (Commands.LoadGroupFile)
      Commands.LoadGroupFile(group);
    else
      messages_.ShowMessage(std::string(texts::kGroupsNotYet) + group);
  }
}

void MainWindow::DuplicateChart(DuplicateKey key) {
  // With an empty chart list there is nothing to duplicate.
  if (state_->ChartList.empty()) return;
  ChartWindow* selected = SelectedChartWindow();
  std::optional<Interval> interval;
  // With no selected chart, the interval is left unset for DuplicateCurrentEntry.
  if (selected) interval = selected->ChartInterval();
  if (auto chart = state_->DuplicateCurrentEntry(interval, Frame(), key)) OpenChartWindow(*chart);
}

void MainWindow::ShowHelp() {
  const QString folder = HelpFolder();
  if (folder.isEmpty()) {
    messages_.ShowMessage(texts::kHelpMissing);
    return;
  }
  // The help window is created once and reused; each request returns it to the contents page.
  if (!help_) help_ = std::make_unique<HelpWindow>(folder);
  help_->ShowPage();
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void MainWindow::ShowAbout() {
  QMessageBox box(QMessageBox::NoIcon, Text(texts::kAboutTitle), Text(texts::kAboutText),
                  QMessageBox::Ok, this);
  box.setIconPixmap(ProgramIcon().pixmap(64, 64));
  box.exec();
}

void MainWindow::RunEditor() {
  ChartWindow* selected = SelectedChartWindow();
  SettingsEditorSources sources;
  // Index i is taken as SourceType value i, and a source without a data folder keeps its default
  // entry.
  for (std::size_t i = 0; i < sources.DataDirs.size(); ++i)
    if (const std::string* dir = DataDirOf(state_->Registry, static_cast<SourceType>(i)))
      sources.DataDirs[i] = *dir;
  // Open charts keep their lists; saved settings reach a chart when it is next built.
  RunSettingsEditor(this, app_, messages_, selected ? selected->Title() : std::string(), sources);
}

void MainWindow::UseSavedIndicators(std::optional<ChartToOpen>& chart) {
  std::vector<IndicatorRequest> requests;
  AppendSavedIndicators(app_.ProgramDir(), requests, messages_);
  // With no saved indicators the chart falls back to the price chart request.
  if (requests.empty()) requests.push_back(kPriceChartRequest);
  // The requests are copied into the state before they are moved into the chart's arguments.
  state_->NextIndicators = requests;
  if (chart) chart->args.requests = std::move(requests);
}

void MainWindow::AddLookItem(QMenu* window_menu) {
  window_menu->addSeparator();
  QAction* modern = AddAction(MainCommand::ModernLook, texts::kItemModernLook, {}, [this] {
    // The handler runs after the toggle, so the item's new check state names the wanted look.
    SetLook(Action(MainCommand::ModernLook)->isChecked() ? ChartLook::Modern : ChartLook::Classic);
  });
  modern->setCheckable(true);
  modern->setChecked(look_ == ChartLook::Modern);
  window_menu->addAction(modern);
}

void MainWindow::SetLook(ChartLook look) {
  // The menu check is synced even when the look is unchanged.
  if (QAction* item = Action(MainCommand::ModernLook)) item->setChecked(look == ChartLook::Modern);
  if (look == look_) return;
  look_ = look;
  // The new look is written to the store before every open chart is restyled and redrawn.
  WriteChartLook(store_, look_);
  WaitCursor wait;
  for (ChartWindow* chart : ChartWindows()) {
    chart->SetLook(look_);
    chart->RenderChart();
  }
}

void MainWindow::PlaceChartWindow(ChartWindow& chart, const WindowRect& frame) {
  chart.SetBounds(ClientBoundsOfFrame(frame, ChartFrameMargins()));
}

void MainWindow::ModeButtonClicked(ChartMode mode) {
  const bool have_chart = SelectedChartWindow() != nullptr;
  // Modes.Click decides which mode ends up down, given whether a chart is selected.
  const ChartMode down = state_->Modes.Click(mode, have_chart);
  ShowModeButtons(down);
  if (Commands.ModeChanged) Commands.ModeChanged(down);
}

void MainWindow::ShowModeButtons(ChartMode down) {
  // At most one button is checked; a mode with no button, such as None, clears them all.
  for (const auto& [m, button] : mode_buttons_) button->setChecked(m == down);
  const QCursor cursor = platform::CursorOf(ChartCursorOf(down));
  for (const auto& [id, chart] : charts_) chart->setCursor(cursor);
}

void MainWindow::CloseAllCharts() {
  WaitCursor wait;
  // The list is copied first, because closing a chart can remove it from charts_ and
  // window_order_.
  const auto windows = ChartWindows();
  for (ChartWindow* chart : windows) chart->close();
}

void MainWindow::ChartActivated(ChartWindow& chart) {
  state_->Selected.Activated(chart.Id());
  window_order_.erase(std::remove(window_order_.begin(), window_order_.end(), chart.Id()),
                      window_order_.end());
  // The chart moves to the front: order [3,1,2] with 2 activated becomes [2,3,1].
  window_order_.insert(window_order_.begin(), chart.Id());
}

void MainWindow::ChartCtrlKey(ChartWindow& chart, int key) {
  state_->Selected.CtrlPressed(chart.Id());
  activateWindow();
  // The focus moves to the button bar so that later keys reach the main window.
  if (!button_bar_->actions().isEmpty()) button_bar_->setFocus();
  if (key == Qt::Key_Control) return;
  // The key reaches the main window's shortcuts as if it had been pressed there. It runs once
  // the chart's key event is over: the command may close the chart (Ctrl+X, Ctrl+C).
  const QKeySequence pressed(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(key)));
  // Only the first action whose shortcut matches is run; a key with no match does nothing.
  for (const auto& [command, action] : actions_) {
    if (action->shortcut() == pressed) {
      QTimer::singleShot(0, action, &QAction::trigger);
      return;
    }
  }
}

void MainWindow::ChartDestroyed(ChartId id) {
  charts_.erase(id);
  window_order_.erase(std::remove(window_order_.begin(), window_order_.end(), id),
                      window_order_.end());
  // During shutdown the selection is left alone.
  if (closing_) return;
  std::optional<ChartId> active;
  for (const auto& [other, chart] : charts_)
    if (chart == QApplication::activeWindow()) active = other;
  state_->Selected.Destroyed(active);
}

int MainWindow::DefaultScrollStep() const {
  return app_.DefaultScrollStep;
}

void MainWindow::SetDefaultScrollStep(int step) {
  app_.DefaultScrollStep = step;
}

ChartMode MainWindow::Mode() const {
  return state_->Modes.Down();
}

void MainWindow::ReleaseModeButton() {
  state_->Modes.Release();
  ShowModeButtons(ChartMode::None);
  if (Commands.ModeChanged) Commands.ModeChanged(ChartMode::None);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // The button bar takes the keyboard focus; the window's keys still come first.
    if (auto* first = button_bar_->findChild<QToolButton*>()) first->setFocus();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A second close during shutdown is only accepted, so the steps below run once.
  if (closing_) {
    event->accept();
    return;
  }
  closing_ = true;
  // The state and the frame are saved while the charts still exist.
  state_->Close(store_, Frame(), messages_);
  // A failed flush tells the user where the settings could not be kept.
  if (!store_.Flush()) messages_.ShowMessage(std::string(texts::kSettingsNotKept) + store_.Where());
  tc_connection_->CloseDown();
  // Charts are deleted here rather than left to the destructor; clearing charts_ leaves the
  // destructor nothing to delete again.
  for (auto& [id, chart] : charts_) {
    chart->Detach();
    delete chart;
  }
  charts_.clear();
  window_order_.clear();
  if (help_) help_->close();
  event->accept();
}

}  // namespace tickwise::gui
