/*
 * Carries out the main window's whole-chart commands by filling its LaterCommands with lambdas,
 * collecting what the core planners need from MainState and the chart windows, and then opening,
 * closing, placing or rendering windows as the planners answer. File and print dialogs go through
 * the replaceable Dialogs, and PlatformDialogs builds the Qt ones. Environment values can answer
 * save dialogs and send printing to a PDF. Any step that runs an event loop (a dialog,
 * processEvents) can close a chart, so charts held across one are QPointers, checked afterwards.
 * Long steps hold a WaitCursor, and closed windows are deleted at once.
 */
#include "gui/shell_commands.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QScreen>
#include <cstdlib>
#include <deque>

#include "core/common/texts.h"
#include "core/data/data_folder.h"
#include "core/shell/export_choices.h"
#include "core/shell/group_load.h"
#include "core/shell/image_names.h"
#include "core/shell/osc_list_file.h"
#include "gui/chart_window.h"
#include "gui/main_window.h"
#include "platform/chart_image_writer.h"
#include "platform/clipboard_image.h"
#include "platform/print_setup.h"
#include "platform/qt_surface.h"

namespace tickwise::gui {
namespace {

// Builds the QString from the view's bytes and length, so the view needs no terminating null.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Copies left, top, width and height one to one between the core's and the window's rectangle
// types, here and in WindowRectOf.
ScreenRect ScreenRectOf(const WindowRect& r) {
  return {r.left, r.top, r.width, r.height};
}

WindowRect WindowRectOf(const ScreenRect& r) {
  return {r.left, r.top, r.width, r.height};
}

// Shows the busy cursor for the object's lifetime and restores it on every way out, early returns
// included; copying is deleted so each override is pushed and popped exactly once.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Windows closed with WA_DeleteOnClose are deleted now, with their data files, so that no chart
// of the old set outlives a command that replaces it.
void DeleteClosedWindows() {
  // A null receiver delivers the pending deleteLater requests of every object now, instead of on
  // the next return to the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One entry per description FilterDescriptions gives, in the same order, so a position in this
// list is the filter's number minus one.
QStringList QtFilters(std::string_view filter) {
  QStringList filters;
  for (const std::string& description : FilterDescriptions(filter))
    filters << QString::fromStdString(description);
  return filters;
}

std::optional<ChosenFile> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                        bool save) {
  QFileDialog dialog(parent, Text(request.title), QString::fromStdString(request.folder));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog accepts any name, an open dialog only an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtFilters(request.filter);
  dialog.setNameFilters(filters);
  // Starts on the first filter, number 1.
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
  if (!request.proposed.empty()) dialog.selectFile(QString::fromStdString(request.proposed));
  // Cancel, or an accepted dialog with no file, gives nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  ChosenFile chosen;
  chosen.path = dialog.selectedFiles().front().toStdString();
  // Filter numbers count from 1; a selected filter missing from the list gives index -1, so 0,
  // which is raised to 1.
  chosen.filter =
      std::max<int>(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
  return chosen;
}

// The names the program's Xvfb tests give the save dialogs, in turn.
std::deque<std::string>& TestSaveNames() {
  // Parsed once, on first use, and shared by every later call, which consumes it. For example
  // "a.png::b.bmp:" gives "a.png" then "b.bmp": empty parts are skipped, and a trailing colon
  // leaves start at the end, where the empty part is skipped and the loop breaks.
  static std::deque<std::string> names = [] {
    std::deque<std::string> list;
    if (const char* value = std::getenv("TICKWISE_TEST_SAVE_AS")) {
      std::string all = value;
      std::size_t start = 0;
      while (start <= all.size()) {
        const std::size_t colon = all.find(':', start);
        const std::size_t end = colon == std::string::npos ? all.size() : colon;
        if (end > start) list.push_back(all.substr(start, end - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
      }
    }
    return list;
  }();
  return names;
}

// Answers the number (from 1) of the first description that contains "*" followed by the name's
// extension; 1 when the name has no extension or no description matches.
int FilterOfExtension(std::string_view filter, const std::string& name) {
  const std::string extension = FileExtension(name);
  const auto descriptions = FilterDescriptions(filter);
  for (std::size_t i = 0; i < descriptions.size(); ++i)
    if (!extension.empty() && descriptions[i].find("*" + extension) != std::string::npos)
      return static_cast<int>(i) + 1;
  return 1;
}

// A renderer input for a second pass over the chart the window shows. The renderer computes the
// indicators into the list once more from the same prices, so the window's chart stays as it is.
ChartRenderInput PassInputOf(ChartWindow& chart) {
  // The input points at the document's plot list and prices, so the window must stay alive while
  // the input is used.
  ChartDocument& document = chart.Document();
  ChartRenderInput input;
  input.Title = document.Title();
  input.Zoom = document.Zoom();
  input.PlotList = const_cast<TPlotRecList*>(&document.PlotList());
  input.Prices = &document.Prices();
  input.Locale = document.Locale();
  input.Look = chart.Look();
  return input;
}

}  // namespace

ShellDialogs PlatformDialogs(QWidget* parent) {
  ShellDialogs dialogs;
  dialogs.OpenFile = [parent](const FileDialogRequest& request) {
    return RunFileDialog(parent, request, false);
  };
  dialogs.SaveFile = [parent](const FileDialogRequest& request) -> std::optional<ChosenFile> {
    // Queued test names answer save dialogs front to back, one per dialog, before any real dialog;
    // once they are used up, the Qt dialog runs.
    auto& names = TestSaveNames();
    if (!names.empty()) {
      ChosenFile chosen{names.front(), FilterOfExtension(request.filter, names.front())};
      names.pop_front();
      return chosen;
    }
    return RunFileDialog(parent, request, true);
  };
  dialogs.Print = [parent](QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  return dialogs;
}

ShellCommands::ShellCommands(MainWindow& main) : main_(main) {
  Dialogs = PlatformDialogs(&main);
  // With this set, every Print without its own path writes this PDF and shows no dialog.
  if (const char* pdf = std::getenv("TICKWISE_TEST_PRINT_PDF")) PrintToPdf = pdf;
}

void ShellCommands::Install() {
  LaterCommands& commands = main_.Commands;
  commands.NextChart = [this] { NextFile(WalkDirection::Next); };
  commands.PreviousChart = [this] { NextFile(WalkDirection::Previous); };
  commands.PutIndicatorsOnNextChart = [this](ChartWindow* chart) { PutIndicators(chart); };
  commands.SaveImage = [this](ChartWindow& chart) { SaveImage(chart); };
  commands.Print = [this](ChartWindow& chart) { Print(chart); };
  commands.Copy = [this](ChartWindow& chart) { Copy(chart); };
  commands.ChangeInterval = [this](ChartWindow& chart, Interval interval) {
    ChangeInterval(chart, interval);
  };
  commands.LoadGroup = [this] { LoadGroupItem(); };
  commands.SaveGroup = [this](ChartWindow* chart) { SaveGroupItem(chart); };
  // True tiles vertically, false horizontally.
  commands.Tile = [this](bool side_by_side) {
    Tile(side_by_side ? TileDirection::Vertical : TileDirection::Horizontal);
  };
  commands.CloseAll = [this] { CloseAll(); };
  commands.LoadGroupFile = [this](const std::string& path) {
    // As "&Load a Group of Charts  ..." with this file chosen: Space walks its folder's groups.
    MainState& state = main_.State();
    // Sets the chart list and position from the file's folder before loading, so that NextFile
    // then walks that folder's groups onward from this file.
    GroupFolderWalk walk = WalkGroupFolder(path);
    state.ChartList = std::move(walk.chart_list);
    state.ChartListPos = walk.position;
    state.Registry.GroupDir = walk.group_dir;
    LoadGroupFile(path);
  };
}

ScreenRect ShellCommands::BelowMainWindow() const {
  // The area from the main window's frame down to the work area's bottom, where single charts open
  // and tiles go.
  return AreaBelowMainWindow(ScreenRectOf(main_.Frame()), main_.State().WorkAreaBottom);
}

void ShellCommands::NextFile(WalkDirection direction) {
  MainState& state = main_.State();
  // No answer means there is nothing to move to. The position is stored before the open, so it
  // advances even when the open fails.
  const auto step = PlanNextFile(state.ChartList, state.ChartListPos, direction);
  if (!step) return;
  state.ChartListPos = step->position;
  const std::string entry = state.ChartList[static_cast<std::size_t>(step->position)];
  // A group entry loads its whole group instead of one chart.
  if (step->load_group) {
    LoadGroupFile(entry);
    return;
  }
  // Taken before opening, so that the window closed afterwards is the old selection and never the
  // new chart; the QPointer is null if that window is gone by then.
  const QPointer<ChartWindow> selected = main_.SelectedChartWindow();
  QPointer<ChartWindow> opened;
  {
    WaitCursor wait;
    ChartToOpen chart;
    chart.args.first_name = entry;
    chart.args.interval = state.NewChartInterval;
    chart.args.requests = state.NextIndicators;
    chart.bounds = WindowRectOf(BelowMainWindow());
    opened = main_.OpenChartWindow(chart);
  }
  // The new chart replaces the one the user was looking at.
  if (selected) {
    selected->close();
    // Deletes the old window and lets pending events run before the new chart is marked as
    // selected.
    DeleteClosedWindows();
    QCoreApplication::processEvents();
  }
  // The new chart is the one the next step replaces, and the main window keeps the keyboard, so
  // that Space walks on through the list instead of reaching the chart.
  if (opened) {
    main_.State().Selected.Activated(opened->Id());
    main_.activateWindow();
  }
}

void ShellCommands::PutIndicators(ChartWindow* selected) {
  // Without a selected chart there is nothing to copy.
  if (!selected) return;
  MainState& state = main_.State();
  PutIndicatorsOnNextCharts(selected->Document().PlotList(), state.App().ProgramDir(),
                            state.NextIndicators, main_.Messages());
}

void ShellCommands::LoadGroupItem() {
  MainState& state = main_.State();
  // A missing OpenFile acts as a cancel.
  const auto chosen =
      Dialogs.OpenFile
          ? Dialogs.OpenFile(
                {texts::kLoadGroupTitle, state.Registry.GroupDir, texts::kGroupFilter, {}})
          : std::nullopt;
  if (!chosen) return;
  // Goes through the installed command, so the chart list and group folder are set as for a group
  // file loaded by that command.
  if (main_.Commands.LoadGroupFile) main_.Commands.LoadGroupFile(chosen->path);
}

namespace {

// The main window as a group load needs it: charts become windows at their bounds.
class WindowGroupHost final : public IGroupChartHost {
 public:
  WindowGroupHost(MainWindow& main, ShellCommands& commands) : main_(main), commands_(commands) {}
  void CloseAllCharts() override { commands_.CloseAll(); }
  bool ConnectTcServer() override { return main_.TcConnection().Connect(); }
  // Success is whether a window came back for the chart.
  bool OpenGroupChart(const OpenChartArgs& args, const ScreenRect& bounds) override {
    return main_.OpenChartWindow(ChartToOpen{args, WindowRectOf(bounds)}) != nullptr;
  }
  // Lets pending events run while the group's charts open.
  void LetMessagesRun() override { QCoreApplication::processEvents(); }

 private:
  MainWindow& main_;
  ShellCommands& commands_;
};

}  // namespace

void ShellCommands::LoadGroupFile(const std::string& path) {
  MainState& state = main_.State();
  GroupPlacement placement;
  // One work area per screen, from its available geometry (the screen less its system bars), so
  // that the group's charts can be placed on any screen.
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    placement.work_areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  placement.below_main_window = BelowMainWindow();
  WindowGroupHost host(main_, *this);
  WaitCursor wait;
  LoadGroup(path, {state.App().Source, state.NewChartInterval, state.NextIndicators}, placement,
            host, main_.Messages());
  // Remembers the source the application state holds once the load is done.
  state.Registry.Source = state.App().Source;
  main_.AdjustIndicatorList();
}

void ShellCommands::SaveGroupItem(ChartWindow* selected) {
  if (!selected) return;
  MainState& state = main_.State();
  const auto chosen =
      Dialogs.SaveFile
          ? Dialogs.SaveFile({texts::kSaveGroupTitle, state.Registry.GroupDir, texts::kGroupFilter,
                              ProposedGroupName(selected->Title())})
          : std::nullopt;
  if (!chosen) return;
  // A folder without a final '/' gets one; an empty folder stays empty.
  const std::string path = FinalGroupName(chosen->path);
  std::string folder = FolderOf(path);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  state.Registry.GroupDir = folder;
  TGroupRecList records;
  // One record per chart window, in ChartWindows order, holding the outer frame's position and
  // size.
  for (ChartWindow* chart : main_.ChartWindows()) {
    const QRect frame = chart->frameGeometry();
    records.Add(
        GroupRecordOf(chart->Document(), {frame.x(), frame.y(), frame.width(), frame.height()}));
  }
  SaveChartGroup(path, records, main_.Messages());
}

void ShellCommands::ChangeInterval(ChartWindow& selected, Interval interval) {
  MainState& state = main_.State();
  const SelectedChartNames names{selected.Document().FirstName(), selected.Document().SecondName()};
  const IntervalChange change = PlanIntervalChange(names, state.ChartList, state.ChartListPos);
  // A non-empty refusal is shown and nothing else changes.
  if (!change.refusal.empty()) {
    main_.Messages().ShowMessage(change.refusal);
    return;
  }
  // The list position can move even when no chart is opened.
  if (change.position) state.ChartListPos = *change.position;
  if (!change.open) return;
  WaitCursor wait;
  ChartToOpen chart;
  chart.args.first_name = change.first_name;
  chart.args.second_name = change.second_name;
  chart.args.interval = interval;
  chart.args.requests = state.NextIndicators;
  chart.bounds = WindowRectOf(BelowMainWindow());
  main_.OpenChartWindow(chart);
}

void ShellCommands::Tile(TileDirection direction) {
  main_.activateWindow();
  const std::vector<ChartWindow*> charts = main_.ChartWindows();
  // An empty answer from TileCharts means no tiling; then no window is touched.
  const std::vector<ScreenRect> cells =
      TileCharts(BelowMainWindow(), static_cast<int>(charts.size()), direction, main_.Messages());
  if (cells.empty()) return;
  WaitCursor wait;
  // Bounded by both sizes, so neither extra cells nor extra charts are used.
  for (std::size_t i = 0; i < cells.size() && i < charts.size(); ++i) {
    const QPointer<ChartWindow> chart = charts[i];
    // Restores a minimised or maximised window so that the placement takes effect.
    chart->showNormal();
    main_.PlaceChartWindow(*chart, WindowRectOf(cells[i]));
    chart->RenderChart();
    // Lets each window paint before the next one is placed; any of them may close meanwhile.
    QCoreApplication::processEvents();
    if (!chart) break;  // closed while messages ran
  }
}

void ShellCommands::CloseAll() {
  main_.activateWindow();
  WaitCursor wait;
  std::vector<QPointer<ChartWindow>> charts;
  // Guarded pointers are taken first, so a window that is deleted while earlier ones close is
  // skipped instead of used.
  for (ChartWindow* chart : main_.ChartWindows()) charts.emplace_back(chart);
  // From the end of the window list to its start.
  for (auto it = charts.rbegin(); it != charts.rend(); ++it)
    if (*it) (*it)->close();
  // Deletes every closed window together, so none is left for later deletion.
  DeleteClosedWindows();
}

void ShellCommands::SaveImage(ChartWindow& chart) {
  MainState& state = main_.State();
  // The save dialog runs its own event loop, so the chart can close before it returns; the
  // QPointer tells.
  const QPointer<ChartWindow> window = &chart;
  const auto chosen =
      Dialogs.SaveFile
          ? Dialogs.SaveFile({texts::kSaveImageTitle, state.Registry.ImageDir,
                              texts::kImageExportFilter, ProposedImageName(chart.Title())})
          : std::nullopt;
  if (!chosen || !window) return;
  // The final name comes from the chosen path and filter number, and its folder becomes the next
  // starting folder.
  const std::string name = FinalExportImageName(chosen->path, chosen->filter);
  state.Registry.ImageDir = FolderOf(name);
  // Raises the window and lets events run before its image is taken; the window may close
  // meanwhile.
  window->raise();
  QCoreApplication::processEvents();
  if (!window) return;
  WaitCursor wait;
  const QImage bitmap = window->RenderedImage();
  const bool written =
      platform::WriteChartImage(name, bitmap, [&](const BitmapFactory& make_surface) {
        ChartRenderInput input = PassInputOf(*window);
        // A 1×1 canvas that carries the window's font serves only as the reference for measuring
        // text.
        platform::QtImageSurface canvas(1, 1);
        canvas.SetFont(kChartWindowFont);
        input.RefCanvas = &canvas;
        input.RefFontFace = kChartWindowFont.Face;
        input.RefFontPixels = kChartWindowFont.PixelHeight;
        // The size follows the captured image, or the window's size when the image is null.
        input.ClientWidth = bitmap.isNull() ? window->width() : bitmap.width();
        input.ClientHeight = bitmap.isNull() ? window->height() : bitmap.height();
        input.MakeBitmap = make_surface;
        if (const QScreen* on = window->screen()) {
          input.ScreenWidth = on->geometry().width();
          input.ScreenHeight = on->geometry().height();
        }
        return TBmpChartObj(std::move(input)).DrawChart().Bitmap;
      });
  // Either message is followed by the file name.
  main_.Messages().ShowMessage(std::string(written ? texts::kImageSaved : texts::kCantMakeImage) +
                               name);
}

bool ShellCommands::Print(ChartWindow& chart, const std::string& pdf_path) {
  // An explicit path wins over PrintToPdf. When both are empty the print dialog runs, and a
  // missing dialog or a cancel prints nothing.
  const std::string pdf = pdf_path.empty() ? PrintToPdf : pdf_path;
  const QPointer<ChartWindow> window = &chart;
  platform::ChartPrintJob job(chart.Title(), pdf);
  if (pdf.empty() && !(Dialogs.Print && Dialogs.Print(job.Printer()))) return false;
  if (!window) return false;
  WaitCursor wait;
  // Events run between the dialog and the drawing can close the chart.
  QCoreApplication::processEvents();
  if (!window) return false;
  ChartRenderInput input = PassInputOf(*window);
  input.Printing = true;
  input.RefCanvas = &job.Surface();
  // The page shows the bars the window shows.
  input.PresetVisibleBars = window->Document().VisibleBars();
  input.ClientWidth = job.PageWidth();
  input.ClientHeight = job.PageHeight();
  input.ErrorSink = &main_.Messages();
  if (const QScreen* on = window->screen()) {
    input.ScreenWidth = on->geometry().width();
    input.ScreenHeight = on->geometry().height();
  }
  TBmpChartObj(std::move(input)).DrawChart();
  // Success is whatever Finish answers; on failure the chart's title is shown with the message.
  const bool printed = job.Finish();
  if (!printed) main_.Messages().ShowMessage(std::string(texts::kCantPrintChart) + window->Title());
  return printed;
}

void ShellCommands::Copy(ChartWindow& chart) {
  // The image the window rendered goes to the clipboard; a failure is shown as a message.
  if (!platform::PutChartOnClipboard(chart.RenderedImage()))
    main_.Messages().ShowMessage(texts::kCantCopyChart);
}

}  // namespace tickwise::gui
