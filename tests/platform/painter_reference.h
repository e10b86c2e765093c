// What the Qt surface's fast paths are held against in tests: the painter's own composition mode
// of a pen mode, and a bit-for-bit comparison of two images.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstring>

#include "platform/qt_surface.h"

namespace tickwise::platform::testing {

inline QPainter::CompositionMode CompositionOf(PenMode mode) {
  switch (mode) {
    case PenMode::Copy:
      return QPainter::CompositionMode_SourceOver;
    case PenMode::Xor:
      return QPainter::RasterOp_SourceXorDestination;
    case PenMode::NotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case PenMode::Invert:
      return QPainter::RasterOp_NotDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}

// The same size and the same bits in every pixel of every row.
inline bool SameBits(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                    static_cast<std::size_t>(a.width()) * 4) != 0)
      return false;
  return true;
}

}  // namespace tickwise::platform::testing
