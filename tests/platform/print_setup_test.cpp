// Printing a chart: the printer's setup, and a chart printed to a PDF file on one landscape page.
// Built only with Qt Print Support.
#ifdef TICKWISE_HAS_QTPRINTSUPPORT
#include "platform/print_setup.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "core/common/safe_file.h"
#include "drawn_chart.h"
#include "support/temp_dir.h"

namespace tickwise::platform {
namespace {

class PrintSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tickwise::testing::EnsureGuiApplication(); }
};

TEST_F(PrintSetupTest, PrinterIsLandscapeWithTheChartsTitle) {
  QPrinter printer;
  SetUpChartPrinter(printer, "ACME", "/tmp/never-written.pdf");
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.docName(), "Chart of ACME");
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName(), "/tmp/never-written.pdf");

  QPrinter to_printer;
  SetUpChartPrinter(to_printer, "Rel Str: A / B");
  EXPECT_EQ(to_printer.docName(), "Chart of Rel Str: A / B");
  EXPECT_TRUE(to_printer.outputFileName().isEmpty());

  ChartPrintJob job("ACME", "/tmp/never-written.pdf");
  EXPECT_GT(job.PageWidth(), job.PageHeight());  // landscape
  EXPECT_GE(job.Printer().resolution(), 300);    // the printer's own resolution, not the screen's
  EXPECT_EQ(job.Surface().Width(), job.PageWidth());
  EXPECT_EQ(job.Surface().LogicalDpi(), job.Printer().resolution());
}

// The chart drawn as printing draws it (renderer in print mode on the page, the window's visible
// bars) arrives in a PDF file of one landscape page.
TEST_F(PrintSetupTest, ChartPrintsToAPdfPage) {
  auto in = tickwise::testing::MakeChartInputs();
  const ChartRenderResult screen = tickwise::testing::DrawScreenChart(
      *in, 800, 600, [](int w, int h) { return std::make_unique<QtImageSurface>(w, h); });
  ASSERT_GT(screen.Layout.VisibleBars, 0);

  tickwise::testing::TempDir dir;
  const std::string pdf = dir.File("Chart of ACME.pdf");
  {
    ChartPrintJob job("ACME", pdf);
    ChartRenderInput input =
        tickwise::testing::ScreenChartInput(*in, job.PageWidth(), job.PageHeight(), nullptr);
    input.Printing = true;
    input.RefCanvas = &job.Surface();
    input.PresetVisibleBars = screen.Layout.VisibleBars;
    const ChartRenderResult chart = TBmpChartObj(std::move(input)).DrawChart();
    EXPECT_TRUE(chart.ErrorMessage.empty()) << chart.ErrorMessage;
    EXPECT_EQ(chart.Bitmap, nullptr);  // print mode draws on the page, not into a bitmap
    EXPECT_TRUE(job.Finish());
  }
  const std::string bytes = ReadFileContents(pdf);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  // The document title, in the PDF's information as UTF-16 (big-endian, with its byte-order mark).
  std::string title = "\xFE\xFF";
  for (char c : std::string("Chart of ACME")) title += std::string(1, '\0') + c;
  const auto at = bytes.find("/Title");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(bytes.find(title, at), std::string::npos) << bytes.substr(at, 60);

  // With poppler's pdftoppm the page becomes a picture to look at: one landscape page, not blank.
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the page is not looked at";
  const std::string stem = dir.File("page");
  const std::string command = "pdftoppm -r 60 -png \"" + pdf + "\" \"" + stem + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string png;
  for (const auto& name : dir.Names())
    if (name.rfind("page", 0) == 0) png = dir.File(name);
  ASSERT_FALSE(png.empty()) << "one page expected";
  const QImage page(QString::fromStdString(png));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 1000);  // bars, scales and texts in black on white paper
  if (const char* keep = std::getenv("TICKWISE_KEEP_PRINT_PAGE"))
    std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PrintSetupTest, PdfInAMissingFolderIsAFailure) {
  tickwise::testing::TempDir dir;
  ChartPrintJob job("ACME", dir.File("missing/chart.pdf"));
  job.Surface().Line(10, 10, 100, 100);
  EXPECT_FALSE(job.Finish());
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace tickwise::platform

#endif  // TICKWISE_HAS_QTPRINTSUPPORT
