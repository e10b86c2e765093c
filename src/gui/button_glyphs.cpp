/*
 * Paints the button pictures and the program icon in code with QPainter. GlyphIcon gives each
 * glyph a fresh transparent 20 x 20 pixmap, and Draw paints it in pixel coordinates from 0 to 20,
 * using the helpers Page, Triangle and Candles. ProgramIcon draws one 20-unit candle picture at
 * four sizes by scaling the painter. Each case in Draw sets its own pens and brushes, and every
 * icon starts with a new painter.
 */
#include "gui/button_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tickwise::gui {
namespace {

// Side of every glyph in pixels; all coordinates in Draw and the helpers assume this 20-pixel
// square.
constexpr int kSize = 20;
const QColor kInk(30, 30, 30);
const QColor kBlue(30, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(20, 140, 60);
const QColor kPaper(250, 250, 240);

// A sheet of paper: a light fill with a 1-pixel ink outline, shared by the copy, print and
// indicator pictures.
void Page(QPainter& p, QRectF r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(r);
}

// A filled blue triangle 8 wide and 12 high with no outline. With `right` its tip is at x 14,
// pointing right; otherwise it is at x 6, pointing left.
void Triangle(QPainter& p, bool right) {
  QPainterPath path;
  if (right) {
    path.moveTo(6, 4);
    path.lineTo(14, 10);
    path.lineTo(6, 16);
  } else {
    path.moveTo(14, 4);
    path.lineTo(6, 10);
    path.lineTo(14, 16);
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawPath(path);
}

// Three candles that rise from left to right, each a wick line and a 4-pixel-wide body, filled and
// then outlined. Only the middle one (x 10) is red. For example, {10, 4, 6, 12, 14} gives a wick
// from y 4 to 14 and a body 6 high starting at y 6.
void Candles(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  const struct {
    int x, wick_top, top, bottom, wick_bottom;
  } candles[] = {{4, 9, 11, 16, 18}, {10, 4, 6, 12, 14}, {16, 2, 4, 9, 11}};
  for (const auto& c : candles) {
    p.drawLine(c.x, c.wick_top, c.x, c.wick_bottom);
    p.fillRect(QRect(c.x - 2, c.top, 4, c.bottom - c.top), c.x == 10 ? kRed : kGreen);
    p.drawRect(QRect(c.x - 2, c.top, 4, c.bottom - c.top));
  }
}

void Draw(QPainter& p, Glyph glyph) {
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (glyph) {
    case Glyph::SelectCharts:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 200, 90));
      // The .5 coordinates put the 1-pixel antialiased outlines on pixel centres, so each one
      // covers whole pixels instead of spreading across two.
      p.drawRect(QRectF(2.5, 6.5, 15, 10));
      p.drawRect(QRectF(2.5, 4.5, 6, 2));
      p.setPen(QPen(kGreen, 1.5));
      p.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(8, 11), QPointF(11, 13), QPointF(16, 8)}));
      break;
    case Glyph::Previous:
      Triangle(p, false);
      break;
    case Glyph::Next:
      Triangle(p, true);
      break;
    case Glyph::Editor:
      p.setPen(QPen(kInk, 1.2));
      for (int y : {5, 10, 15}) p.drawLine(3, y, 17, y);
      p.setBrush(kBlue);
      p.drawRect(QRectF(5, 3, 3, 4));
      p.drawRect(QRectF(12, 8, 3, 4));
      p.drawRect(QRectF(8, 13, 3, 4));
      break;
    case Glyph::Copy:
      Page(p, QRectF(2.5, 2.5, 10, 12));
      Page(p, QRectF(7.5, 5.5, 10, 12));
      p.setPen(QPen(kGreen, 1.2));
      p.drawPolyline(QPolygonF({QPointF(9, 15), QPointF(12, 11), QPointF(16, 13)}));
      break;
    case Glyph::Print:
      Page(p, QRectF(5.5, 2.5, 9, 6));
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(170, 170, 170));
      p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
      Page(p, QRectF(5.5, 13.5, 9, 4));
      break;
    case Glyph::Help: {
      p.setPen(QPen(kBlue, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
      QFont font = p.font();
      font.setPixelSize(12);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case Glyph::PutIndicators:
      Page(p, QRectF(2.5, 3.5, 11, 14));
      p.setPen(QPen(kInk, 1));
      for (int y : {7, 10, 13}) p.drawLine(5, y, 11, y);
      p.setPen(QPen(kGreen, 2));
      p.drawLine(12, 10, 18, 10);
      p.drawLine(15, 7, 18, 10);
      p.drawLine(15, 13, 18, 10);
      break;
    case Glyph::RemoveIndicators: {
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 150, 170));
      QPolygonF eraser({QPointF(3, 13), QPointF(11, 5), QPointF(17, 11), QPointF(9, 19)});
      p.drawPolygon(eraser);
      p.setBrush(QColor(120, 120, 220));
      p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(6, 10), QPointF(12, 16), QPointF(9, 19)}));
      break;
    }
    case Glyph::ReadValues:
      p.setPen(QPen(kInk, 1));
      p.drawLine(10, 2, 10, 18);
      p.drawLine(2, 10, 18, 10);
      p.setPen(QPen(kRed, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(6.5, 6.5, 7, 7));
      break;
    case Glyph::Expand:
    case Glyph::Compress: {
      // Expand puts the tips at the ends (x 2 and 18, backs at 6 and 14), so the heads point
      // outward. Compress puts the tips near the middle (x 8 and 12, backs at 4 and 16), so they
      // point inward.
      const bool out = glyph == Glyph::Expand;
      p.setPen(QPen(kInk, 1.5));
      p.drawLine(2, 10, 18, 10);
      const int tip_left = out ? 2 : 8, tip_right = out ? 18 : 12;
      const int back_left = out ? 6 : 4, back_right = out ? 14 : 16;
      p.drawLine(tip_left, 10, back_left, 6);
      p.drawLine(tip_left, 10, back_left, 14);
      p.drawLine(tip_right, 10, back_right, 6);
      p.drawLine(tip_right, 10, back_right, 14);
      break;
    }
    case Glyph::Line:
      p.setPen(QPen(kBlue, 2));
      p.drawLine(3, 16, 17, 4);
      break;
    case Glyph::ChannelLine:
      p.setPen(QPen(kBlue, 2));
      p.drawLine(2, 12, 14, 3);
      p.drawLine(6, 18, 18, 9);
      break;
    case Glyph::Pitchfork:
      p.setPen(QPen(kBlue, 1.5));
      p.drawLine(2, 10, 18, 3);
      p.drawLine(2, 10, 18, 10);
      p.drawLine(2, 10, 18, 17);
      break;
    case Glyph::Fibonacci:
      p.setPen(QPen(kInk, 1));
      for (int y : {3, 8, 11, 17}) p.drawLine(2, y, 18, y);
      p.setPen(QPen(kRed, 1.5));
      p.drawLine(4, 17, 16, 3);
      break;
  }
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
  QPixmap pixmap(kSize, kSize);
  // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Draw(painter, glyph);
  return QIcon(pixmap);
}

QIcon ProgramIcon() {
  QIcon icon;
  // One pixmap per size, so the icon can offer a drawn image close to each size asked for.
  for (int size : {16, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 40, 80));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    // The scale comes after the background, so the candles and the line are drawn in the 20-unit
    // glyph space and fill the square; at size 48 the factor is 2.4.
    painter.scale(size / 20.0, size / 20.0);
    painter.setBrush(Qt::NoBrush);
    Candles(painter);
    painter.setPen(QPen(QColor(255, 210, 60), 1.2));
    painter.drawPolyline(
        QPolygonF({QPointF(1, 17), QPointF(7, 13), QPointF(12, 11), QPointF(19, 4)}));
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tickwise::gui
