// The off-screen bitmap at a device pixel ratio above 1: logical sizes, measuring and pixels,
// drawing at device pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstring>
#include <random>

#include "painter_reference.h"
#include "platform/qt_surface.h"

namespace tickwise::platform {
namespace {

using testing::ClipPainter;
using testing::CompositionOf;
using testing::SameBits;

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

namespace tickwise::platform {
namespace {

// Noise in every device pixel of the bitmap, so that a fill one device pixel off shows.
void DeviceNoise(QtImageSurface& s, unsigned seed) {
  std::mt19937 random(seed);
  QImage& image = const_cast<QImage&>(s.Image());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random() | 0xFF000000u);
}

constexpr int kW = 60, kH = 45;
const std::optional<PixelRect> kClips[] = {std::nullopt, PixelRect{7, 5, 50, 33},
                                           PixelRect{20, 20, 10, 10}};

// At ratios 2 and 3 a level or upright line of a one-pixel pen is the painter's fill of the
// logical rectangle between its ends (stored straight into the rows in copy mode), through
// clips and past the edges, in every pen mode.
TEST_F(QtSurfaceRatioTest, LinesAtWholeRatiosAreThePaintersFillsOfTheirRectangles) {
  struct LineCase {
    int x1, y1, x2, y2;
  };
  const LineCase lines[] = {
      {3, 5, 55, 5},      {55, 9, 3, 9},           {8, 2, 8, 40}, {12, 40, 12, 2}, {30, 30, 30, 30},
      {-10, 20, 200, 20}, {30, -5, 30, 100},       {0, 0, 59, 0}, {59, 0, 59, 44}, {0, 44, 59, 44},
      {70, 3, 70, 30},    {-100000, 7, 100000, 7}, {40, 1, 40, 2}};
  for (int ratio : {2, 3}) {
    for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::NotXor, PenMode::Invert}) {
      for (const auto& clip : kClips) {
        QtImageSurface fast(kW, kH, ratio);
        DeviceNoise(fast, 21);
        QImage plain = fast.Image().copy();
        QPainter p(&plain);
        ClipPainter(p, clip);
        p.setCompositionMode(CompositionOf(mode));
        fast.SetClipRect(clip);
        fast.SetPenMode(mode);
        Colour colour = Rgb(200, 40, 10);
        for (const LineCase& l : lines) {
          fast.SetPenColour(colour);
          fast.Line(l.x1, l.y1, l.x2, l.y2);
          p.fillRect(QRect(QPoint(std::min(l.x1, l.x2), std::min(l.y1, l.y2)),
                           QPoint(std::max(l.x1, l.x2), std::max(l.y1, l.y2))),
                     ToQColor(colour));
          colour = (colour * 7 + 0x123457) & 0xFFFFFF;
        }
        p.end();
        EXPECT_TRUE(SameBits(fast.Image(), plain))
            << "ratio " << ratio << " mode " << static_cast<int>(mode) << " clip "
            << clip.has_value();
      }
    }
  }
}

// At ratios 2 and 3 a copy-mode rectangle of a one-pixel pen gives the pixels of the painter's
// own rectangle (brush and outline) at that ratio, through clips.
TEST_F(QtSurfaceRatioTest, CopyModeRectanglesAtWholeRatiosAreThePaintersRectangles) {
  struct RectCase {
    int x1, y1, x2, y2;
  };
  const RectCase rects[] = {
      {0, kH, kW, 0},   {-5, -5, 200, 200}, {10, 10, 30, 40}, {30, 40, 10, 10}, {5, 5, 6, 30},
      {5, 5, 7, 30},    {5, 5, 8, 30},      {40, 20, 58, 21}, {40, 20, 58, 22}, {40, 20, 58, 23},
      {50, 40, 52, 42}, {55, 3, 90, 20},    {20, 40, 40, 80}, {33, 33, 33, 40}, {12, 44, 19, 44},
  };
  struct Paint {
    Colour pen;
    std::optional<Colour> brush;
  };
  const Colour grey = Rgb(192, 192, 192);
  const Paint paints[] = {{grey, grey}, {kBlack, grey}, {Rgb(255, 0, 0), std::nullopt}};
  for (int ratio : {2, 3}) {
    for (const Paint& paint : paints) {
      for (int width : {0, 1}) {
        for (const auto& clip : kClips) {
          QtImageSurface fast(kW, kH, ratio);
          DeviceNoise(fast, 8);
          QImage plain = fast.Image().copy();
          QPainter p(&plain);
          ClipPainter(p, clip);
          QPen pen(ToQColor(paint.pen));
          pen.setWidth(std::max(1, width));  // the surface draws width 0 as 1
          pen.setCapStyle(Qt::SquareCap);
          pen.setJoinStyle(Qt::RoundJoin);
          p.setPen(pen);
          p.setBrush(paint.brush ? QBrush(ToQColor(*paint.brush)) : QBrush(Qt::NoBrush));
          fast.SetClipRect(clip);
          fast.SetPenWidth(width);
          fast.SetPenColour(paint.pen);
          fast.SetBrushStyle(paint.brush ? BrushStyle::Solid : BrushStyle::Clear);
          if (paint.brush) fast.SetBrushColour(*paint.brush);
          for (const RectCase& r : rects) {
            fast.Rectangle(r.x1, r.y1, r.x2, r.y2);
            const int left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2);
            const int top = std::min(r.y1, r.y2), bottom = std::max(r.y1, r.y2);
            if (right - left >= 1 && bottom - top >= 1)
              p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
          }
          p.end();
          EXPECT_TRUE(SameBits(fast.Image(), plain))
              << "ratio " << ratio << " width " << width << " clip " << clip.has_value()
              << " brush " << paint.brush.has_value();
        }
      }
    }
  }
}

// A new bitmap at ratio 2 whose first drawing is a rectangle has the pixels of a white bitmap
// with the painter's rectangle: over all of it, inside it (white around), through a clip, and
// with an outline of another colour.
TEST_F(QtSurfaceRatioTest, FirstRectangleOfANewBitmapAtRatioTwoIsThePaintersOnWhite) {
  struct FirstCase {
    int inset;
    std::optional<PixelRect> clip;
    Colour pen;
  };
  const Colour fill = Rgb(10, 20, 30);
  const FirstCase cases[] = {{0, std::nullopt, fill},
                             {1, std::nullopt, fill},
                             {-3, std::nullopt, fill},
                             {0, PixelRect{5, 4, 50, 40}, fill},
                             {0, PixelRect{-5, -4, 500, 400}, fill},
                             {0, PixelRect{30, 30, 20, 20}, fill},
                             {0, std::nullopt, Rgb(200, 0, 0)}};
  for (const FirstCase& c : cases) {
    QtImageSurface fast(kW, kH, 2.0);
    fast.SetClipRect(c.clip);
    fast.SetPenColour(c.pen);
    fast.SetBrushStyle(BrushStyle::Solid);
    fast.SetBrushColour(fill);
    fast.Rectangle(c.inset, kH, kW, c.inset);
    QImage plain(2 * kW, 2 * kH, QImage::Format_RGB32);
    plain.setDevicePixelRatio(2.0);
    plain.fill(Qt::white);
    QPainter p(&plain);
    ClipPainter(p, c.clip);
    QPen pen(ToQColor(c.pen), 1);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(ToQColor(fill));
    p.drawRect(QRect(c.inset, c.inset, kW - c.inset - 1, kH - c.inset - 1));
    p.end();
    EXPECT_TRUE(SameBits(fast.Image(), plain)) << c.inset << " " << c.clip.has_value();
  }
}

}  // namespace
}  // namespace tickwise::platform
