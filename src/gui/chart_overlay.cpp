#include "gui/chart_overlay.h"

#include <QPen>
#include <algorithm>

#include "platform/qt_surface.h"

namespace tickwise::gui {
namespace {

// Qt's raster engine shares out a fill of 96 rows or more among the threads of its pool. A strip
// of a feedback line is a few pixels wide and up to the window's height: waking the pool for it
// costs many times the pixels (most of a cross-hair move), so such fills go in bands of fewer
// rows.
constexpr int kBandRows = 64;

QPainter::CompositionMode RasterOpOf(PenMode mode) {
  return mode == PenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                 : QPainter::RasterOp_SourceXorDestination;
}

QRect BoundsOf(const Segment& s) {
  return QRect(QPoint(std::min(s.x1, s.x2), std::min(s.y1, s.y2)),
               QPoint(std::max(s.x1, s.x2), std::max(s.y1, s.y2)));
}

// The source rectangle of the bitmap's device pixels behind logical rectangle `r`.
QRect SourceOf(const QRect& r, qreal ratio) {
  return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
               QPoint(qRound((r.right() + 1) * ratio) - 1, qRound((r.bottom() + 1) * ratio) - 1));
}

QRect CoveredBy(const QImage& bitmap) {
  return QRect(QPoint(0, 0),
               bitmap.isNull() ? QSize(0, 0) : bitmap.deviceIndependentSize().toSize());
}

// One device pixel per logical pixel, on the bitmap and on the painter's device.
bool OneToOne(const QPainter& painter, const QImage& bitmap) {
  const QTransform& device = painter.deviceTransform();
  return (bitmap.isNull() || bitmap.devicePixelRatio() == 1.0) &&
         device.type() <= QTransform::TxTranslate && device.dx() == qRound(device.dx()) &&
         device.dy() == qRound(device.dy());
}

}  // namespace

QRegion OverlayRegion(const std::vector<FeedbackLine>& lines) {
  QRegion region;
  for (const FeedbackLine& l : lines) region += BoundsOf(l.line).adjusted(-1, -1, 1, 1);
  return region;
}

void PaintChartThroughRegion(QPainter& painter, const QImage& bitmap, const QRegion& exposed,
                             const QColor& background, const std::vector<FeedbackLine>& lines) {
  const QRect covered = CoveredBy(bitmap);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (!bitmap.isNull()) {
    const qreal ratio = bitmap.devicePixelRatio();
    for (const QRect& r : exposed& covered) painter.drawImage(r, bitmap, SourceOf(r, ratio));
  }
  // Between a resize and its render the window may be larger than its bitmap; the uncovered
  // part shows the chart's background instead of whatever was there.
  for (const QRect& r : exposed - QRegion(covered)) painter.fillRect(r, background);
  if (lines.empty()) return;

  painter.save();
  painter.setClipRegion(exposed);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  for (const FeedbackLine& l : lines) {
    QPen pen(platform::ToQColor(l.colour));
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setCompositionMode(RasterOpOf(l.mode));
    const Segment& s = l.line;
    if (s.x1 == s.x2 && s.y1 == s.y2)
      painter.drawPoint(s.x1, s.y1);
    else
      painter.drawLine(s.x1, s.y1, s.x2, s.y2);
  }
  painter.restore();
}

void PaintChart(QPainter& painter, const QImage& bitmap, const QRegion& exposed,
                const QColor& background, const std::vector<FeedbackLine>& lines) {
  if (!OneToOne(painter, bitmap)) {
    PaintChartThroughRegion(painter, bitmap, exposed, background, lines);
    return;
  }
  // Through a clip of one rectangle Qt copies the bitmap's rows; through a clip of several (the
  // strips of a cross-hair) it goes span by span, row by row.
  const QRect covered = CoveredBy(bitmap);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : exposed& covered) {
    painter.setClipRect(r);
    painter.drawImage(r, bitmap, r);
  }
  for (const QRect& r : exposed - QRegion(covered)) {
    painter.setClipRect(r);
    painter.fillRect(r, background);
  }
  if (lines.empty()) {
    painter.setClipping(false);
    return;
  }

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // A level or upright line of a one-pixel pen covers the rectangle between its ends, both
  // included: filled with the same colour and raster operation, that rectangle gets the same
  // pixels. Other lines are stroked as by the general way, in the order of the list.
  bool region_clip = false;
  for (const FeedbackLine& l : lines) {
    const Segment& s = l.line;
    painter.setCompositionMode(RasterOpOf(l.mode));
    const QColor colour = platform::ToQColor(l.colour);
    if (s.x1 == s.x2 || s.y1 == s.y2) {
      const QRect line = BoundsOf(s);
      for (const QRect& r : exposed) {
        const QRect part = line & r;
        if (part.isEmpty()) continue;
        painter.setClipRect(r);
        region_clip = false;
        for (int top = part.top(); top <= part.bottom(); top += kBandRows)
          painter.fillRect(
              QRect(QPoint(part.left(), top),
                    QPoint(part.right(), std::min(part.bottom(), top + kBandRows - 1))),
              colour);
      }
      continue;
    }
    if (!region_clip) painter.setClipRegion(exposed);
    region_clip = true;
    QPen pen(colour);
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(s.x1, s.y1, s.x2, s.y2);
  }
  painter.restore();
  painter.setClipping(false);
}

}  // namespace tickwise::gui
