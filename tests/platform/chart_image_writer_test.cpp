// Chart images written by extension: GIF, BMP and palette PNG from the bitmap, read back by Qt's
// decoders; the name as the user spelled it; failures that leave no file behind.
#include "platform/chart_image_writer.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <filesystem>
#include <fstream>

#include "core/common/safe_file.h"
#include "core/image/gif_writer.h"
#include "core/image/gif_writer.h"
#include "drawn_chart.h"
#include "platform/qt_surface.h"
#include "support/temp_dir.h"

namespace tickwise::platform {
namespace {

using tickwise::testing::TempDir;

class ChartImageWriterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tickwise::testing::EnsureGuiApplication(); }

  // The factory-settings chart of 640 x 480 as the chart window's bitmap holds it.
  static QImage DrawnChart() {
    auto in = tickwise::testing::MakeChartInputs();
    const ChartRenderResult chart = tickwise::testing::DrawScreenChart(
        *in, 640, 480, [](int w, int h) { return std::make_unique<QtImageSurface>(w, h); });
    EXPECT_TRUE(chart.ErrorMessage.empty()) << chart.ErrorMessage;
    return static_cast<QtImageSurface&>(*chart.Bitmap).Image().copy();
  }

  static int Mismatches(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++count;
    return count;
  }
};

TEST(ChartImageFormat, ExtensionsCompareWithoutRegardToCase) {
  const struct {
    const char* name;
    std::optional<ChartImageFormat> format;
  } cases[] = {
      {"chart.gif", ChartImageFormat::Gif},
      {"chart.GIF", ChartImageFormat::Gif},
      {"a/b.c/Chart.Bmp", ChartImageFormat::Bmp},
      {"chart.PnG", ChartImageFormat::Png},
      {"chart.svg", ChartImageFormat::Svg},
      {"chart.SVG", ChartImageFormat::Svg},
      {".gif", ChartImageFormat::Gif},
      {"chart", std::nullopt},
      {"chart.jpg", std::nullopt},
      {"chart.gif.bak", std::nullopt},
      {"charts.gif/chart", std::nullopt},
      {"chart.gi", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ChartImageFormatOf(c.name), c.format) << c.name;
}

// Each raster format is written under the name as given (upper-case extensions included) and
// decodes to exactly the chart's pixels: a chart has few colours.
TEST_F(ChartImageWriterTest, RasterFormatsKeepTheNameAndEveryPixel) {
  const QImage drawn = DrawnChart();
  TempDir dir;
  const struct {
    const char* name;
    const char* qt_format;
    std::string magic;
  } cases[] = {
      {"Chart.GIF", "gif", "GIF87a"},
      {"Chart.Bmp", "bmp", "BM"},
      {"Chart.PNG", "png", "\x89PNG"},
      {"chart.png", "png", "\x89PNG"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File(c.name);
    ASSERT_TRUE(WriteChartImage(path, drawn)) << c.name;
    const std::string bytes = ReadFileContents(path);
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.name;
    QImageReader reader(QString::fromStdString(path), c.qt_format);
    const QImage decoded = reader.read();
    EXPECT_EQ(Mismatches(decoded, drawn), 0)
        << c.name << ": " << reader.errorString().toStdString();
  }
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{"Chart.Bmp", "Chart.GIF", "Chart.PNG", "chart.png"}));
  // The GIF made in one pass over the pixels has the bytes of the reduction and the encoder
  // one after the other; so has the chart's bitmap in another pixel format.
  const std::vector<std::uint8_t> expected = EncodeGif(ToIndexedImage(drawn));
  EXPECT_EQ(ReadFileContents(dir.File("Chart.GIF")), std::string(expected.begin(), expected.end()));
  ASSERT_TRUE(WriteChartImage(dir.File("argb.gif"), drawn.convertToFormat(QImage::Format_ARGB32)));
  EXPECT_EQ(ReadFileContents(dir.File("argb.gif")), std::string(expected.begin(), expected.end()));
}

