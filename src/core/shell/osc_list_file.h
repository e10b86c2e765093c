// The indicator list for the next charts ("Put &Indicators on Next Chart") and its file
// "Osc_List.osl" in the program folder: a plain sequence of 2-byte indicator requests (kind,
// pane), no header, in the drawing-list order of the chart it was taken from. The file is read by
// ReadIndicatorRequests (core/chartwin/indicator_request.h).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/chartwin/indicator_request.h"
#include "core/common/message_sink.h"
#include "core/indicators/plot_rec_list.h"

namespace tickwise {

// The path of "Osc_List.osl" in the program folder (an existing file of that name in any case of
// letters is the file).
std::string IndicatorListPath(const std::string& program_dir);

// One request {Kind, Pane} per record of a chart's drawing list, in list order.
std::vector<IndicatorRequest> RequestsOfChart(const TPlotRecList& plot_list);

// The file bytes: two per request.
std::string EncodeIndicatorRequests(std::span<const IndicatorRequest> requests);

// Writes the requests through a temporary sibling renamed over `path`: the saved list is never
// lost between deleting the old file and writing the new one. Throws EInOutError.
void WriteIndicatorRequests(const std::string& path, std::span<const IndicatorRequest> requests);

// "Put &Indicators on Next Chart": `next_indicators` becomes the requests of the chart's drawing
// list, which are also saved to Osc_List.osl. False after "The indicator list could not be
// saved.\r\n" + the reason when the file cannot be written (the list for the next charts is set
// all the same).
bool PutIndicatorsOnNextCharts(const TPlotRecList& plot_list, const std::string& program_dir,
                               std::vector<IndicatorRequest>& next_indicators,
                               IMessageSink& messages);

// The chart option "Price chart + saved oscillators": appends every record of Osc_List.osl to
// `requests`; without the file shows "No Chart/Oscillator list has been saved.\r\nDraw chart with
// oscillators, then hit Save Osc button.". The caller adds the price request {0, 1} when the list
// is still empty.
void AppendSavedIndicators(const std::string& program_dir, std::vector<IndicatorRequest>& requests,
                           IMessageSink& messages);

}  // namespace tickwise
