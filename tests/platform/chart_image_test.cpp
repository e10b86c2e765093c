// A chart drawn on the Qt surface, written as a GIF and read back by Qt's decoder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include "core/image/colour_reduction.h"
#include "core/image/gif_writer.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "core/render/chart_look.h"
#include "platform/qt_surface.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

// Fonts need a GUI application; the tests run on the offscreen platform.
void EnsureGuiApplication() {
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "tickwise_platform_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
  }
}

// A generated series (the newest bar in slot 511) and a candle chart of it with the factory
// settings: the price record in `price_pane`, then each (kind, pane).
struct SampleChart {
  PriceWindow window{};
  TPlotRecList list;
};
std::unique_ptr<SampleChart> MakeSampleChart(int seed, int bars, std::uint8_t price_pane,
                                             std::initializer_list<std::pair<int, int>> kinds) {
  EnsureGuiApplication();
  auto chart = std::make_unique<SampleChart>();
  const auto series = samples::GenerateSeries(seed, bars, 40000, 30);
  for (int k = 0; k < bars; ++k)
    chart->window[static_cast<std::size_t>(512 - bars + k)] = series[static_cast<std::size_t>(k)];
  const TPlotRecList settings = FactorySettings();
  auto price = std::make_unique<TOscObj>();
  price->CopyFrom(settings[0]);
  price->SetDataFormat(5);
  price->SetStyle(4);
  price->SetPane(price_pane);
  chart->list.Add(std::move(price));
  for (auto [kind, pane] : kinds) {
    auto indicator = CreateIndicator(static_cast<IndicatorKind>(kind));
    if (!indicator) return nullptr;
    indicator->CopyFrom(settings[static_cast<std::size_t>(kind)]);
    indicator->SetPane(static_cast<std::uint8_t>(pane));
    chart->list.Add(std::move(indicator));
  }
  return chart;
}

TEST(ChartImage, DrawnChartSurvivesTheGifRoundTrip) {
  auto sample = MakeSampleChart(5, 300, 1, {{12, 1}, {13, 4}});
  ASSERT_NE(sample, nullptr);
  TPlotRecList& list = sample->list;
  const PriceWindow& window = sample->window;
  ChartRenderInput input;
  input.ClientWidth = 640;
  input.ClientHeight = 480;
  input.Title = "ROUND";
  input.PlotList = &list;
  input.Prices = &window;
  input.MakeBitmap = [](int w, int h) { return std::make_unique<platform::QtImageSurface>(w, h); };
  const ChartRenderResult chart = TBmpChartObj(std::move(input)).DrawChart();
  ASSERT_TRUE(chart.ErrorMessage.empty()) << chart.ErrorMessage;
  ASSERT_NE(chart.Bitmap, nullptr);
  const QImage drawn = static_cast<platform::QtImageSurface&>(*chart.Bitmap).Image();
  // The background is the factory silver; the last-close box is black.
  EXPECT_EQ(drawn.pixel(2, 2) & 0xFFFFFF, 0xC0C0C0u);

  const RgbImage rgb = platform::ToRgbImage(drawn);
  const IndexedImage indexed = ReduceTo256Colours(rgb);
  const auto gif = EncodeGif(indexed);
  QByteArray bytes(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const QImage decoded = QImageReader(&buffer, "gif").read();
  ASSERT_EQ(decoded.size(), drawn.size());
  int mismatches = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if ((decoded.pixel(x, y) & 0xFFFFFF) != (drawn.pixel(x, y) & 0xFFFFFF)) ++mismatches;
  EXPECT_EQ(mismatches, 0);  // a chart has few colours: the GIF keeps them exactly

  // Reading the bitmap's rows directly gives the very same indexed image.
  const IndexedImage direct = platform::ToIndexedImage(drawn);
  EXPECT_EQ(direct.Width, indexed.Width);
  EXPECT_EQ(direct.Height, indexed.Height);
  EXPECT_EQ(direct.Palette, indexed.Palette);
  EXPECT_EQ(direct.Indices, indexed.Indices);
}

// Direct reduction from the rows of a bitmap matches the reduction of its true-colour copy: few
// colours with varying alpha, more than 256 colours (the colour cube), other pixel formats, and
// a view into a wider image (rows further apart than the width).
TEST(ChartImage, DirectReductionMatchesTheTrueColourCopy) {
  QImage many(300, 40, QImage::Format_RGB32);
  QImage few(97, 31, QImage::Format_ARGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) many.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y * 6));
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 97; ++x)
      few.setPixel(x, y, qRgba((x / 10) * 20, 255 - (y / 8) * 30, 7, (x * 31 + y) % 256));
  const QImage indexed8 = few.convertToFormat(QImage::Format_Indexed8);
  const QImage wide = many.copy(0, 0, 300, 40);
  const QImage view(wide.constBits() + 4 * 13, 200, 40, wide.bytesPerLine(), QImage::Format_RGB32);
  for (const QImage& image : {many, few, indexed8, view}) {
    const IndexedImage expected = ReduceTo256Colours(platform::ToRgbImage(image));
    const IndexedImage direct = platform::ToIndexedImage(image);
    EXPECT_EQ(direct.Width, expected.Width);
    EXPECT_EQ(direct.Height, expected.Height);
    EXPECT_EQ(direct.Palette, expected.Palette);
    EXPECT_EQ(direct.Indices, expected.Indices);
  }
}

