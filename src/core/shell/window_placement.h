// Where the windows go: the main window strip, new charts below it, the duplicate charts of
// Ctrl+F8 and Ctrl+F9, and the scroll arrows of a chart window. Rectangles are in desktop pixels;
// right and bottom are exclusive.
#pragma once

#include <vector>

namespace tickwise {

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Intersects(const WindowRect& other) const;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

inline constexpr int kMainMinWidth = 640;
inline constexpr int kMainMinHeight = 68;

// The main window's frame from the stored left, top and width and its designed height. A width
// of 0 spans the work area of the primary screen from its top-left corner. A window that would
// lie outside the work area of every screen (a screen unplugged since) goes to the primary
// screen's top-left corner, no wider than that work area. A width below the minimum is raised to
// it. `work_areas` lists each screen's work area; `primary` indexes it (an empty list leaves the
// stored place as it is).
WindowRect MainWindowBounds(int left, int top, int width, int designed_height,
                            const std::vector<WindowRect>& work_areas, int primary);

// The bounds of a chart opened from the data dialog: the main window's left and width, from its
// bottom down to the bottom of the work area (at least 1 pixel high).
WindowRect NewChartBounds(const WindowRect& main_frame, int work_area_bottom);

// The client area of a window whose outer bounds are `frame`, given the widths of its borders
// (title bar included in `top`); never smaller than 1 x 1.
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};
WindowRect ClientBoundsOfFrame(const WindowRect& frame, const FrameMargins& margins);

// Ctrl+F8 and Ctrl+F9: 508 wide and 327 or 529 high, at the main window's left just below it.
enum class DuplicateKey { CtrlF8, CtrlF9 };
WindowRect DuplicateChartBounds(const WindowRect& main_frame, DuplicateKey key);

// The two 12 x 12 scroll arrows of a chart window, in client coordinates: the right one in the
// bottom-right corner one arrow width in from the edge, the left one beside it.
inline constexpr int kScrollArrowSize = 12;
struct ScrollArrowPlaces {
  WindowRect back;     // left arrow
  WindowRect forward;  // right arrow
};
ScrollArrowPlaces PlaceScrollArrows(int client_width, int client_height);

// What a change of a chart window's size asks for: a hidden window in its normal state renders
// at once (the bounds set while a chart is built); a visible one when the user's move or resize
// has ended; a minimised or maximised hidden one not at all.
enum class ResizeRender { Now, WhenUserMoveEnds, None };
ResizeRender RenderOnResize(bool visible, bool minimised_or_maximised);

}  // namespace tickwise
