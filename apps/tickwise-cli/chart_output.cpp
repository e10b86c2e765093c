/*
 * Gives the command line its Qt chart outputs: an offscreen QGuiApplication, an image file per
 * chart and a PDF page. WriteChartFile and PrintChartToPdf each rebuild a ChartRenderInput from
 * the chart document and the RenderTarget it was last drawn with (PassOf). Each then changes only
 * what its own surface needs and runs TBmpChartObj::DrawChart again. StartOffscreenQt has to come
 * first, because fonts and images need the application object. PrepareFontsForWorkers belongs on
 * the starting thread before workers draw in parallel.
 */
#include "chart_output.h"

#ifdef TICKWISE_WITH_QT
#include <QtGlobal>
#include <cstdio>

#include "platform/chart_image_writer.h"
#include "platform/memory_reuse.h"
#include "platform/print_setup.h"
#include "platform/qt_surface.h"

namespace tickwise::cli {
namespace {

// The drawing pass of chart.RenderChart(target), to run it once more on another surface.
ChartRenderInput PassOf(ChartDocument& chart, const RenderTarget& target, IMessageSink& errors) {
  ChartRenderInput input;
  input.RefCanvas = target.canvas;
  input.ClientWidth = target.client_width;
  input.ClientHeight = target.client_height;
  input.Title = chart.Title();
  input.Zoom = chart.Zoom();
  // The document's own list (the document is not const): the pass fills the indicator lines
  // again exactly as RenderChart does.
  input.PlotList = const_cast<TPlotRecList*>(&chart.PlotList());
  input.Prices = &chart.Prices();
  input.ScreenWidth = target.screen_width;
  input.ScreenHeight = target.screen_height;
  input.MakeBitmap = target.make_bitmap;
  input.Locale = target.locale;
  input.ErrorSink = &errors;
  // A target without a canvas leaves RefFontFace and RefFontPixels unset; with one, the pass
  // measures text in the same face and pixel height as the screen drawing did.
  if (target.canvas) {
    input.RefFontFace = target.canvas->Font().Face;
    input.RefFontPixels = target.canvas->Font().PixelHeight;
  }
  return input;
}

}  // namespace

bool HasChartImageExtension(const std::string& path) {
  return platform::ChartImageFormatOf(path).has_value();
}

bool IsImageExtension(const std::string& ext) {
  return ext == ".gif" || ext == ".bmp" || ext == ".png" || ext == ".svg";
}

std::unique_ptr<QGuiApplication> StartOffscreenQt() {
  // A QT_QPA_PLATFORM already in the environment wins, so a caller can still choose a real display
  // platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a session (no XDG_RUNTIME_DIR) Qt says so on every start; that says nothing about
  // the charts.
  static QtMessageHandler qt_default_handler = nullptr;
  // The previous handler sits in a static because a Qt message handler is a plain function pointer
  // and the lambda cannot capture; other messages go on to that handler, or to stderr when there
  // was none.
  qt_default_handler = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
        if (qt_default_handler)
          qt_default_handler(type, context, text);
        else
          std::fprintf(stderr, "%s\n", qPrintable(text));
      });
  platform::KeepImageBuffersForReuse();  // charts of a batch reuse the image buffers
  // QGuiApplication keeps referring to argc and argv for its whole life, so they are statics
  // rather than locals that would die on return.
  static int qt_argc = 1;
  static char qt_name[] = "tickwise-cli";
  static char* qt_argv[] = {qt_name, nullptr};
  return std::make_unique<QGuiApplication>(qt_argc, qt_argv);
}

bool WriteChartFile(ChartDocument& chart, const RenderTarget& target, const std::string& path,
                    IMessageSink& errors) {
  // Only a bitmap made by a Qt image surface can be written; any other surface, or none when
  // nothing was drawn, gives false.
  auto* bitmap = dynamic_cast<platform::QtImageSurface*>(chart.Bitmap());
  if (!bitmap) return false;
  // The writer hands the callback a surface factory; the callback rebuilds the pass from the same
  // document and target, swaps in that factory and returns the freshly drawn bitmap.
  return platform::WriteChartImage(path, bitmap->Image(), [&](const BitmapFactory& make_surface) {
    ChartRenderInput pass = PassOf(chart, target, errors);
    pass.MakeBitmap = make_surface;
    return TBmpChartObj(std::move(pass)).DrawChart().Bitmap;
  });
}

void PrepareFontsForWorkers() {
  platform::QtImageSurface surface(64, 32);
  // The chart window font and the same face at size 13 are both warmed up.
  for (const FontSpec& font : {kChartWindowFont, FontSpec{kChartWindowFont.Face, 13}}) {
    surface.SetFont(font);
    (void)surface.MeasureText("Wg 0.5");
    surface.TextOut(0, 0, "Wg 0.5");
  }
}

bool PrintChartToPdf(ChartDocument& chart, const RenderTarget& target, const std::string& pdf_path,
                     IMessageSink& errors) {
  // The job supplies the page surface and its size, which replace the target's canvas and client
  // size in the pass.
  platform::ChartPrintJob job(chart.Title(), pdf_path);
  ChartRenderInput pass = PassOf(chart, target, errors);
  pass.Printing = true;
  pass.RefCanvas = &job.Surface();
  pass.ClientWidth = job.PageWidth();
  pass.ClientHeight = job.PageHeight();
  // The page shows the same bars as the screen chart.
  pass.PresetVisibleBars = chart.VisibleBars();
  // No bitmap factory: printing draws straight on the job's surface.
  pass.MakeBitmap = nullptr;
  const ChartRenderResult printed = TBmpChartObj(std::move(pass)).DrawChart();
  // The job is finished even after a drawing error; only a failed finish shows a message here.
  if (!job.Finish()) {
    errors.ShowMessage("Can't print to " + pdf_path);
    return false;
  }
  // A drawing error gives false, leaving its message to the error sink the pass was given.
  return printed.ErrorMessage.empty();
}

}  // namespace tickwise::cli
#endif
