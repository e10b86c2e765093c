// The chart on the clipboard: a copy of its bitmap in which every pixel of the background colour
// (the colour of the bottom-left pixel) is white, so that a chart pasted into a document sits on
// the page's white. The system clipboard viewer of the original has no counterpart here.
#pragma once

#include <QImage>

namespace tickwise::platform {

// The copy of `chart` for the clipboard: pixels of the bottom-left pixel's colour turn white, all
// others are copied as they are. An empty image gives an empty one.
QImage ClipboardCopyOf(const QImage& chart);

// Puts ClipboardCopyOf(chart) on the system clipboard; false when there is no clipboard (no GUI
// application) or nothing to copy.
bool PutChartOnClipboard(const QImage& chart);

}  // namespace tickwise::platform
