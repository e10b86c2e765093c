// Walking the list of chart sources one chart at a time (the previous and next buttons, Space and
// Shift+Space), the group files of a folder, and the rules of the interval commands. Pure
// functions over the list and its position; the main window keeps both.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/price_rec.h"

namespace tickwise {

enum class WalkDirection { Previous = 1, Next = 2 };

// What the previous or next button opens.
struct NextFileStep {
  int position = 0;         // the new ChartListPos
  bool load_group = false;  // the entry is a group file: load the group instead of one chart
};

// The step from `position` in a list of `count` entries: next after the last entry (or beyond it)
// wraps to the first, previous before the first (or from a position below 1) wraps to the last; a
// position left beyond a list that has shrunk steps back to the last entry. Nullopt for an empty
// list.
std::optional<int> NextListPosition(std::size_t count, int position, WalkDirection direction);
std::optional<NextFileStep> PlanNextFile(const std::vector<std::string>& chart_list, int position,
                                         WalkDirection direction);

// True when the entry's extension is ".grp" in any case of letters.
bool IsGroupFileName(std::string_view name);

// "&Load a Group of Charts  ...": the full paths of the "*.grp" files of the chosen file's folder
// (byte order), the position of the chosen file among them, and the group folder to remember
// (with a trailing "/"). The chosen file is in the list even when the folder cannot be listed.
struct GroupFolderWalk {
  std::vector<std::string> chart_list;
  int position = 0;
  std::string group_dir;
};
GroupFolderWalk WalkGroupFolder(const std::string& chosen_file);

// "Daily", "Weekly", "Monthly" on the selected chart: the refusal, or what to open. A
// relative-strength chart opens both its names; another chart opens the entry of ChartList that
// equals its first name, and nothing when the name is not in the list.
struct IntervalChange {
  std::string_view refusal;  // the message to show instead, or empty
  bool open = false;
  std::string first_name;
  std::string second_name;
  std::optional<int> position;  // the new ChartListPos when the chart was found in the list
};
struct SelectedChartNames {
  std::string first_name;
  std::string second_name;
};
IntervalChange PlanIntervalChange(const std::optional<SelectedChartNames>& selected,
                                  const std::vector<std::string>& chart_list, int position);

}  // namespace tickwise
