/*
 * Builds the indicator requests of a chart's drawing list, encodes them as two bytes each, and
 * writes them to the list file in the program folder. The same file is read back to extend the
 * requests of a new chart. PutIndicatorsOnNextCharts sets the in-memory list before it writes, so
 * a failed write is reported but the list still applies. AppendSavedIndicators shows a message
 * when the file is missing or cannot be read.
 */
#include "core/shell/osc_list_file.h"

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"

namespace tickwise {

std::string IndicatorListPath(const std::string& program_dir) {
  return ResolveInFolder(program_dir, kIndicatorListFileName);
}

// Gives one request per drawing-list record, in list order. Reserving Count() entries keeps the
// vector from growing step by step.
std::vector<IndicatorRequest> RequestsOfChart(const TPlotRecList& plot_list) {
  std::vector<IndicatorRequest> requests;
  requests.reserve(plot_list.Count());
  for (std::size_t i = 0; i < plot_list.Count(); ++i)
    requests.push_back({plot_list[i].Kind, plot_list[i].Pane});
  return requests;
}

// Each kind and each pane is stored as a single byte. For example, {3,2},{0,1} encodes to the four
// bytes 3,2,0,1.
std::string EncodeIndicatorRequests(std::span<const IndicatorRequest> requests) {
  std::string bytes;
  bytes.reserve(requests.size() * 2);
  for (const IndicatorRequest& request : requests) {
    bytes.push_back(static_cast<char>(request.kind));
    bytes.push_back(static_cast<char>(request.pane));
  }
  return bytes;
}

void WriteIndicatorRequests(const std::string& path, std::span<const IndicatorRequest> requests) {
  ReplaceFileContents(path, EncodeIndicatorRequests(requests));
}

bool PutIndicatorsOnNextCharts(const TPlotRecList& plot_list, const std::string& program_dir,
                               std::vector<IndicatorRequest>& next_indicators,
                               IMessageSink& messages) {
  // The list is assigned before the write, so the next charts use it even when saving throws.
  next_indicators = RequestsOfChart(plot_list);
  try {
    WriteIndicatorRequests(IndicatorListPath(program_dir), next_indicators);
  } catch (const EInOutError& error) {
    // The fixed text is followed by the reason from the error.
    messages.ShowMessage(std::string(texts::kIndicatorListNotSaved) + error.what());
    return false;
  }
  return true;
}

void AppendSavedIndicators(const std::string& program_dir, std::vector<IndicatorRequest>& requests,
                           IMessageSink& messages) {
  if (ExistsInFolder(program_dir, kIndicatorListFileName)) {
    try {
      const std::vector<IndicatorRequest> saved =
          ReadIndicatorRequests(IndicatorListPath(program_dir));
      requests.insert(requests.end(), saved.begin(), saved.end());
      // An existing but empty file returns here with `requests` unchanged and shows no message, so
      // the caller's {0, 1} fallback applies.
      return;
    } catch (const EInOutError&) {
      // A file that cannot be read counts as no saved list.
    }
  }
  // This is reached when the file is absent or its read threw EInOutError; `requests` is left as
  // it was.
  messages.ShowMessage(texts::kNoOscListSaved);
}

}  // namespace tickwise
