// Placeholder until the full dialog lands: picks one ASCII price file.
#include "gui/data_pick_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tickwise {

// Shows only a file chooser opened in the first data folder, and returns an ASCII-source result
// for the chosen file; the favourites list, message sink and server go unread.
std::optional<DataPickResult> RunDataPickDialog(QWidget* parent, const DataPickStart& start,
                                                TParamRecList&, IMessageSink&, ITc2005Server*) {
  const QString file = QFileDialog::getOpenFileName(parent, "Pick file to chart",
                                                    QString::fromStdString(start.DataDirs[0]));
  // Cancelling the chooser gives an empty name, which becomes "nothing chosen".
  if (file.isEmpty()) return std::nullopt;
  DataPickResult result;
  result.Source = SourceType::Ascii;
  // The directory is the chosen file's absolute folder, whatever folder the chooser started in.
  result.Directory = QFileInfo(file).absolutePath().toStdString();
  result.ChartFile1 = file.toStdString();
  result.ChartInterval = start.NewChartInterval;
  // Option 2 becomes 0 and any other option passes through: 2 gives 0, 1 stays 1.
  result.ChartOption = start.ChartOption == 2 ? 0 : start.ChartOption;
  result.ListSources.push_back(result.ChartFile1);
  return result;
}

}  // namespace tickwise
