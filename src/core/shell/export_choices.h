// Choices of the shell commands that the core decides: the image file name for each filter of the
// image save dialog (GIF, BMP, PNG, SVG), the descriptions of a dialog filter text, and the chart
// look the user picked, kept between runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/render/chart_look.h"
#include "core/shell/registry_values.h"

namespace tickwise {

// The filters of the image save dialog as the dialog numbers them (from 1): GIF and BMP as ever,
// then PNG and SVG.
enum class ExportFilter { Gif = 1, Bmp = 2, Png = 3, Svg = 4 };

// The final image name for the chosen filter: an extension other than the filter's (in any case)
// is replaced, a name without one gets it; a fitting extension keeps the case the user typed. A
// filter number outside 1..4 counts as GIF.
std::string FinalExportImageName(const std::string& chosen, int filter_number);

// The descriptions of a filter text "Text (*.a)|*.a|Text (*.b)|*.b", in order.
std::vector<std::string> FilterDescriptions(std::string_view filter);

// The look of new renders, kept in the group "Options" as "ChartLook" ("classic" or "modern");
// anything else, or nothing, is the classic look.
inline constexpr const char* kOptionsGroup = "Options";
ChartLook ReadChartLook(const ISettingsStore& store);
void WriteChartLook(ISettingsStore& store, ChartLook look);

}  // namespace tickwise
