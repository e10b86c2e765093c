/*
 * Sets up a QPrinter for a landscape chart page and wraps it in a job. The job makes its drawing
 * surface on first request and ends it in Finish, which the destructor also calls. The page size
 * is read from the printer at the time it is asked for.
 */
#include "platform/print_setup.h"

#include <QPageLayout>

#include "core/common/texts.h"

namespace tickwise::platform {

void SetUpChartPrinter(QPrinter& printer, const std::string& chart_title,
                       const std::string& pdf_path) {
  printer.setPageOrientation(QPageLayout::Landscape);
  // The document name is the fixed title text followed directly by the chart title; no separator
  // is added here.
  printer.setDocName(QString::fromUtf8(texts::kPrintDocumentTitle.data(),
                                       static_cast<qsizetype>(texts::kPrintDocumentTitle.size())) +
                     QString::fromStdString(chart_title));
  // An empty path leaves the printer's output format and destination as they were.
  if (!pdf_path.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf_path));
  }
}

ChartPrintJob::ChartPrintJob(const std::string& chart_title, const std::string& pdf_path)
    : printer_(QPrinter::HighResolution) {
  SetUpChartPrinter(printer_, chart_title, pdf_path);
}

ChartPrintJob::~ChartPrintJob() {
  Finish();
}

int ChartPrintJob::PageWidth() const {
  return printer_.width();
}

int ChartPrintJob::PageHeight() const {
  return printer_.height();
}

IDrawSurface& ChartPrintJob::Surface() {
  // The surface is made on the first request. Its painter, and with it the printed document,
  // starts only when something is first drawn.
  if (!surface_) surface_ = std::make_unique<QtSurface>(&printer_);
  return *surface_;
}

bool ChartPrintJob::Finish() {
  // With no surface nothing was drawn, which counts as success. A second call after Finish also
  // lands here.
  if (!surface_) return true;
  surface_->Finish();
  surface_.reset();
  // The state is read after the painter has ended, so a printer that could not begin or write the
  // document gives false.
  return printer_.printerState() != QPrinter::Error;
}

}  // namespace tickwise::platform
