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
#include "platform/qt_surface.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

TEST(ChartImage, DrawnChartSurvivesTheGifRoundTrip) {
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "tickwise_platform_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
  }
  PriceWindow window{};
  const auto bars = samples::GenerateSeries(5, 300, 40000, 30);
  for (int k = 0; k < 300; ++k)
    window[static_cast<std::size_t>(212 + k)] = bars[static_cast<std::size_t>(k)];
  const TPlotRecList settings = FactorySettings();
  TPlotRecList list;
  auto price = std::make_unique<TOscObj>();
  price->CopyFrom(settings[0]);
  price->SetDataFormat(5);
  price->SetStyle(4);
  price->SetPane(1);
  list.Add(std::move(price));
  for (IndicatorKind kind : {IndicatorKind{12}, IndicatorKind{13}}) {
    auto indicator = CreateIndicator(kind);
    ASSERT_NE(indicator, nullptr);
    indicator->CopyFrom(settings[kind]);
    indicator->SetPane(kind == 12 ? 1 : 4);
    list.Add(std::move(indicator));
  }
  TBmpChartObj chart;
  chart.SetWidth(640);
  chart.SetHeight(480);
  chart.Title = "ROUND";
  chart.PlotList = &list;
  chart.Prices = &window;
  chart.MakeBitmap = [](int w, int h) { return std::make_unique<platform::QtImageSurface>(w, h); };
  chart.DrawChart();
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
}

}  // namespace
}  // namespace tickwise
