// The Qt drawing surface: fonts, raster modes, fills and pixels on a QImage.
#include "platform/qt_surface.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>

namespace tickwise::platform {
namespace {

// Fonts need a GUI application; the tests run on the offscreen platform.
class QtSurfaceTest : public ::testing::Test {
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

TEST_F(QtSurfaceTest, FacesMapToInstalledFonts) {
  EXPECT_EQ(QFontInfo(QtFontFor({"Arial", 11})).family(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(QtFontFor({"Small Fonts", 9})).family(), "DejaVu Sans");
  EXPECT_EQ(QFontInfo(QtFontFor({"Wingdings", 11})).family(), "DejaVu Sans");
  EXPECT_EQ(QtFontFor({"Arial", 11}).pixelSize(), 11);
  EXPECT_EQ(QtTextFor({"Wingdings", 11}, "\xEA\xE9"), QString(QChar(0x2193)) + QChar(0x2191));
  EXPECT_EQ(QtTextFor({"Arial", 11}, "Jly2005"), "Jly2005");
}

TEST_F(QtSurfaceTest, MeasuresTextAt96Dpi) {
  QtImageSurface s(200, 100);
  EXPECT_EQ(s.LogicalDpi(), 96);
  s.SetFont({"Arial", 11});
  const TextExtent w = s.MeasureText("W");
  const TextExtent wg = s.MeasureText("Wg");
  EXPECT_GE(w.Width, 8);
  EXPECT_LE(w.Width, 12);
  EXPECT_GE(wg.Height, 11);
  EXPECT_LE(wg.Height, 15);
  EXPECT_GT(s.MeasureText("WWWW").Width, 3 * w.Width);
}

TEST_F(QtSurfaceTest, RectanglesFillAndPixelsReadBack) {
  QtImageSurface s(50, 40);
  s.SetPenColour(Rgb(1, 2, 3));
  s.SetBrushColour(Rgb(255, 128, 128));
  s.SetBrushStyle(BrushStyle::Solid);
  s.Rectangle(10, 10, 20, 30);
  EXPECT_EQ(s.GetPixel(15, 20), Rgb(255, 128, 128));
  EXPECT_EQ(s.GetPixel(10, 10), Rgb(1, 2, 3));  // outline in the pen colour
  EXPECT_EQ(s.GetPixel(19, 29), Rgb(1, 2, 3));  // right and bottom edges are exclusive
  EXPECT_EQ(s.GetPixel(20, 20), kWhite);
  s.SetPixel(3, 4, Rgb(9, 8, 7));
  EXPECT_EQ(s.GetPixel(3, 4), Rgb(9, 8, 7));
  s.SetBrushStyle(BrushStyle::Clear);
  s.Rectangle(30, 5, 40, 15);
  EXPECT_EQ(s.GetPixel(35, 10), kWhite);
}

TEST_F(QtSurfaceTest, PenModesCombineWithTheDestination) {
  QtImageSurface s(40, 10);
  s.SetPenColour(Rgb(255, 0, 255));
  s.SetPenMode(PenMode::Xor);
  s.Line(0, 5, 30, 5);
  EXPECT_EQ(s.GetPixel(10, 5), Rgb(0, 255, 0));  // white xor magenta
  s.Line(0, 5, 30, 5);
  EXPECT_EQ(s.GetPixel(10, 5), kWhite);  // drawn twice, gone
  s.SetPenMode(PenMode::Invert);
  s.Line(0, 2, 30, 2);
  EXPECT_EQ(s.GetPixel(10, 2), kBlack);
  s.SetPenMode(PenMode::NotXor);
  s.SetPenColour(kBlack);
  s.Line(0, 7, 30, 7);
  EXPECT_EQ(s.GetPixel(10, 7), kBlack);  // not (black xor white)
  s.SetPenMode(PenMode::Copy);
  s.SetPenColour(Rgb(0, 0, 255));
  s.Line(0, 8, 30, 8);
  EXPECT_EQ(s.GetPixel(10, 8), Rgb(0, 0, 255));
}

TEST_F(QtSurfaceTest, TextWithASolidBrushFillsItsCell) {
  QtImageSurface s(100, 30);
  s.SetFont({"Arial", 11});
  s.SetFontColour(kWhite);
  s.SetBrushColour(kBlack);
  s.SetBrushStyle(BrushStyle::Solid);
  s.TextOut(5, 5, " 10.25 ");
  EXPECT_EQ(s.GetPixel(6, 6), kBlack);  // the leading blank is cell only
  const RgbImage image = ToRgbImage(s.Image());
  EXPECT_EQ(image.Width, 100);
  EXPECT_EQ(image.At(6, 6), kBlack);
  EXPECT_EQ(image.At(99, 29), kWhite);
}

}  // namespace
}  // namespace tickwise::platform
