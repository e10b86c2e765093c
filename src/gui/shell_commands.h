// The main window's commands on whole charts: walking the chart list, the indicator list for the
// next charts, chart groups, the interval, tiling and closing, image export, printing and the
// clipboard. Each forwards to the core's rules and shows what they answer; the file and print
// dialogs are reached through `Dialogs`, which tests replace so that no modal dialog blocks them.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/chart_list_walk.h"
#include "core/shell/tiling.h"

class QPrinter;
class QWidget;

namespace tickwise::gui {

class ChartWindow;
class MainWindow;

// A file chosen in a dialog and the number of its filter (from 1).
struct ChosenFile {
  std::string path;
  int filter = 1;
};

// What a file dialog is asked: its title, first folder, filter text ("Text (*.x)|*.x|..."), and
// for a save dialog the proposed name.
struct FileDialogRequest {
  std::string_view title;
  std::string folder;
  std::string_view filter;
  std::string proposed;
};

struct ShellDialogs {
  // An existing file to open; none when cancelled.
  std::function<std::optional<ChosenFile>(const FileDialogRequest&)> OpenFile;
  // A name to save under (an existing file only after the user confirmed); none when cancelled.
  std::function<std::optional<ChosenFile>(const FileDialogRequest&)> SaveFile;
  // The print dialog on `printer`; true when confirmed.
  std::function<bool(QPrinter& printer)> Print;
};

// The platform dialogs (QFileDialog, QPrintDialog) with `parent`. Outside tests' own seams, the
// environment can stand in for them in the program's Xvfb tests: TICKWISE_TEST_SAVE_AS holds
// names separated by ':' that the save dialogs take in turn (the filter is the one of the
// name's extension), TICKWISE_TEST_PRINT_PDF a PDF file that printing writes without a dialog.
ShellDialogs PlatformDialogs(QWidget* parent);

class ShellCommands {
 public:
  explicit ShellCommands(MainWindow& main);
  ShellCommands(const ShellCommands&) = delete;
  ShellCommands& operator=(const ShellCommands&) = delete;

  // Fills the main window's commands with this object's; it must outlive the main window's use.
  void Install();

  ShellDialogs Dialogs;
  // Where printing writes instead of a printer (tests); empty: the print dialog's printer.
  std::string PrintToPdf;

  // NextFile: the previous or next entry of the chart list replaces the selected chart.
  void NextFile(WalkDirection direction);
  // FileSave: the selected chart's indicators become those of the next charts.
  void PutIndicators(ChartWindow* selected);
  // LoadChartGroupItem and LoadGroup.
  void LoadGroupItem();
  void LoadGroupFile(const std::string& path);
  // SaveChartGroupItemClick.
  void SaveGroupItem(ChartWindow* selected);
  void ChangeInterval(ChartWindow& selected, Interval interval);
  void Tile(TileDirection direction);
  // Closes every chart window now (no window of them is left for later deletion).
  void CloseAll();
  void SaveImage(ChartWindow& chart);
  // Prints on one landscape page; `pdf_path` (or PrintToPdf) writes a PDF file without the
  // dialog. False when nothing was printed.
  bool Print(ChartWindow& chart, const std::string& pdf_path = {});
  void Copy(ChartWindow& chart);

 private:
  // The group load on `path`, the chosen file or a group entry of the chart list.
  void RunLoadGroup(const std::string& path);
  ScreenRect BelowMainWindow() const;

  MainWindow& main_;
};

}  // namespace tickwise::gui
