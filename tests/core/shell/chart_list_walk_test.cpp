/*
 * Tests the helpers that plan movement through a list of chart files. NextListPosition steps
 * forward or back and wraps around the ends. PlanNextFile adds whether the target is a group file.
 * WalkGroupFolder builds a list from the group files next to a chosen one. PlanIntervalChange
 * decides whether a change of interval may reopen the selected chart, and where that chart sits in
 * the list.
 */
#include "core/shell/chart_list_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/texts.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

TEST(ChartListWalk, NextAndPreviousWrapAround) {
  struct Case {
    std::size_t count;
    int position;
    WalkDirection direction;
    int expected;
  } cases[] = {
      {3, 0, WalkDirection::Next, 1},     {3, 1, WalkDirection::Next, 2},
      {3, 2, WalkDirection::Next, 0},  // next on the last wraps to the first
      {3, 7, WalkDirection::Next, 0},  // beyond the last
      {3, -1, WalkDirection::Next, 0},    {3, 0, WalkDirection::Previous, 2},  // wraps to the last
      {3, 2, WalkDirection::Previous, 1}, {3, -4, WalkDirection::Previous, 2},
      {3, 9, WalkDirection::Previous, 2},  // a list that has shrunk under the position
      {1, 0, WalkDirection::Next, 0},     {1, 0, WalkDirection::Previous, 0},
  };
  // A position outside the list is not an error: Next from 7 or -1 gives the first entry, and
  // Previous from -4 or 9 gives the last.
  for (const auto& c : cases)
    EXPECT_EQ(NextListPosition(c.count, c.position, c.direction), c.expected)
        << c.count << " " << c.position << " " << static_cast<int>(c.direction);
  // An empty list gives no position at all.
  EXPECT_FALSE(NextListPosition(0, 0, WalkDirection::Next));
  EXPECT_FALSE(PlanNextFile({}, 0, WalkDirection::Previous));
}

TEST(ChartListWalk, GroupFilesAreLoadedAsGroups) {
  const std::vector<std::string> list = {"/d/a.csv", "/d/b.GRP", "/d.grp/c.txt", "/d/e.grp"};
  const auto step = PlanNextFile(list, 0, WalkDirection::Next);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->position, 1);
  // Only the file name's own extension decides, in any letter case. b.GRP counts, while c.txt
  // inside a folder named d.grp does not.
  EXPECT_TRUE(step->load_group);
  EXPECT_FALSE(PlanNextFile(list, 1, WalkDirection::Next)->load_group);
  // Previous from position 0 wraps to e.grp, the last entry.
  EXPECT_TRUE(PlanNextFile(list, 0, WalkDirection::Previous)->load_group);
  EXPECT_FALSE(IsGroupFileName("grp"));
  EXPECT_FALSE(IsGroupFileName("a.grp.bak"));
}

TEST(ChartListWalk, LoadingAGroupWalksTheGroupFilesOfItsFolder) {
  testing::TempDir dir;
  for (const char* name : {"b.grp", "A.GRP", "c.txt", "d.grp"}) dir.Write(name, "x");
  const GroupFolderWalk walk = WalkGroupFolder(dir.File("b.grp"));
  // The list holds only .grp files, sorted without regard to case. So A.GRP comes before b.grp,
  // and the chosen b.grp sits at position 1.
  EXPECT_EQ(walk.chart_list,
            (std::vector<std::string>{dir.File("A.GRP"), dir.File("b.grp"), dir.File("d.grp")}));
  EXPECT_EQ(walk.position, 1);
  EXPECT_EQ(walk.group_dir, dir.path() + "/");
  // A chosen file the folder listing does not show is still the one loaded.
  const GroupFolderWalk gone = WalkGroupFolder(dir.File("gone/x.grp"));
  EXPECT_EQ(gone.chart_list, std::vector<std::string>{dir.File("gone/x.grp")});
  EXPECT_EQ(gone.position, 0);
}

TEST(ChartListWalk, IntervalChangeRefusalsAndTargets) {
  const std::vector<std::string> list = {"/d/a.csv", "/d/b.csv", "/d/g.grp"};
  // Without a selection, the change is refused.
  auto none = PlanIntervalChange(std::nullopt, list, 0);
  EXPECT_EQ(none.refusal, texts::kSelectChartFirst);
  EXPECT_FALSE(none.open);

  const SelectedChartNames b{"/d/b.csv", ""};
  // While the list position is on a group file, the change is refused even with a selection.
  auto walking_groups = PlanIntervalChange(b, list, 2);
  EXPECT_EQ(walking_groups.refusal, texts::kIntervalWithGroupOpen);
  EXPECT_FALSE(walking_groups.open);

  auto in_list = PlanIntervalChange(b, list, 0);
  EXPECT_TRUE(in_list.refusal.empty());
  EXPECT_TRUE(in_list.open);
  EXPECT_EQ(in_list.first_name, "/d/b.csv");
  EXPECT_EQ(in_list.position, 1);

  // A file outside the list with no second name is neither refused nor opened.
  auto not_in_list = PlanIntervalChange(SelectedChartNames{"/x/z.csv", ""}, list, 0);
  EXPECT_TRUE(not_in_list.refusal.empty());
  EXPECT_FALSE(not_in_list.open);

  // With a second name, the selection opens even though it is not in the list, and no list
  // position is given.
  auto ratio = PlanIntervalChange(SelectedChartNames{"/x/z.csv", "/x/y.csv"}, list, 1);
  EXPECT_TRUE(ratio.open);
  EXPECT_EQ(ratio.second_name, "/x/y.csv");
  EXPECT_FALSE(ratio.position);
}

}  // namespace
}  // namespace tickwise
