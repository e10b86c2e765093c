/*
 * Pure planning for stepping through the chart list, for building a folder's list of group files,
 * and for deciding interval commands. A list size, a position and a direction become the next
 * wrapped position, and PlanNextFile then tags that entry as a group file or a single chart. A
 * folder's group files become a fresh list together with the position of the chosen file. An
 * interval command becomes either a refusal or the names to open. Nothing here changes the
 * caller's list or position; the main window applies the returned values.
 */
#include "core/shell/chart_list_walk.h"

#include <algorithm>
#include <filesystem>

#include "core/common/case_insensitive_path.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {

constexpr std::string_view kGroupExtension = ".grp";

// The dot must lie in the last path component: for "a.b/c" the dot comes before the slash, so
// there is no extension, while "x/y.GRP" gives ".GRP".
std::string_view ExtensionOf(std::string_view name) {
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot);
}

}  // namespace

std::optional<int> NextListPosition(std::size_t count, int position, WalkDirection direction) {
  if (count == 0) return std::nullopt;
  // The count is capped so that the last index fits in an int; with 5 entries, last is 4.
  const int last = static_cast<int>(std::min<std::size_t>(count, INT32_MAX) - 1);
  if (direction == WalkDirection::Previous) {
    // With 5 entries: previous from position 3 gives 2, from 0 or -1 it wraps to 4, and from a
    // stale position 9 it gives 4.
    if (position < 1) return last;
    return std::min(position - 1, last);
  }
  // With 5 entries: next from 4 or 9 wraps to 0, from 2 it gives 3, and from -3 the max gives 0.
  if (position >= last) return 0;
  return std::max(position + 1, 0);
}

std::optional<NextFileStep> PlanNextFile(const std::vector<std::string>& chart_list, int position,
                                         WalkDirection direction) {
  const auto next = NextListPosition(chart_list.size(), position, direction);
  if (!next) return std::nullopt;
  return NextFileStep{*next, IsGroupFileName(chart_list[static_cast<std::size_t>(*next)])};
}

bool IsGroupFileName(std::string_view name) {
  return EqualsIgnoreCase(ExtensionOf(name), kGroupExtension);
}

GroupFolderWalk WalkGroupFolder(const std::string& chosen_file) {
  GroupFolderWalk walk;
  const std::filesystem::path chosen(chosen_file);
  // A bare file name has no parent, so the current folder "." is listed instead.
  const std::filesystem::path parent = chosen.has_parent_path() ? chosen.parent_path() : ".";
  const std::string folder = parent.string();
  for (const std::string& name : ListMatching(folder, "*.grp"))
    walk.chart_list.push_back((std::filesystem::path(folder) / name).string());
  // The chosen file is looked up in the same folder-plus-name form that the listed entries were
  // built with.
  const auto found = std::find(walk.chart_list.begin(), walk.chart_list.end(),
                               (std::filesystem::path(folder) / chosen.filename()).string());
  // If the folder could not be listed, or its listing lacks the file, the chosen path is appended
  // as given and becomes the position.
  if (found == walk.chart_list.end()) {
    walk.chart_list.push_back(chosen_file);
    walk.position = static_cast<int>(walk.chart_list.size()) - 1;
  } else {
    walk.position = static_cast<int>(found - walk.chart_list.begin());
  }
  // The trailing slash is added even when the folder is ".".
  walk.group_dir = folder + "/";
  return walk;
}

IntervalChange PlanIntervalChange(const std::optional<SelectedChartNames>& selected,
                                  const std::vector<std::string>& chart_list, int position) {
  IntervalChange change;
  if (!selected) {
    change.refusal = texts::kSelectChartFirst;
    return change;
  }
  // A group open at the current position refuses the command; a position outside the list skips
  // this check.
  if (position >= 0 && static_cast<std::size_t>(position) < chart_list.size() &&
      IsGroupFileName(chart_list[static_cast<std::size_t>(position)])) {
    change.refusal = texts::kIntervalWithGroupOpen;
    return change;
  }
  // When both names are set, both are opened, and the position stays unset.
  if (!selected->first_name.empty() && !selected->second_name.empty()) {
    change.open = true;
    change.first_name = selected->first_name;
    change.second_name = selected->second_name;
    return change;
  }
  const auto found = std::find(chart_list.begin(), chart_list.end(), selected->first_name);
  // Not in the list: there is no refusal and open stays false, so the command does nothing.
  if (found == chart_list.end()) return change;
  change.open = true;
  change.first_name = *found;
  change.position = static_cast<int>(found - chart_list.begin());
  return change;
}

}  // namespace tickwise
