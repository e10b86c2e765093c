// The off-screen bitmap at a device pixel ratio above 1: logical sizes, measuring and pixels,
// drawing at device pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/qt_surface.h"

namespace tickwise::platform {
namespace {

class QtSurfaceRatioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      static int argc = 1;
      static char name[] = "tickwise_platform_tests";
      static char* argv[] = {name, nullptr};
      static QGuiApplication app(argc, argv);
    }
  }
};

TEST_F(QtSurfaceRatioTest, SizesAndMeasuresAreLogicalAndTheImageHasDevicePixels) {
  QtImageSurface one(200, 100);
  QtImageSurface two(200, 100, 2.0);
  EXPECT_EQ(two.Width(), 200);
  EXPECT_EQ(two.Height(), 100);
  EXPECT_EQ(two.Image().size(), QSize(400, 200));
  EXPECT_EQ(two.Image().devicePixelRatio(), 2.0);
  EXPECT_EQ(two.LogicalDpi(), 96);
  one.SetFont({"Arial", 11});
  two.SetFont({"Arial", 11});
  for (const char* text : {"W", "12.345", "Jan 2020"}) {
    EXPECT_EQ(two.MeasureText(text).Width, one.MeasureText(text).Width) << text;
    EXPECT_EQ(two.MeasureText(text).Height, one.MeasureText(text).Height) << text;
  }
  // A ratio below 1 draws at 1.
  EXPECT_EQ(QtImageSurface(20, 10, 0.0).Image().size(), QSize(20, 10));
}

TEST_F(QtSurfaceRatioTest, PixelsAreBlocksAndLinesLandAtDevicePixels) {
  QtImageSurface s(50, 40, 2.0);
  s.SetPixel(10, 5, Rgb(0, 0, 255));
  s.SetPixel(60, 5, Rgb(0, 0, 255));  // outside: nothing
  const QImage& image = s.Image();
  for (int y : {10, 11})
    for (int x : {20, 21}) EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 255)) << x << "," << y;
  EXPECT_EQ(image.pixel(22, 10), qRgb(255, 255, 255));
  EXPECT_EQ(s.GetPixel(10, 5), Rgb(0, 0, 255));

  s.SetPenColour(Rgb(255, 0, 0));
  s.Line(0, 30, 40, 30);  // a horizontal logical line: two device rows from x 0 to 80
  const QImage& drawn = s.Image();
  EXPECT_EQ(drawn.pixel(40, 60), qRgb(255, 0, 0));
  EXPECT_EQ(s.GetPixel(20, 30), Rgb(255, 0, 0));
  EXPECT_EQ(drawn.pixel(40, 56), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace tickwise::platform

namespace tickwise::platform {
namespace {

// Upright and level lines cover the same logical pixels at ratio 2 as at ratio 1, in every pen
// mode.
TEST_F(QtSurfaceRatioTest, LevelAndUprightLinesCoverTheSameLogicalPixelsAsAtRatioOne) {
  for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::Invert}) {
    QtImageSurface one(40, 30);
    QtImageSurface two(40, 30, 2.0);
    for (QtImageSurface* s : {&one, &two}) {
      s->SetPenColour(Rgb(200, 40, 10));
      s->SetPenMode(mode);
      s->Line(3, 5, 30, 5);
      s->Line(8, 2, 8, 25);
      s->Line(20, 20, 12, 20);  // drawn right to left
      s->Line(35, 12, 35, 12);  // a point
    }
    const QImage& a = one.Image();
    const QImage& b = two.Image();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (int dy : {0, 1})
          for (int dx : {0, 1})
            ASSERT_EQ(b.pixel(2 * x + dx, 2 * y + dy), a.pixel(x, y))
                << static_cast<int>(mode) << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace tickwise::platform
