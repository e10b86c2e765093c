/*
 * Builds the program's cursors from vector paths. Each shape entry pairs a hot spot with a
 * function that adds strokes to a path, and Draw strokes that path into a square pixmap.
 * RegisterCursors fills a function-static table with those pictures and their cursors, once per
 * process. CursorOf and CursorPicture take 1-based numbers and call RegisterCursors themselves, so
 * callers need not register first, and they return the table's entries by value.
 */
#include "platform/cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <functional>

namespace tickwise::platform {
namespace {

// Side of every cursor pixmap in pixels; the path coordinates below stay within 0..31.
constexpr int kSize = 32;

// hot is the click point inside the picture, handed to QCursor as its hot spot.
struct CursorShape {
  QPoint hot;
  std::function<void(QPainterPath&)> draw;
};

QPainterPath Arrow() {
  QPainterPath p;
  p.moveTo(1, 1);
  p.lineTo(1, 17);
  p.lineTo(5, 13);
  p.lineTo(8, 20);
  p.lineTo(10, 19);
  p.lineTo(7, 12);
  p.lineTo(12, 12);
  p.closeSubpath();
  return p;
}

// Open raises the fingers to top 3 at full length 14; closed starts them at 10 and shortens them
// to 7. The outer two fingers sit 3 pixels lower in both cases, and the thumb moves from y 12 to
// 16.
void Hand(QPainterPath& p, bool open) {
  p.addRoundedRect(QRectF(8, 14, 16, 14), 4, 4);
  const int finger_top = open ? 3 : 10;
  for (int i = 0; i < 4; ++i)
    p.addRoundedRect(
        QRectF(8 + i * 4, finger_top + (i == 0 || i == 3 ? 3 : 0), 4, 14 - (open ? 0 : 7)), 2, 2);
  p.addRoundedRect(QRectF(3, open ? 12 : 16, 7, 4), 2, 2);  // thumb
}

// with_bars adds four upright strokes inside the box, each rising from y 26, alternately to y 20
// and y 22.
void Box(QPainterPath& p, bool with_bars) {
  p.addRect(QRectF(13, 17, 16, 12));
  if (with_bars) {
    for (int i = 0; i < 4; ++i) {
      p.moveTo(16 + i * 4, 26);
      p.lineTo(16 + i * 4, 20 + (i % 2) * 2);
    }
  }
}

// Both variants draw the same long cross. Inward puts the arrowheads near the centre, pointing at
// it; otherwise they sit at the line's ends, pointing away.
void TwoHeads(QPainterPath& p, bool inward) {
  p.moveTo(2, 16);
  p.lineTo(30, 16);
  p.moveTo(16, 8);
  p.lineTo(16, 24);
  if (inward) {
    p.moveTo(8, 11);
    p.lineTo(13, 16);
    p.lineTo(8, 21);
    p.moveTo(24, 11);
    p.lineTo(19, 16);
    p.lineTo(24, 21);
  } else {
    p.moveTo(7, 11);
    p.lineTo(2, 16);
    p.lineTo(7, 21);
    p.moveTo(25, 11);
    p.lineTo(30, 16);
    p.lineTo(25, 21);
  }
}

void SmallCross(QPainterPath& p, int x, int y) {
  p.moveTo(x - 5, y);
  p.lineTo(x + 5, y);
  p.moveTo(x, y - 5);
  p.lineTo(x, y + 5);
}

// Entry i is cursor number i + 1, so entry 0 is cursor 1. The array is built on the first call and
// kept.
const std::array<CursorShape, kCursorCount>& Shapes() {
  static const std::array<CursorShape, kCursorCount> shapes = {{
      {{16, 10}, [](QPainterPath& p) { Hand(p, true); }},
      {{1, 1},
       [](QPainterPath& p) {
         p.addPath(Arrow());
         Box(p, true);
       }},
      {{16, 14}, [](QPainterPath& p) { Hand(p, false); }},
      {{1, 1},
       [](QPainterPath& p) {
         p.addPath(Arrow());
         Box(p, false);
       }},
      {{5, 27},
       [](QPainterPath& p) {
         // The eraser body is a 22x10 rectangle rotated by -40 degrees, with its corner placed at
         // (4, 22), and a level line is drawn under it.
         QPainterPath e;
         e.addRect(QRectF(0, 0, 22, 10));
         QTransform t;
         t.translate(4, 22);
         t.rotate(-40);
         p.addPath(t.map(e));
         p.moveTo(4, 29);
         p.lineTo(20, 29);
       }},
      {{15, 15},
       [](QPainterPath& p) {
         p.moveTo(0, 15);
         p.lineTo(31, 15);
         p.moveTo(15, 0);
         p.lineTo(15, 31);
       }},
      {{11, 1},
       [](QPainterPath& p) {
         p.addRoundedRect(QRectF(9, 1, 5, 16), 2.5, 2.5);  // the pointing finger
         p.addRoundedRect(QRectF(7, 13, 17, 16), 4, 4);
         p.moveTo(14, 14);
         p.lineTo(14, 19);
         p.moveTo(18, 14);
         p.lineTo(18, 19);
       }},
      {{16, 16}, [](QPainterPath& p) { TwoHeads(p, true); }},
      {{16, 16}, [](QPainterPath& p) { TwoHeads(p, false); }},
      {{6, 6},
       [](QPainterPath& p) {
         SmallCross(p, 6, 6);
         for (int y : {14, 20, 26}) {
           p.moveTo(12, y);
           p.lineTo(30, y);
         }
       }},
      {{6, 6},
       [](QPainterPath& p) {
         SmallCross(p, 6, 6);
         p.moveTo(10, 20);
         p.lineTo(30, 12);
         p.moveTo(10, 20);
         p.lineTo(30, 20);
         p.moveTo(10, 20);
         p.lineTo(30, 28);
       }},
      {{8, 8},
       [](QPainterPath& p) {
         SmallCross(p, 8, 8);
         p.moveTo(14, 28);
         p.lineTo(30, 14);
       }},
  }};
  return shapes;
}

// made marks that both arrays are filled. The pictures are kept so that CursorPicture returns the
// same pixmap the cursor was built from.
struct Table {
  std::array<QPixmap, kCursorCount> pictures;
  std::array<QCursor, kCursorCount> cursors;
  bool made = false;
};

Table& TheTable() {
  static Table table;
  return table;
}

// Strokes the path twice with round caps and joins: first 3.5 pixels in white, then 1.5 pixels in
// black on top. No brush is set, so closed shapes are outlined, not filled.
QPixmap Draw(const CursorShape& shape) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  shape.draw(path);
  // A white rim keeps the black shape visible on dark charts.
  painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  return pixmap;
}

}  // namespace

void RegisterCursors() {
  Table& table = TheTable();
  // Any call after the first returns here and leaves the existing pictures and cursors as they
  // are.
  if (table.made) return;
  for (int i = 0; i < kCursorCount; ++i) {
    const CursorShape& shape = Shapes()[static_cast<std::size_t>(i)];
    table.pictures[static_cast<std::size_t>(i)] = Draw(shape);
    table.cursors[static_cast<std::size_t>(i)] =
        QCursor(table.pictures[static_cast<std::size_t>(i)], shape.hot.x(), shape.hot.y());
  }
  table.made = true;
}

QCursor CursorOf(int number) {
  // Numbers are 1-based. Zero, negatives and anything above kCursorCount give Qt's standard arrow
  // without drawing any cursor.
  if (number < 1 || number > kCursorCount) return QCursor(Qt::ArrowCursor);
  RegisterCursors();
  return TheTable().cursors[static_cast<std::size_t>(number - 1)];
}

QPixmap CursorPicture(int number) {
  // An out-of-range number gives a null pixmap, not a picture of the arrow.
  if (number < 1 || number > kCursorCount) return {};
  RegisterCursors();
  return TheTable().pictures[static_cast<std::size_t>(number - 1)];
}

}  // namespace tickwise::platform
