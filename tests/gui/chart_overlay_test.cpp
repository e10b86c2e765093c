// Painting a chart window's exposed area: the way of one device pixel per logical pixel (exposed
// rectangles copied one by one, level and upright lines filled in bands of rows) gives the pixels
// of the general way (everything through a clip of the whole region, every line stroked).
#include "gui/chart_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "gui_test_support.h"

namespace tickwise {
namespace {

// Colour of most feedback lines; as an RGB value it is also the mask that the exclusive-or test
// below applies to the expected pixels.
constexpr Colour kMagenta = 0xFF00FF;

// Gives every pixel a random colour from a seeded mt19937, with alpha forced opaque. Each seed
// therefore yields the same image on every run, and neighbouring pixels rarely match, so a line or
// rectangle painted one pixel off shows up as a difference.
QImage NoiseImage(int width, int height, unsigned seed) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
  }
  return image;
}

// Returns false at once on a different size or format. Otherwise it compares the first width*4
// bytes of each scan line, the pixel data of a 32-bit format, so any padding past the end of a row
// is left out.
bool SameBits(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                    static_cast<std::size_t>(a.width()) * 4))
      return false;
  return true;
}

// Both ways start from the same noise window (seed 99), so a pixel one way leaves stale and the
// other paints counts as a difference. The painter is ended before returning so that all drawing
// has reached the image.
QImage Painted(bool general, const QImage& bitmap, const QRegion& exposed,
               const std::vector<FeedbackLine>& lines) {
  // Larger than the bitmap (a window resized before its render), with stale pixels.
  QImage window = NoiseImage(bitmap.width() + 30, bitmap.height() + 20, 99);
  QPainter painter(&window);
  if (general)
    gui::PaintChartThroughRegion(painter, bitmap, exposed, QColor(0x20, 0x40, 0x60), lines);
  else
    gui::PaintChart(painter, bitmap, exposed, QColor(0x20, 0x40, 0x60), lines);
  painter.end();
  return window;
}

// A vertical line at x from row 0 down to `bottom` and a horizontal line at y from column 0 across
// to `right`, both in `mode` and magenta.
std::vector<FeedbackLine> CrossHair(int x, int y, int right, int bottom, PenMode mode) {
  return {{{x, 0, x, bottom}, mode, kMagenta}, {{0, y, right, y}, mode, kMagenta}};
}

TEST(ChartOverlayTest, TheOneToOneWayPaintsThePixelsOfTheGeneralWay) {
  gui_testing::EnsureApplication();
  const QImage bitmap = NoiseImage(300, 260, 5);
  const std::vector<FeedbackLine> cross = CrossHair(120, 97, 280, 250, PenMode::Xor);
  const std::vector<FeedbackLine> moved = CrossHair(121, 98, 280, 250, PenMode::Xor);
  struct Case {
    const char* what;
    std::vector<FeedbackLine> lines;
    QRegion exposed;
  };
  // The cases cover whole and partial exposure, regions of many rectangles, end points given in
  // reverse, single points, lines that cross or repeat so that the exclusive-or order matters, and
  // lines reaching past the bitmap and the window.
  const Case cases[] = {
      {"whole window, cross-hair", cross, QRegion(0, 0, 330, 280)},
      {"strips of a moved cross-hair", moved,
       gui::OverlayRegion(cross) + gui::OverlayRegion(moved)},
      {"not-xor cross-hair over part of the window", CrossHair(64, 128, 299, 259, PenMode::NotXor),
       QRegion(10, 10, 200, 200)},
      {"lines on band edges, longer than a band",
       {{{63, 0, 63, 259}, PenMode::Xor, kMagenta},
        {{0, 64, 299, 64}, PenMode::Xor, kMagenta},
        {{200, 96, 200, 95}, PenMode::NotXor, kMagenta},
        {{5, 191, 5, 192}, PenMode::Xor, kMagenta}},
       QRegion(0, 0, 330, 280)},
      {"a point, crossing lines, a line twice",
       {{{40, 40, 40, 40}, PenMode::Xor, kMagenta},
        {{30, 40, 50, 40}, PenMode::Xor, kMagenta},
        {{40, 30, 40, 50}, PenMode::NotXor, kMagenta},
        {{30, 40, 50, 40}, PenMode::Xor, kMagenta}},
       QRegion(25, 25, 30, 30)},
      {"slanted rubber bands among level lines",
       {{{20, 30, 250, 200}, PenMode::Xor, kMagenta},
        {{250, 30, 20, 200}, PenMode::NotXor, kMagenta},
        {{20, 30, 250, 30}, PenMode::NotXor, kMagenta},
        {{20, 200, 20, 30}, PenMode::Xor, 0x00FF00}},
       QRegion(15, 25, 240, 180) - QRegion(100, 100, 20, 20)},
      {"lines beyond the bitmap and the window",
       {{{310, -20, 310, 300}, PenMode::Xor, kMagenta},
        {{-10, 255, 340, 255}, PenMode::Xor, kMagenta},
        {{-10, -10, 400, 270}, PenMode::Xor, kMagenta}},
       QRegion(0, 0, 330, 280)},
      {"exposed region of many rectangles, no lines",
       {},
       QRegion(0, 0, 10, 280) + QRegion(50, 0, 3, 280) + QRegion(0, 100, 330, 2)},
  };
  for (const Case& c : cases) {
    const QImage general = Painted(true, bitmap, c.exposed, c.lines);
    const QImage one_to_one = Painted(false, bitmap, c.exposed, c.lines);
    EXPECT_TRUE(SameBits(one_to_one, general)) << c.what;
    // Every case must also differ from the general way given an empty region and no lines. A case
    // whose two paintings agree only because neither touched the stale window therefore fails.
    EXPECT_FALSE(SameBits(general, Painted(true, bitmap, QRegion(), {}))) << c.what;
  }
}

TEST(ChartOverlayTest, ACrossHairIsTheBitmapWithItsLinesExclusiveOred) {
  gui_testing::EnsureApplication();
  const QImage bitmap = NoiseImage(200, 150, 3);
  const QImage painted =
      Painted(false, bitmap, QRegion(0, 0, 200, 150), CrossHair(70, 40, 180, 140, PenMode::Xor));
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      // The != makes the crossing point count as off the lines, because two exclusive-ors with
      // magenta cancel there. Example: (70,40) lies on both lines and keeps the bitmap pixel;
      // (70,41) lies only on the vertical line and is flipped; (70,141) lies below the vertical
      // line's end at 140 and is unchanged.
      const bool on_line = (x == 70 && y <= 140) != (y == 40 && x <= 180);
      // Exclusive-or with 0xFF00FF flips red and blue and leaves green and alpha as they are.
      const QRgb expected = on_line ? bitmap.pixel(x, y) ^ 0xFF00FFu : bitmap.pixel(x, y);
      // ASSERT stops at the first wrong pixel, so a broken overlay reports one position instead of
      // thirty thousand.
      ASSERT_EQ(painted.pixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tickwise