// The PNG of a chart is a palette image holding just the chart's colours: 4 bits per pixel for a
// chart of at most 16 colours (this one), else 8.
TEST_F(ChartImageWriterTest, ChartPngHasAPaletteOfItsColours) {
  const QImage drawn = DrawnChart();
  const QByteArray png = EncodeChartPng(drawn);
  ASSERT_GT(png.size(), 33);
  EXPECT_EQ(static_cast<unsigned char>(png[24]), 4);  // bit depth
  EXPECT_EQ(static_cast<unsigned char>(png[25]), 3);  // colour type 3: palette
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(png, "png"));
  EXPECT_EQ(decoded.format(), QImage::Format_Indexed8);
  QSet<QRgb> colours;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) colours.insert(drawn.pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(decoded.colorCount(), colours.size());
  EXPECT_EQ(Mismatches(decoded, drawn), 0);
  // Smaller than the GIF of the same chart, and far smaller than the pixels.
  EXPECT_LT(png.size(), drawn.width() * drawn.height() / 10);
}

// More than 256 colours (a picture pasted into no chart, but possible): true colour, exact.
TEST_F(ChartImageWriterTest, ManyColoursGiveATrueColourPng) {
  QImage many(300, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) many.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y * 6));
  // Exactly 256 colours still fit a palette.
  QImage just(16, 16, QImage::Format_RGB32);
  for (int i = 0; i < 256; ++i) just.setPixel(i % 16, i / 16, qRgb(i, 255 - i, i / 2));
  // One colour: a palette of one entry.
  QImage plain(20, 10, QImage::Format_RGB32);
  plain.fill(qRgb(192, 192, 192));
  const struct {
    const QImage* image;
    int colour_type;
  } cases[] = {{&many, 2}, {&just, 3}, {&plain, 3}};
  for (const auto& c : cases) {
    const QByteArray png = EncodeChartPng(*c.image);
    ASSERT_GT(png.size(), 33);
    EXPECT_EQ(static_cast<unsigned char>(png[25]), c.colour_type);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "png"));
    EXPECT_EQ(Mismatches(decoded, *c.image), 0);
  }
}

TEST_F(ChartImageWriterTest, AnExistingFileIsReplacedWhole) {
  TempDir dir;
  const std::string path = dir.Write("chart.png", std::string(200000, 'x'));
  QImage plain(20, 10, QImage::Format_RGB32);
  plain.fill(qRgb(0, 0, 128));
  ASSERT_TRUE(WriteChartImage(path, plain));
  QImage decoded(QString::fromStdString(path));
  EXPECT_EQ(Mismatches(decoded, plain), 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"chart.png"});  // no temporary left behind
}

// Nothing to write or nowhere to write it: false, and no file appears or changes.
TEST_F(ChartImageWriterTest, FailuresLeaveNoFile) {
  TempDir dir;
  QImage plain(20, 10, QImage::Format_RGB32);
  plain.fill(qRgb(0, 0, 128));
  const std::string kept = dir.Write("kept.gif", "old bytes");
  EXPECT_FALSE(WriteChartImage(dir.File("chart.jpg"), plain));
  EXPECT_FALSE(WriteChartImage(dir.File("chart"), plain));
  EXPECT_FALSE(WriteChartImage(dir.File("missing/chart.png"), plain));
  EXPECT_FALSE(WriteChartImage(dir.File("missing/chart.gif"), plain));
  EXPECT_FALSE(WriteChartImage(dir.File("empty.png"), QImage()));
  EXPECT_FALSE(WriteChartImage(dir.File("empty.bmp"), QImage()));
  EXPECT_FALSE(WriteChartImage(kept, QImage()));
  // An SVG needs the drawing pass; without one, or when it draws nothing, there is no file.
  EXPECT_FALSE(WriteChartImage(dir.File("chart.svg"), plain));
  EXPECT_FALSE(
      WriteChartImage(dir.File("chart.svg"), plain, [](const BitmapFactory&) { return nullptr; }));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.gif"});
  EXPECT_EQ(ReadFileContents(kept), "old bytes");
}

}  // namespace
}  // namespace tickwise::platform
