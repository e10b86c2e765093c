// Window geometry of the shell: the area below the main window where new charts go, the tiling of
// the open charts, and the placing of a chart whose saved bounds lie off every screen. Pure
// functions of rectangles in screen pixels; the desktop program supplies the screens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/common/message_sink.h"

namespace tickwise {

struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The area below the main window: its left and width, from its bottom edge down to the bottom of
// the work area. New charts, the next chart of a list and tiled charts go there.
ScreenRect AreaBelowMainWindow(const ScreenRect& main_window, std::int32_t work_area_bottom);

enum class TileDirection { Vertical, Horizontal };  // "&Vert Tile Charts", "&Horz Tile Charts"

struct TileGrid {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const TileGrid&, const TileGrid&) = default;
};

// Charts that can be tiled at most; ten or more are refused.
inline constexpr int kMaxTiledCharts = 9;

// Rows and columns for `count` charts (1..9); nullopt for 0 or for 10 or more.
std::optional<TileGrid> TileGridFor(int count, TileDirection direction);

// The bounds of `count` tiled charts in `area`, cell by cell, row by row and left to right within
// a row; cells are trunc(width / columns) wide and trunc(height / rows) high. Empty for 0 charts
// or for 10 or more.
std::vector<ScreenRect> TileCells(const ScreenRect& area, int count, TileDirection direction);

// As TileCells, and for 10 or more charts shows "Wendo. thinks it's impractical\n\rto tile 10 or
// more charts!" (the desktop gives the cells to its charts, most recently active first).
std::vector<ScreenRect> TileCharts(const ScreenRect& area, int count, TileDirection direction,
                                   IMessageSink& messages);

// Where a chart of a group goes. Saved bounds are kept when enough of the window lies on one of
// `work_areas` that the user can see and grab it (a window larger than that work area is made no
// larger); a window far off every screen is moved onto the first work area (made no larger than
// it). A saved size of zero or less gives `fallback` (the
// area below the main window).
ScreenRect PlaceOnWorkArea(const ScreenRect& bounds, std::span<const ScreenRect> work_areas,
                           const ScreenRect& fallback);

}  // namespace tickwise
