// What the main window hands the data pick dialog, and what the dialog answers after OK.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/price_rec.h"

namespace tickwise {

struct DataPickStart {
  std::string ProgramDir;
  SourceType Source = SourceType::Ascii;
  // The last folder of each file source, by SourceType (Ascii, MetaStock, TC2000 v3x, Csi).
  std::array<std::string, 4> DataDirs;
  Interval NewChartInterval = Interval::Daily;
  int ChartOption = 0;  // 0 price chart only, 1 + saved oscillators, 2 relative strength
};

struct DataPickResult {
  SourceType Source = SourceType::Ascii;  // the source type chosen in the dialog
  std::string Directory;                  // the dialog's folder (file sources)
  std::string ChartFile1;                 // the source to chart
  std::string ChartFile2;                 // the denominator of a relative-strength chart, else empty
  Interval ChartInterval = Interval::Daily;
  int ChartOption = 0;
  bool UseFavList = false;  // "Draw charts of these symbols/files"
  // The sources a symbol-list walk steps through when UseFavList is off: the paths list
  // (MetaStock, Csi), the TC2005 symbols, or the folder + each file name of the file list.
  std::vector<std::string> ListSources;
};

}  // namespace tickwise
