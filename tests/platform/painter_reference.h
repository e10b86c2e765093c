// What the Qt surface's fast paths are held against in tests: the painter's own composition mode
// of a pen mode and clip of a surface clip, and a bit-for-bit comparison of two images.
#pragma once

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>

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

// The surface's clip rectangle (right and bottom exclusive) on a painter; none for nullopt.
inline void ClipPainter(QPainter& p, const std::optional<PixelRect>& clip) {
  if (clip)
    p.setClipRect(QRect(clip->Left, clip->Top, std::max(0, clip->Right - clip->Left),
                        std::max(0, clip->Bottom - clip->Top)));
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