// A band three times as wide as the prices' range: it runs past the price pane.
class WideBand final : public TOscObj {
 public:
  explicit WideBand(Colour colour) {
    Kind = 10;
    Style = 7;
    NumLines = 2;
    Overlay = true;
    Pane = 2;
    BandColor = static_cast<std::int32_t>(colour);
  }
  void Calc(const PriceWindow& prices, OscBuffer& out, std::int32_t& shortfall,
            CalcContext& /*context*/) override {
    for (std::size_t i = 1; i < 512; ++i) {
      out[i][0] = prices[i].Close * 1.6f;
      out[i][1] = prices[i].Close * 0.4f;
    }
    shortfall = 0;
  }
};

// A candle chart with a band, two oscillators and the countdown marks, drawn in a look.
ChartRenderResult DrawSample(ChartLook look, const PriceWindow& window, TPlotRecList& list) {
  ChartRenderInput input;
  input.ClientWidth = 800;
  input.ClientHeight = 600;
  input.Title = "LOOK";
  input.PlotList = &list;
  input.Prices = &window;
  input.Look = look;
  input.MakeBitmap = [](int w, int h) { return std::make_unique<platform::QtImageSurface>(w, h); };
  return TBmpChartObj(std::move(input)).DrawChart();
}

TEST(ChartImage, BothLooksGiveTheSameLayoutAndTheBandStaysInItsPane) {
  const Colour kBand = Rgb(3, 140, 250);  // no other line has it
  auto sample = MakeSampleChart(9, 400, 2, {{5, 2}, {13, 5}, {15, 4}});
  ASSERT_NE(sample, nullptr);
  TPlotRecList& list = sample->list;
  const PriceWindow& window = sample->window;
  list.Add(std::make_unique<WideBand>(kBand));
  const ChartRenderResult classic = DrawSample(ChartLook::Classic, window, list);
  const ChartRenderResult modern = DrawSample(ChartLook::Modern, window, list);
  ASSERT_TRUE(classic.ErrorMessage.empty()) << classic.ErrorMessage;
  ASSERT_TRUE(modern.ErrorMessage.empty()) << modern.ErrorMessage;
  EXPECT_EQ(classic.Layout, modern.Layout);

  const QImage a = static_cast<platform::QtImageSurface&>(*classic.Bitmap).Image();
  const QImage b = static_cast<platform::QtImageSurface&>(*modern.Bitmap).Image();
  EXPECT_EQ(a.pixel(2, 2) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(platform::FromQRgb(b.pixel(2, 2)), kModernBackground);

  // The price pane (code 2) ends at row Trunc(0.5 H) of the shared height H: no band pixel
  // below that row, in either look.
  const int m = classic.Layout.DateLabelY > 0 ? (600 - classic.Layout.DateLabelY) / 2 : 6;
  const int pane_bottom = (600 - 3 * m) / 2;
  for (const QImage* image : {&a, &b}) {
    int below = 0;
    for (int y = pane_bottom + 1; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x)
        if (platform::FromQRgb(image->pixel(x, y)) == kBand) ++below;
    EXPECT_EQ(below, 0);
  }
}

}  // namespace
}  // namespace tickwise
