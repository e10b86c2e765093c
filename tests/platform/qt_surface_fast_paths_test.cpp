// The Qt surface's fast paths on a bitmap against the plain painter calls they replace: upright
// and level lines filled as rectangles instead of stroked, in every pen mode, and rectangles in
// copy mode filled instead of stroked and filled, through clips, over a bitmap of noise so that
// every raster operation shows.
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

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tickwise_platform_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

constexpr int kWidth = 90, kHeight = 70;

// Noise drawn through the surface itself, so that its image and the plain one start equal.
void Noise(QtImageSurface& s, unsigned seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) s.SetPixel(x, y, random() & 0xFFFFFFu);
}

// The plain way: a pen of the surface's kind and the painter's own line.
void PlainLine(QPainter& p, int x1, int y1, int x2, int y2, Colour colour, int width,
               PenMode mode) {
  QPen pen(ToQColor(colour));
  pen.setWidth(width);
  pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.setCompositionMode(CompositionOf(mode));
  if (x1 == x2 && y1 == y2)
    p.drawPoint(x1, y1);
  else
    p.drawLine(x1, y1, x2, y2);
}

struct LineCase {
  int x1, y1, x2, y2;
};
const LineCase kLines[] = {
    {3, 5, 80, 5},      {80, 9, 3, 9},     {8, 2, 8, 60},    {12, 60, 12, 2},  {40, 40, 40, 40},
    {-10, 20, 200, 20}, {30, -5, 30, 100}, {0, 0, 89, 0},    {89, 0, 89, 69},  {0, 69, 89, 69},
    {5, 5, 60, 50},     {60, 8, 6, 30},    {20, 30, 21, 30}, {50, 10, 50, 11}, {95, 3, 95, 40},
};

TEST(QtSurfaceFastPathTest, UprightAndLevelLinesAreThePixelsOfThePaintersLines) {
  EnsureGuiApplication();
  const std::optional<PixelRect> clips[] = {std::nullopt, PixelRect{10, 7, 70, 50}};
  for (PenMode mode : {PenMode::Copy, PenMode::Xor, PenMode::NotXor, PenMode::Invert}) {
    for (int width : {0, 1, 2}) {
      for (const auto& clip : clips) {
        QtImageSurface fast(kWidth, kHeight);
        Noise(fast, 11);
        QImage plain = fast.Image().copy();
        QPainter p(&plain);
        ClipPainter(p, clip);
        fast.SetClipRect(clip);
        fast.SetPenMode(mode);
        fast.SetPenWidth(width);
        Colour colour = Rgb(200, 40, 10);
        for (const LineCase& l : kLines) {
          fast.SetPenColour(colour);
          fast.Line(l.x1, l.y1, l.x2, l.y2);
          PlainLine(p, l.x1, l.y1, l.x2, l.y2, colour, width, mode);
          colour = (colour * 7 + 0x123457) & 0xFFFFFF;
        }
        p.end();
        EXPECT_TRUE(SameBits(fast.Image(), plain)) << "mode " << static_cast<int>(mode) << " width "
                                                   << width << " clip " << clip.has_value();
      }
    }
  }
}

// The plain rectangle: the painter's brush and outline over left..right-1, top..bottom-1.
void PlainRectangle(QPainter& p, int x1, int y1, int x2, int y2, Colour pen_colour, int width,
                    std::optional<Colour> brush) {
  QPen pen(ToQColor(pen_colour));
  pen.setWidth(width);
  pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right - left < 1 || bottom - top < 1) return;
  if (brush)
    p.setBrush(ToQColor(*brush));
  else
    p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

TEST(QtSurfaceFastPathTest, CopyModeRectanglesAreThePixelsOfThePaintersRectangles) {
  EnsureGuiApplication();
  struct RectCase {
    int x1, y1, x2, y2;
  };
  const RectCase rects[] = {
      {0, kHeight, kWidth, 0}, {-5, -5, 200, 200}, {10, 10, 30, 40}, {30, 40, 10, 10},
      {5, 5, 6, 30},           {5, 5, 7, 30},      {5, 5, 8, 30},    {40, 20, 60, 21},
      {40, 20, 60, 22},        {40, 20, 60, 23},   {50, 50, 52, 52}, {60, 60, 61, 61},
      {70, 3, 95, 20},         {20, 60, 40, 80},   {33, 33, 33, 40}, {12, 44, 19, 44},
  };
  const Colour grey = Rgb(192, 192, 192);
  struct Paint {
    Colour pen;
    std::optional<Colour> brush;
  };
  const Paint paints[] = {{grey, grey}, {kBlack, grey}, {Rgb(255, 0, 0), std::nullopt}};
  const std::optional<PixelRect> clips[] = {std::nullopt, PixelRect{8, 7, 70, 50}};
  for (const Paint& paint : paints) {
    for (int width : {0, 1, 2}) {
      for (const auto& clip : clips) {
        QtImageSurface fast(kWidth, kHeight);
        Noise(fast, 5);
        QImage plain = fast.Image().copy();
        QPainter p(&plain);
        ClipPainter(p, clip);
        fast.SetClipRect(clip);
        fast.SetPenWidth(width);
        fast.SetPenColour(paint.pen);
        fast.SetBrushStyle(paint.brush ? BrushStyle::Solid : BrushStyle::Clear);
        if (paint.brush) fast.SetBrushColour(*paint.brush);
        for (const RectCase& r : rects) {
          fast.Rectangle(r.x1, r.y1, r.x2, r.y2);
          PlainRectangle(p, r.x1, r.y1, r.x2, r.y2, paint.pen, width, paint.brush);
          p.end();
          ASSERT_TRUE(SameBits(fast.Image(), plain))
              << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2 << " width " << width << " clip "
              << clip.has_value() << " brush " << paint.brush.has_value();
          p.begin(&plain);
          ClipPainter(p, clip);
        }
      }
    }
  }
}

