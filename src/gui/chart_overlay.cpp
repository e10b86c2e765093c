#include "gui/chart_overlay.h"

#include <QPen>
#include <algorithm>

#include "platform/qt_surface.h"

namespace tickwise::gui {

QRegion OverlayRegion(const std::vector<FeedbackLine>& lines) {
  QRegion region;
  for (const FeedbackLine& l : lines) {
    const Segment& s = l.line;
    const QRect box(QPoint(std::min(s.x1, s.x2) - 1, std::min(s.y1, s.y2) - 1),
                    QPoint(std::max(s.x1, s.x2) + 1, std::max(s.y1, s.y2) + 1));
    region += box;
  }
  return region;
}

void PaintChart(QPainter& painter, const QImage& bitmap, const QRegion& exposed,
                const QColor& background, const std::vector<FeedbackLine>& lines) {
  const QRect covered(QPoint(0, 0),
                      bitmap.isNull() ? QSize(0, 0) : bitmap.deviceIndependentSize().toSize());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (!bitmap.isNull()) {
    const qreal ratio = bitmap.devicePixelRatio();
    for (const QRect& r : exposed& covered) {
      const QRect source(
          QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
          QPoint(qRound((r.right() + 1) * ratio) - 1, qRound((r.bottom() + 1) * ratio) - 1));
      painter.drawImage(r, bitmap, source);
    }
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
    painter.setCompositionMode(l.mode == PenMode::NotXor
                                   ? QPainter::RasterOp_NotSourceXorDestination
                                   : QPainter::RasterOp_SourceXorDestination);
    const Segment& s = l.line;
    if (s.x1 == s.x2 && s.y1 == s.y2)
      painter.drawPoint(s.x1, s.y1);
    else
      painter.drawLine(s.x1, s.y1, s.x2, s.y2);
  }
  painter.restore();
}

}  // namespace tickwise::gui
