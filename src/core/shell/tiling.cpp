#include "core/shell/tiling.h"

#include <algorithm>

#include "core/common/texts.h"

namespace tickwise {
namespace {

// Pixels of a window that must show on a screen, in each direction, for it to stay where it was
// saved (all of it when it is smaller); its top edge may lie at most this far above the screen,
// so that its title bar can be grabbed.
constexpr std::int64_t kMinVisiblePixels = 64;
constexpr std::int64_t kTopSlack = 32;

std::int64_t Overlap(std::int64_t a_start, std::int64_t a_size, std::int64_t b_start,
                     std::int64_t b_size) {
  return std::min(a_start + a_size, b_start + b_size) - std::max(a_start, b_start);
}

bool ReachableOn(const ScreenRect& bounds, const ScreenRect& area) {
  if (area.width <= 0 || area.height <= 0) return false;
  const std::int64_t need_x = std::min<std::int64_t>(bounds.width, kMinVisiblePixels);
  const std::int64_t need_y = std::min<std::int64_t>(bounds.height, kMinVisiblePixels);
  return Overlap(bounds.left, bounds.width, area.left, area.width) >= need_x &&
         Overlap(bounds.top, bounds.height, area.top, area.height) >= need_y &&
         std::int64_t{bounds.top} >= std::int64_t{area.top} - kTopSlack;
}

}  // namespace

ScreenRect AreaBelowMainWindow(const ScreenRect& main_window, std::int32_t work_area_bottom) {
  const std::int64_t main_bottom = std::int64_t{main_window.top} + main_window.height;
  const std::int64_t height = std::int64_t{work_area_bottom} - main_bottom;
  return {main_window.left, static_cast<std::int32_t>(main_bottom), main_window.width,
          static_cast<std::int32_t>(std::clamp<std::int64_t>(height, 0, INT32_MAX))};
}

std::optional<TileGrid> TileGridFor(int count, TileDirection direction) {
  if (count < 1 || count > kMaxTiledCharts) return std::nullopt;
  // Rows x columns of "&Vert Tile Charts"; horizontal tiling mirrors it except for 4 charts,
  // which are stacked.
  static constexpr TileGrid kVertical[kMaxTiledCharts + 1] = {
      {0, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 3}, {3, 3}, {3, 3}, {3, 3}};
  static constexpr TileGrid kHorizontal[kMaxTiledCharts + 1] = {
      {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {3, 2}, {3, 3}, {3, 3}, {3, 3}};
  return direction == TileDirection::Vertical ? kVertical[count] : kHorizontal[count];
}

std::vector<ScreenRect> TileCells(const ScreenRect& area, int count, TileDirection direction) {
  std::vector<ScreenRect> cells;
  const auto grid = TileGridFor(count, direction);
  if (!grid) return cells;
  const std::int32_t cell_width = area.width / grid->columns;
  const std::int32_t cell_height = area.height / grid->rows;
  for (int row = 0; row < grid->rows; ++row) {
    for (int column = 0; column < grid->columns; ++column) {
      if (static_cast<int>(cells.size()) == count) return cells;
      cells.push_back(
          {area.left + column * cell_width, area.top + row * cell_height, cell_width, cell_height});
    }
  }
  return cells;
}

std::vector<ScreenRect> TileCharts(const ScreenRect& area, int count, TileDirection direction,
                                   IMessageSink& messages) {
  if (count > kMaxTiledCharts) {
    messages.ShowMessage(texts::kTooManyChartsToTile);
    return {};
  }
  return TileCells(area, count, direction);
}

ScreenRect PlaceOnWorkArea(const ScreenRect& bounds, std::span<const ScreenRect> work_areas,
                           const ScreenRect& fallback) {
  if (bounds.width <= 0 || bounds.height <= 0) return fallback;
  for (const ScreenRect& area : work_areas) {
    if (!ReachableOn(bounds, area)) continue;
    // No larger than the screen it is on: a chart's bitmap is as large as its window.
    ScreenRect kept = bounds;
    kept.width = std::min(kept.width, area.width);
    kept.height = std::min(kept.height, area.height);
    return kept;
  }
  if (work_areas.empty()) return bounds;
  const ScreenRect& area = work_areas.front();
  ScreenRect placed;
  placed.width = std::min(bounds.width, std::max(area.width, 1));
  placed.height = std::min(bounds.height, std::max(area.height, 1));
  const std::int64_t max_left = std::int64_t{area.left} + area.width - placed.width;
  const std::int64_t max_top = std::int64_t{area.top} + area.height - placed.height;
  placed.left = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      bounds.left, area.left, std::max<std::int64_t>(max_left, area.left)));
  placed.top = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(bounds.top, area.top, std::max<std::int64_t>(max_top, area.top)));
  return placed;
}

}  // namespace tickwise