// Measures come from a per-thread memory of advances: the same as the font's own metrics the
// first time and every time after, for each face and height apart, and the fill behind a text
// has that width, smoothed or not.
TEST(QtSurfaceFastPathTest, RememberedAdvancesAreTheFontsOwn) {
  EnsureGuiApplication();
  const FontSpec fonts[] = {{"Arial", 11}, {"Arial", 14}, {"Small Fonts", 11}, {"Wingdings", 13}};
  const char* const texts[] = {"", "1", "12.50", "Jan", "2023", "W", "\xEA\xE9", "MACD(12,26,9)"};
  QtImageSurface s(200, 40);
  for (int round = 0; round < 2; ++round) {
    for (const FontSpec& font : fonts) {
      s.SetFont(font);
      const QFontMetrics metrics(QtFontFor(font), &const_cast<QImage&>(s.Image()));
      for (const char* text : texts) {
        const int plain = metrics.horizontalAdvance(QtTextFor(font, text));
        EXPECT_EQ(s.MeasureText(text).Width, plain) << font.Face << " " << text;
        EXPECT_EQ(s.MeasureText(text).Height, metrics.height());
      }
    }
  }
  for (bool smooth : {false, true}) {
    QtImageSurface filled(200, 40);
    filled.SetAntialiasing(smooth);
    filled.SetFont({"Arial", 14});
    filled.SetBrushStyle(BrushStyle::Solid);
    filled.SetBrushColour(Rgb(0, 0, 255));
    filled.SetFontColour(Rgb(0, 0, 255));  // the text vanishes into its fill
    filled.TextOut(10, 5, "MACD(12,26,9)");
    QFont font = QtFontFor({"Arial", 14});
    if (smooth) font.setStyleStrategy(QFont::PreferAntialias);
    const int width = QFontMetrics(font, &const_cast<QImage&>(filled.Image()))
                          .horizontalAdvance(QStringLiteral("MACD(12,26,9)"));
    EXPECT_EQ(filled.GetPixel(10 + width - 1, 6), Rgb(0, 0, 255)) << smooth;
    EXPECT_EQ(filled.GetPixel(10 + width, 6), kWhite) << smooth;
  }
}

// Texts on a bitmap are drawn from glyphs shaped once and remembered: the pixels of the
// painter's own text, for every face, height and smoothing, drawn twice (the second time from
// memory), with and without a fill behind, at ratios 1 and 2.
TEST(QtSurfaceFastPathTest, RememberedGlyphsDrawThePaintersText) {
  EnsureGuiApplication();
  const FontSpec fonts[] = {{"Arial", 11}, {"Arial", 17}, {"Small Fonts", 9}, {"Wingdings", 13}};
  const char* const texts[] = {"",     "1", "12.50",    "Jan",
                               "2023", "W", "\xEA\xE9", "MACD(12,26,9) %K"};
  for (const double ratio : {1.0, 2.0}) {
    for (bool smooth : {false, true}) {
      for (bool filled : {false, true}) {
        QtImageSurface fast(kWidth * 3, kHeight * 3, ratio);
        fast.SetClipRect(std::nullopt);
        std::mt19937 random(3);
        for (int y = 0; y < fast.Height(); ++y)
          for (int x = 0; x < fast.Width(); ++x) fast.SetPixel(x, y, random() & 0xFFFFFFu);
        QImage plain = fast.Image().copy();
        QPainter p(&plain);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        p.setRenderHint(QPainter::TextAntialiasing, smooth);
        fast.SetAntialiasing(smooth);
        fast.SetBrushStyle(filled ? BrushStyle::Solid : BrushStyle::Clear);
        fast.SetBrushColour(Rgb(250, 240, 200));
        int y = 0;
        for (int round = 0; round < 2; ++round) {
          for (const FontSpec& font : fonts) {
            QFont qfont = QtFontFor(font);
            if (smooth) qfont.setStyleStrategy(QFont::PreferAntialias);
            p.setFont(qfont);
            const QFontMetrics metrics(qfont, &plain);
            int x = 3 + round;
            for (const char* text : texts) {
              const Colour colour = Rgb(20 * y % 256, 90, 200 - x % 200);
              fast.SetFont(font);
              fast.SetFontColour(colour);
              fast.TextOut(x, y, text);
              const QString shown = QtTextFor(font, text);
              p.setCompositionMode(QPainter::CompositionMode_SourceOver);
              if (filled)
                p.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()),
                           ToQColor(Rgb(250, 240, 200)));
              p.setPen(ToQColor(colour));
              p.drawText(x, y + metrics.ascent(), shown);
              x += metrics.horizontalAdvance(shown) / 2 + 5;
            }
            y += 9;
          }
        }
        p.end();
        EXPECT_TRUE(SameBits(fast.Image(), plain))
            << "ratio " << ratio << " smooth " << smooth << " filled " << filled;
      }
    }
  }
}

}  // namespace
}  // namespace tickwise::platform
