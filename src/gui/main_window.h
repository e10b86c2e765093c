// TMainForm: the strip across the top of the desktop with the menu, the button bar and the
// indicator list. It owns the main state (core) and the chart windows, forwards every command to
// the core and builds the charts the core asks for.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/data/tc2005_server.h"
#include "core/shell/main_state.h"
#include "gui/chart_window.h"

class QMenu;
class QToolButton;
class QToolBar;

namespace tickwise::gui {

class HelpWindow;
class IndicatorListBox;

// The menu items and keys of the main window, for tests and later work.
enum class MainCommand {
  Open,
  Next,
  Previous,
  Editor,
  PutIndicators,
  SaveImage,
  Print,
  Exit,
  LoadGroup,
  SaveGroup,
  VertTile,
  HorzTile,
  CloseAll,
  Daily,
  Weekly,
  Monthly,
  HelpContents,
  About,
  Help,            // F1
  CopyChart,       // button only
  DuplicateShort,  // Ctrl+F8
  DuplicateTall,   // Ctrl+F9
  ModernLook,      // Window menu, checkable
};

// Commands whose work comes with later pieces of the program. Each is called when set; an unset
// one does nothing (after the selected-chart check where the command needs a chart).
struct LaterCommands {
  std::function<void()> NextChart;
  std::function<void()> PreviousChart;
  std::function<void(ChartWindow*)> PutIndicatorsOnNextChart;  // the selected chart or null
  std::function<void(ChartWindow&)> SaveImage;
  std::function<void(ChartWindow&)> Print;
  std::function<void(ChartWindow&)> Copy;
  std::function<void(ChartWindow&, Interval)> ChangeInterval;
  std::function<void()> LoadGroup;
  std::function<void(ChartWindow*)> SaveGroup;
  std::function<void(bool side_by_side)> Tile;
  std::function<void()> CloseAll;  // unset: every chart window closes
  std::function<void(const std::string&)> LoadGroupFile;
  std::function<void(ChartMode)> ModeChanged;
  std::function<void(ChartWindow&)> ChartCreated;  // every new chart, before it is shown
};

class MainWindow : public QMainWindow, public ChartWindowHost {
 public:
  // Reads the kept values from `store`, places itself and settles the folders. `store` and
  // `messages` must outlive the window.
  MainWindow(AppState& app, ISettingsStore& store, IMessageSink& messages);
  ~MainWindow() override;

  MainState& State() { return *state_; }
  LaterCommands Commands;

  // sbFileOpenClick: the data pick dialog, then the chart it names.
  void sbFileOpenClick();
  // Builds a chart and its window at `chart.bounds` (outer bounds); null after a message when
  // the chart cannot be built.
  ChartWindow* OpenChartWindow(const ChartToOpen& chart);
  // Charts every price file of the command line as if picked in the data dialog; group files go
  // to Commands.LoadGroupFile.
  void OpenCommandLine(const CommandLineRequest& request);
  // Ctrl+F8 / Ctrl+F9.
  void DuplicateChart(DuplicateKey key);
  void ShowHelp();
  void ShowAbout();
  void RunEditor();
  // Switches the indicator list to the entries of the current source (30 with the server).
  void AdjustIndicatorList();
  void ModeButtonClicked(ChartMode mode);

  // The selected chart: the main window takes the focus, pending messages run, then the chart is
  // looked up among the open windows; null when there is none.
  ChartWindow* SelectedChartWindow();
  // The open chart windows, most recently active first.
  std::vector<ChartWindow*> ChartWindows() const;
  // The main window's outer bounds.
  WindowRect Frame() const;
  // Gives a chart window the outer bounds `frame` (the borders the main window has).
  void PlaceChartWindow(ChartWindow& chart, const WindowRect& frame);
  // The look of chart renders, kept between runs; a change renders every open chart anew.
  ChartLook Look() const { return look_; }
  void SetLook(ChartLook look);

  QAction* Action(MainCommand command) const;
  IndicatorListBox* IndicatorList() const { return indicator_list_; }
  QToolButton* ModeButton(ChartMode mode) const;
  QToolBar* ButtonBar() const { return button_bar_; }
  HelpWindow* Help() const { return help_.get(); }
  // The TC2005 server connection, made at the first use and closed at close-down.
  TcServerConnection& TcConnection() { return *tc_connection_; }
  // The server as the data dialog and chart building use it: each call connects first.
  ITc2005Server& TcServer() { return *tc_server_; }

  // ChartWindowHost
  void ChartActivated(ChartWindow& chart) override;
  void ChartCtrlKey(ChartWindow& chart, int key) override;
  void ChartDestroyed(ChartId id) override;
  int DefaultScrollStep() const override;
  IMessageSink& Messages() override { return messages_; }
  void SetDefaultScrollStep(int step) override;
  ChartMode Mode() const override;
  void ReleaseModeButton() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildButtonBar();
  void Place();
  QAction* AddAction(MainCommand command, std::string_view caption, const QKeySequence& keys,
                     std::function<void()> run);
  void WithSelectedChart(const std::function<void(ChartWindow&)>& run);
  void CloseAllCharts();
  // Checks the button of `down` only and gives every chart that mode's cursor.
  void ShowModeButtons(ChartMode down);
  FrameMargins ChartFrameMargins() const;
  void AddLookItem(QMenu* window_menu);
  // Chart option 1: the saved indicator list of Osc_List.osl, or its message when none is saved.
  void UseSavedIndicators(std::optional<ChartToOpen>& chart);

  AppState& app_;
  ISettingsStore& store_;
  IMessageSink& messages_;
  std::unique_ptr<MainState> state_;
  std::unique_ptr<TcServerConnection> tc_connection_;
  std::unique_ptr<ITc2005Server> tc_server_;
  std::map<MainCommand, QAction*> actions_;
  std::map<ChartMode, QToolButton*> mode_buttons_;
  QToolBar* button_bar_ = nullptr;
  IndicatorListBox* indicator_list_ = nullptr;
  std::map<ChartId, ChartWindow*> charts_;
  std::vector<ChartId> window_order_;  // most recently active first
  ChartId next_id_ = 0;
  bool closing_ = false;
  std::unique_ptr<HelpWindow> help_;
  ChartLook look_ = ChartLook::Classic;
};

}  // namespace tickwise::gui
