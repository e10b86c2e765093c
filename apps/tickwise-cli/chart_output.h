// Taking a drawn chart out of the command line: its image file in the format of the file name's
// extension (GIF, BMP, palette PNG or SVG), and its printed page as a PDF file.
#pragma once

#ifdef TICKWISE_WITH_QT
#include <QGuiApplication>
#include <memory>
#include <string>

#include "core/chartwin/chart_document.h"

namespace tickwise::cli {

// True when `path` ends in one of the image extensions the writer knows (any case).
bool HasChartImageExtension(const std::string& path);

// True for ".gif", ".bmp", ".png" and ".svg", the extensions a batch's --format chooses.
bool IsImageExtension(const std::string& ext);

// The GUI application that fonts and images need, on the offscreen platform unless another is
// set (no display needed); image buffers are kept for the next chart of a batch.
std::unique_ptr<QGuiApplication> StartOffscreenQt();

// Writes the chart last drawn by chart.RenderChart(target) to `path`: GIF, BMP and PNG from its
// bitmap, SVG by drawing it once more on the vector surface. False when it cannot be written.
bool WriteChartFile(ChartDocument& chart, const RenderTarget& target, const std::string& path,
                    IMessageSink& errors);

// Sets up the font machinery (Qt's font database, fontconfig, the text shaper) on the calling
// thread by measuring and drawing a text in the chart fonts, before worker threads draw charts:
// those libraries make their shared tables on first use.
void PrepareFontsForWorkers();

// Draws the chart as printing draws it (print mode, on one landscape page, the bars the screen
// chart shows) into the PDF file `pdf_path`. False (after a message) when the page could not be
// drawn or the file not written.
bool PrintChartToPdf(ChartDocument& chart, const RenderTarget& target, const std::string& pdf_path,
                     IMessageSink& errors);

}  // namespace tickwise::cli
#endif
