// Printing a chart on one landscape page: the printer set up for the chart, the page size the
// renderer is given, and a drawing surface over the page. A PDF file stands in for a printer when
// a path is given (or none is installed).
#pragma once

#include <QPrinter>
#include <memory>
#include <string>

#include "platform/qt_surface.h"

namespace tickwise::platform {

// Landscape, document title "Chart of " + `chart_title`, and output to the PDF file `pdf_path`
// when one is given (otherwise the printer chosen in the print dialog).
void SetUpChartPrinter(QPrinter& printer, const std::string& chart_title,
                       const std::string& pdf_path = {});

// One printed chart: a printer set up as above at its full resolution, then (after the print
// dialog, which may change it) the page size and the page's surface for the renderer in print
// mode. The document begins with the first drawing and ends with Finish or destruction.
class ChartPrintJob {
 public:
  explicit ChartPrintJob(const std::string& chart_title, const std::string& pdf_path = {});
  ~ChartPrintJob();
  ChartPrintJob(const ChartPrintJob&) = delete;
  ChartPrintJob& operator=(const ChartPrintJob&) = delete;

  // The printer, for the print dialog.
  QPrinter& Printer() { return printer_; }
  // The printable page in device pixels (the renderer's page width and height).
  int PageWidth() const;
  int PageHeight() const;
  // The page as a drawing surface (the renderer's RefCanvas in print mode).
  IDrawSurface& Surface();
  // Ends the document; false when the printer could not begin it.
  bool Finish();

 private:
  QPrinter printer_;
  std::unique_ptr<QtSurface> surface_;
};

}  // namespace tickwise::platform
