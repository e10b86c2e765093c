// SVG export: the chart's drawing pass on the vector surface, read back by Qt SVG.
// Built only with Qt SVG.
#ifdef TICKWISE_HAS_QTSVG
#include "platform/svg_surface.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

#include "core/common/safe_file.h"
#include "drawn_chart.h"
#include "platform/chart_image_writer.h"
#include "support/temp_dir.h"

namespace tickwise::platform {
namespace {

class SvgSurfaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tickwise::testing::EnsureGuiApplication(); }
};

// The drawing pass of the test chart at 640 x 480.
ChartDrawPass ChartPass(tickwise::testing::ChartInputs& in) {
  return [&in](const BitmapFactory& make_surface) -> std::unique_ptr<IDrawSurface> {
    return tickwise::testing::DrawScreenChart(in, 640, 480, make_surface).Bitmap;
  };
}

TEST_F(SvgSurfaceTest, ChartBecomesVectorsOfItsSize) {
  auto in = tickwise::testing::MakeChartInputs();
  tickwise::testing::TempDir dir;
  const std::string path = dir.File("Chart.SVG");
  ASSERT_TRUE(WriteChartImage(path, QImage(), ChartPass(*in)));
  const QByteArray svg = QByteArray::fromStdString(ReadFileContents(path));

  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), QSize(640, 480));
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 640, 480));
  // Lines, rectangles and texts, no picture inside.
  EXPECT_TRUE(svg.contains("<rect") || svg.contains("<path")) << svg.left(2000).toStdString();
  EXPECT_TRUE(svg.contains("<polyline") || svg.contains("<line") || svg.contains("<path"));
  EXPECT_TRUE(svg.contains("<text"));
  EXPECT_TRUE(svg.contains("ACME"));  // the title caption, as text
  EXPECT_FALSE(svg.contains("<image"));
  EXPECT_FALSE(svg.contains("base64"));

  // Drawn back at its size it shows the chart: the silver background and a black last-close box
  // where the bitmap has them, and most pixels as the bitmap has them.
  const ChartRenderResult chart = tickwise::testing::DrawScreenChart(
      *in, 640, 480, [](int w, int h) { return std::make_unique<QtImageSurface>(w, h); });
  const QImage bitmap = static_cast<QtImageSurface&>(*chart.Bitmap).Image();
  QImage back(640, 480, QImage::Format_RGB32);
  back.fill(Qt::white);
  {
    QPainter painter(&back);
    renderer.render(&painter);
  }
  if (const char* keep = std::getenv("TICKWISE_KEEP_SVG_PICTURE")) back.save(keep);
  EXPECT_EQ(back.pixel(2, 2) & 0xFFFFFF, 0xC0C0C0u);
  int same = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((back.pixel(x, y) & 0xFFFFFF) == (bitmap.pixel(x, y) & 0xFFFFFF)) ++same;
  EXPECT_GT(same, 640 * 480 * 9 / 10);
}

// Raster modes have no vector form: each draws the colour it would leave on the background.
TEST_F(SvgSurfaceTest, RasterModesDrawTheirColourOverTheBackground) {
  const struct {
    PenMode mode;
    Colour pen, under, expected;
  } cases[] = {
      {PenMode::Copy, Rgb(1, 2, 3), Rgb(200, 100, 50), Rgb(1, 2, 3)},
      {PenMode::Xor, Rgb(255, 0, 255), kWhite, Rgb(0, 255, 0)},
      {PenMode::Xor, Rgb(255, 255, 0), Rgb(192, 192, 192), Rgb(63, 63, 192)},
      {PenMode::NotXor, kBlack, kWhite, kBlack},
      {PenMode::NotXor, Rgb(255, 0, 0), Rgb(192, 192, 192), Rgb(192, 63, 63)},
      {PenMode::Invert, Rgb(9, 9, 9), Rgb(192, 192, 192), Rgb(63, 63, 63)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RasterModeResult(c.pen, c.mode, c.under), c.expected) << static_cast<int>(c.mode);

  SvgSurface s(100, 50);
  EXPECT_EQ(s.GetPixel(3, 3), kWhite);
  s.SetBrushColour(Rgb(192, 192, 192));
  s.SetPenColour(Rgb(192, 192, 192));
  s.Rectangle(0, 50, 100, 0);  // the background, as a chart clears
  EXPECT_EQ(s.GetPixel(3, 3), Rgb(192, 192, 192));
  s.SetPenMode(PenMode::Xor);
  s.SetPenColour(Rgb(255, 255, 0));
  s.Line(5, 5, 90, 40);
  EXPECT_EQ(s.PenModeOf(), PenMode::Xor);  // the surface's state is as set
  EXPECT_EQ(s.PenColour(), Rgb(255, 255, 0));
  s.SetPenMode(PenMode::Copy);
  s.SetPenColour(Rgb(0, 0, 255));
  s.SetBrushColour(Rgb(0, 0, 255));
  s.Rectangle(10, 10, 20, 20);  // a small fill is no background
  EXPECT_EQ(s.GetPixel(3, 3), Rgb(192, 192, 192));
  const QByteArray svg = s.Document();

  // A pen kept across a new background draws over the new one: yellow xor white is blue; the
  // whole surface filled in that mode becomes silver xor white, and yellow over that is
  // (192, 192, 63).
  SvgSurface kept(40, 20);
  kept.SetPenMode(PenMode::Xor);
  kept.SetPenColour(Rgb(255, 255, 0));
  kept.SetBrushColour(Rgb(192, 192, 192));
  kept.Line(1, 1, 30, 1);
  kept.Rectangle(0, 0, 40, 20);
  EXPECT_EQ(kept.GetPixel(0, 0), Rgb(63, 63, 63));
  kept.Line(1, 5, 30, 5);
  const QByteArray kept_svg = kept.Document();
  EXPECT_TRUE(kept_svg.contains("stroke=\"#0000ff\"")) << kept_svg.toStdString();
  EXPECT_TRUE(kept_svg.contains("stroke=\"#c0c03f\""));
  if (const char* keep = std::getenv("TICKWISE_KEEP_SVG")) {
    QFile out(keep);
    if (out.open(QIODevice::WriteOnly)) out.write(svg);
  }
  EXPECT_TRUE(svg.contains("#3f3fc0")) << svg.toStdString();  // yellow xor silver
  EXPECT_FALSE(svg.contains("#ffff00"));
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), QSize(100, 50));
}

}  // namespace
}  // namespace tickwise::platform

#endif  // TICKWISE_HAS_QTSVG
