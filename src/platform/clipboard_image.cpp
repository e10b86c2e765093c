/*
 * Makes an opaque RGB32 copy of a chart with its background turned white and puts it on the system
 * clipboard, but only when a GUI application exists.
 */
#include "platform/clipboard_image.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tickwise::platform {

QImage ClipboardCopyOf(const QImage& chart) {
  if (chart.isNull()) return {};
  QImage copy = chart.convertToFormat(QImage::Format_RGB32);
  // The background is the bottom-left pixel, and both it and each pixel are compared with alpha
  // forced opaque, so pixels that differ only in alpha still match; an image one pixel high reads
  // row 0.
  const QRgb background = copy.pixel(0, copy.height() - 1) | 0xFF000000u;
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < copy.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x)
      if ((row[x] | 0xFF000000u) == background) row[x] = white;
  }
  return copy;
}

bool PutChartOnClipboard(const QImage& chart) {
  // qobject_cast fails when the application is only a QCoreApplication, so a console run returns
  // false before asking for a clipboard.
  if (chart.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setImage(ClipboardCopyOf(chart));
  return true;
}

}  // namespace tickwise::platform
