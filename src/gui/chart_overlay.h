// Painting a chart window: the document's bitmap, then its feedback lines (the cross-hair and the
// drawing tools' rubber bands) over it with their raster modes. The lines are never drawn into
// the bitmap: every paint starts from the clean bitmap, so a window passing over the chart or a
// second paint can neither leave stale lines behind nor erase them by drawing them twice.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <vector>

#include "core/chartwin/drawing_tools.h"

namespace tickwise::gui {

// The area the lines cover (with a pixel of margin for the pen), in logical pixels: what must be
// painted again when they appear, move or go.
QRegion OverlayRegion(const std::vector<FeedbackLine>& lines);

// Paints `exposed` (logical pixels) of a chart: the bitmap (at its device pixel ratio), the
// background where the window is larger than the bitmap, then every line over it. Where the
// painter and the bitmap are both at one device pixel per logical pixel (a screen at 100 %), the
// exposed rectangles are copied one by one and level and upright lines are filled as rectangles
// of a few rows each (see the .cpp); everywhere else PaintChartThroughRegion paints. Both give
// the same pixels.
void PaintChart(QPainter& painter, const QImage& bitmap, const QRegion& exposed,
                const QColor& background, const std::vector<FeedbackLine>& lines);

// The general way for any device pixel ratio: the bitmap and the lines drawn through a clip of
// the whole exposed region, every line stroked with its pen.
void PaintChartThroughRegion(QPainter& painter, const QImage& bitmap, const QRegion& exposed,
                             const QColor& background, const std::vector<FeedbackLine>& lines);

}  // namespace tickwise::gui
