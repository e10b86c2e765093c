// The clipboard copy of a chart: the background (the bottom-left pixel's colour) turns white.
#include "platform/clipboard_image.h"

#include <gtest/gtest.h>

#include <QClipboard>

#include "drawn_chart.h"

namespace tickwise::platform {
namespace {

class ClipboardImageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tickwise::testing::EnsureGuiApplication(); }

  // A silver chart with a black frame row, red and white marks, and silver inside the marks.
  static QImage ColouredChart() {
    QImage chart(60, 40, QImage::Format_RGB32);
    chart.fill(qRgb(192, 192, 192));
    for (int x = 0; x < 60; ++x) chart.setPixel(x, 10, qRgb(0, 0, 0));
    chart.setPixel(5, 5, qRgb(255, 0, 0));
    chart.setPixel(6, 5, qRgb(255, 255, 255));
    chart.setPixel(7, 5, qRgb(192, 192, 193));  // one step from the background: kept
    return chart;
  }
};

TEST_F(ClipboardImageTest, BackgroundArrivesWhiteAndTheRestUnchanged) {
  const QImage chart = ColouredChart();
  const QImage copy = ClipboardCopyOf(chart);
  ASSERT_EQ(copy.size(), chart.size());
  const QRgb background = chart.pixel(0, chart.height() - 1);
  int whitened = 0;
  for (int y = 0; y < chart.height(); ++y)
    for (int x = 0; x < chart.width(); ++x) {
      if (chart.pixel(x, y) == background) {
        EXPECT_EQ(copy.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        ++whitened;
      } else {
        EXPECT_EQ(copy.pixel(x, y), chart.pixel(x, y)) << x << "," << y;
      }
    }
  EXPECT_EQ(whitened, 60 * 40 - 60 - 3);
  EXPECT_EQ(copy.pixel(7, 5), qRgb(192, 192, 193));
  EXPECT_EQ(copy.pixel(0, 10), qRgb(0, 0, 0));
  // The background is whatever the bottom-left pixel holds, also when it is rare.
  QImage odd = chart;
  odd.setPixel(0, 39, qRgb(255, 0, 0));
  const QImage odd_copy = ClipboardCopyOf(odd);
  EXPECT_EQ(odd_copy.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(odd_copy.pixel(0, 39), qRgb(255, 255, 255));
  EXPECT_EQ(odd_copy.pixel(20, 20), qRgb(192, 192, 192));
  EXPECT_TRUE(ClipboardCopyOf(QImage()).isNull());
}

TEST_F(ClipboardImageTest, PutsTheCopyOnTheClipboard) {
  const QImage chart = ColouredChart();
  ASSERT_TRUE(PutChartOnClipboard(chart));
  const QImage pasted = QGuiApplication::clipboard()->image();
  if (pasted.isNull())
    GTEST_SKIP() << "this platform's clipboard (" << QGuiApplication::platformName().toStdString()
                 << ") gives no image back";
  const QImage expected = ClipboardCopyOf(chart);
  ASSERT_EQ(pasted.size(), expected.size());
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      ASSERT_EQ(pasted.pixel(x, y) | 0xFF000000u, expected.pixel(x, y) | 0xFF000000u)
          << x << "," << y;
  EXPECT_FALSE(PutChartOnClipboard(QImage()));
}

}  // namespace
}  // namespace tickwise::platform
