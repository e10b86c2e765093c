/*
 * Computes rectangles for the main window, new and duplicated charts, client areas and scroll
 * arrows, and chooses when a resize renders. Every function here is pure.
 */
#include "core/shell/window_placement.h"

#include <algorithm>

namespace tickwise {

bool WindowRect::Intersects(const WindowRect& o) const {
  // Edges are half-open, so touching rectangles do not intersect. {0,0,10,10} and {10,0,5,5} give
  // false because 10 < 10 fails.
  return left < o.Right() && o.left < Right() && top < o.Bottom() && o.top < Bottom();
}

WindowRect MainWindowBounds(int left, int top, int width, int designed_height,
                            const std::vector<WindowRect>& work_areas, int primary) {
  const int height = std::max(designed_height, kMainMinHeight);
  const bool have_primary = primary >= 0 && primary < static_cast<int>(work_areas.size());
  // A width of 0 spans the primary work area, but only when `primary` is a valid index.
  if (width == 0 && have_primary) {
    const WindowRect& area = work_areas[static_cast<std::size_t>(primary)];
    return {area.left, area.top, std::max(area.width, kMainMinWidth), height};
  }
  // Without a valid primary area, a width of 0 falls back to 800.
  WindowRect frame{left, top, std::max(width == 0 ? 800 : width, kMainMinWidth), height};
  if (!have_primary) return frame;
  // The strip must show at least part of itself on some screen: a window outside them all could
  // never be reached with the mouse.
  const bool seen = std::any_of(work_areas.begin(), work_areas.end(),
                                [&](const WindowRect& area) { return frame.Intersects(area); });
  // The window moves to the primary area's top-left, and its width is cut to that area but never
  // below kMainMinWidth.
  if (!seen) {
    const WindowRect& area = work_areas[static_cast<std::size_t>(primary)];
    frame.left = area.left;
    frame.top = area.top;
    frame.width = std::max(std::min(frame.width, area.width), kMainMinWidth);
  }
  return frame;
}

WindowRect NewChartBounds(const WindowRect& main_frame, int work_area_bottom) {
  // The height is kept at least 1. With a main bottom of 700 and a work area bottom of 680, the
  // height is 1.
  return {main_frame.left, main_frame.Bottom(), main_frame.width,
          std::max(1, work_area_bottom - main_frame.Bottom())};
}

WindowRect ClientBoundsOfFrame(const WindowRect& frame, const FrameMargins& m) {
  return {frame.left + m.left, frame.top + m.top, std::max(1, frame.width - m.left - m.right),
          std::max(1, frame.height - m.top - m.bottom)};
}

WindowRect DuplicateChartBounds(const WindowRect& main_frame, DuplicateKey key) {
  // The width is fixed at 508. Ctrl+F8 gives a height of 327 and any other key gives 529.
  return {main_frame.left, main_frame.Bottom(), 508, key == DuplicateKey::CtrlF8 ? 327 : 529};
}

ScrollArrowPlaces PlaceScrollArrows(int client_width, int client_height) {
  // With arrow size s, the forward arrow starts at width-2s and the back arrow at width-3s, both
  // on the bottom edge, leaving one arrow width free at the right.
  const int top = client_height - kScrollArrowSize;
  const int forward_left = client_width - 2 * kScrollArrowSize;
  return {{forward_left - kScrollArrowSize, top, kScrollArrowSize, kScrollArrowSize},
          {forward_left, top, kScrollArrowSize, kScrollArrowSize}};
}

ResizeRender RenderOnResize(bool visible, bool minimised_or_maximised) {
  // A visible window renders when the move ends. A hidden window renders now unless it is
  // minimised or maximised, in which case it does not render.
  if (visible) return ResizeRender::WhenUserMoveEnds;
  return minimised_or_maximised ? ResizeRender::None : ResizeRender::Now;
}

}  // namespace tickwise
