/*
 * Turns the image save dialog's filter number into a final file name, splits a dialog filter text
 * into its descriptions, and reads and writes the chart look in the settings store.
 */
#include "core/shell/export_choices.h"

#include "core/common/case_insensitive_path.h"
#include "core/shell/image_names.h"

namespace tickwise {

std::string FinalExportImageName(const std::string& chosen, int filter_number) {
  static constexpr const char* kExtensions[] = {".gif", ".bmp", ".png", ".svg"};
  // Filter 3 gives ".png"; 0, 5 or a negative number fall back to the first entry, ".gif".
  const int index = filter_number >= 1 && filter_number <= 4 ? filter_number - 1 : 0;
  const std::string extension = kExtensions[index];
  return EqualsIgnoreCase(FileExtension(chosen), extension)
             ? chosen
             : ChangeFileExtension(chosen, extension);
}

std::vector<std::string> FilterDescriptions(std::string_view filter) {
  std::vector<std::string> descriptions;
  std::size_t start = 0;
  // The pieces between bars alternate description and pattern, so "A|*.a|B|*.b" yields A and B.
  for (bool description = true; start <= filter.size(); description = !description) {
    const std::size_t bar = filter.find('|', start);
    const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
    if (description) descriptions.emplace_back(filter.substr(start, end - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return descriptions;
}

ChartLook ReadChartLook(const ISettingsStore& store) {
  const auto name = store.Read(kOptionsGroup, "ChartLook");
  // A missing key and an unknown name both give the classic look.
  if (!name) return ChartLook::Classic;
  return ChartLookFromName(*name).value_or(ChartLook::Classic);
}

void WriteChartLook(ISettingsStore& store, ChartLook look) {
  store.Write(kOptionsGroup, "ChartLook", std::string(ChartLookName(look)));
}

}  // namespace tickwise
