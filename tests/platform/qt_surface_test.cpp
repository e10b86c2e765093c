// The Qt drawing surface: fonts, raster modes, fills and pixels on a QImage.
#include "platform/qt_surface.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <set>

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

// A new image is white however it is first used; an opaque rectangle over all of it leaves no
// white behind, and one that misses a pixel, is not opaque, or is drawn in an XOR mode does.
TEST_F(QtSurfaceTest, NewImagesAreWhiteHoweverTheyAreFirstUsed) {
  const auto all = [](QtImageSurface& s, QRgb colour) {
    const QImage& image = s.Image();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
    return true;
  };
  {
    QtImageSurface s(31, 17);
    EXPECT_TRUE(all(s, qRgb(255, 255, 255)));
  }
  {
    QtImageSurface s(31, 17);
    EXPECT_EQ(s.GetPixel(30, 16), kWhite);
  }
  {
    QtImageSurface s(31, 17);
    s.SetPixel(0, 0, Rgb(1, 2, 3));
    EXPECT_EQ(s.GetPixel(1, 0), kWhite);
  }
  struct Case {
    int x1, y1, x2, y2;
    PenMode mode;
    Colour pen;
    bool covered;
  };
  const Case cases[] = {
      {0, 17, 31, 0, PenMode::Copy, Rgb(192, 192, 192), true},    // as a chart clears
      {-5, -5, 40, 40, PenMode::Copy, Rgb(192, 192, 192), true},  // beyond every edge
      {1, 17, 31, 0, PenMode::Copy, Rgb(192, 192, 192), false},   // misses the first column
      {0, 16, 31, 0, PenMode::Copy, Rgb(192, 192, 192), false},   // misses the last row
      {0, 17, 31, 0, PenMode::Xor, Rgb(192, 192, 192), false},
      {0, 17, 31, 0, PenMode::Copy, Rgb(0, 0, 0), false},  // outline of another colour
  };
  for (const Case& c : cases) {
    QtImageSurface fresh(31, 17), filled(31, 17);
    filled.GetPixel(0, 0);  // the white fill done before drawing
    for (QtImageSurface* s : {&fresh, &filled}) {
      s->SetPenMode(c.mode);
      s->SetPenColour(c.pen);
      s->SetBrushColour(Rgb(192, 192, 192));
      s->SetBrushStyle(BrushStyle::Solid);
      s->Rectangle(c.x1, c.y1, c.x2, c.y2);
    }
    EXPECT_EQ(fresh.Image(), filled.Image()) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(all(fresh, qRgb(192, 192, 192)), c.covered) << c.x1 << " " << c.y2;
  }
}

// The surface sets a pen only when it changes; text and single pixels set pens of their own, and
// the next line must still be drawn with its own pen and mode.
TEST_F(QtSurfaceTest, LinesKeepTheirPenAroundTextAndPixels) {
  QtImageSurface s(60, 40);
  s.SetPenColour(Rgb(200, 0, 0));
  s.Line(0, 5, 59, 5);
  s.SetFont({"Arial", 11});
  s.SetFontColour(Rgb(0, 0, 200));
  s.TextOut(2, 10, "W");
  s.Line(0, 30, 59, 30);  // same pen as the first line
  EXPECT_EQ(s.GetPixel(30, 5), Rgb(200, 0, 0));
  EXPECT_EQ(s.GetPixel(30, 30), Rgb(200, 0, 0));
  s.SetPixel(40, 35, Rgb(0, 200, 0));
  s.SetPenMode(PenMode::Xor);
  s.Line(0, 30, 59, 30);  // XOR with itself clears the line
  EXPECT_EQ(s.GetPixel(30, 30), Rgb(0, 0, 0));
  s.SetPenMode(PenMode::Copy);
  s.Line(0, 31, 59, 31);
  EXPECT_EQ(s.GetPixel(30, 31), Rgb(200, 0, 0));
}

TEST_F(QtSurfaceTest, TheClipRectangleKeepsDrawingInside) {
  QtImageSurface s(60, 60);
  s.SetPenColour(kBlack);
  s.SetClipRect(PixelRect{10, 10, 30, 30});
  s.Line(0, 20, 60, 20);
  s.SetPixel(5, 5, kBlack);
  s.SetPixel(29, 29, kBlack);
  EXPECT_EQ(s.GetPixel(10, 20), kBlack);
  EXPECT_EQ(s.GetPixel(29, 20), kBlack);
  EXPECT_EQ(s.GetPixel(9, 20), kWhite);
  EXPECT_EQ(s.GetPixel(30, 20), kWhite);
  EXPECT_EQ(s.GetPixel(5, 5), kWhite);
  EXPECT_EQ(s.GetPixel(29, 29), kBlack);
  // Set before painting begins, taken when it begins; removed, drawing reaches everywhere.
  QtImageSurface later(60, 60);
  later.SetClipRect(PixelRect{0, 0, 10, 10});
  later.Line(0, 5, 60, 5);
  EXPECT_EQ(later.GetPixel(20, 5), kWhite);
  later.SetClipRect(std::nullopt);
  later.Line(0, 6, 60, 6);
  EXPECT_EQ(later.GetPixel(20, 6), kBlack);
}

TEST_F(QtSurfaceTest, SmoothingBlendsEdgesButKeepsStraightLinesSharp) {
  auto colours_of = [](bool smooth) {
    QtImageSurface s(80, 40);
    s.SetAntialiasing(smooth);
    s.SetPenColour(kBlack);
    s.Line(0, 0, 79, 30);  // a slanted line
    s.Line(0, 35, 79, 35);
    s.SetFont({"Arial", 11});
    s.SetBrushStyle(BrushStyle::Clear);
    s.TextOut(40, 2, "Wg");
    std::set<Colour> colours;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) colours.insert(s.GetPixel(x, y));
    // The straight line stays one pixel high and black in either look.
    EXPECT_EQ(s.GetPixel(40, 35), kBlack);
    EXPECT_EQ(s.GetPixel(40, 34), kWhite);
    EXPECT_EQ(s.GetPixel(40, 36), kWhite);
    return colours.size();
  };
  EXPECT_EQ(colours_of(false), 2u);  // black and white only
  EXPECT_GT(colours_of(true), 4u);   // grey edges
  // Text is measured alike in both, so layouts do not depend on the look.
  QtImageSurface a(10, 10), b(10, 10);
  b.SetAntialiasing(true);
  a.SetFont({"Arial", 11});
  b.SetFont({"Arial", 11});
  EXPECT_EQ(a.MeasureText("2013 Jly2004").Width, b.MeasureText("2013 Jly2004").Width);
}

}  // namespace
}  // namespace tickwise::platform
