/*
 * Tests the naming rules for saved images and group files. FinalImageName makes the extension
 * match the chosen filter, and ImageFormatOf maps a name back to a format. The group and proposed
 * names add their fixed extensions.
 */
#include "core/shell/image_names.h"

#include <gtest/gtest.h>

namespace tickwise {
namespace {

TEST(ImageNames, TheExtensionFollowsTheFilter) {
  struct Case {
    const char* chosen;
    ImageFilter filter;
    const char* final_name;
    ImageFormat format;
  } cases[] = {
      {"/img/chart.BMP", ImageFilter::Gif, "/img/chart.gif", ImageFormat::Gif},
      {"/img/chart.bmp", ImageFilter::Bmp, "/img/chart.bmp", ImageFormat::Bmp},
      {"/img/chart.GIF", ImageFilter::Gif, "/img/chart.GIF", ImageFormat::Gif},
      {"/img/chart.gif", ImageFilter::Bmp, "/img/chart.bmp", ImageFormat::Bmp},
      {"/img/chart", ImageFilter::Gif, "/img/chart.gif", ImageFormat::Gif},
      {"/img/chart.png", ImageFilter::Bmp, "/img/chart.bmp", ImageFormat::Bmp},
      {"/img.v2/chart", ImageFilter::Bmp, "/img.v2/chart.bmp", ImageFormat::Bmp},
      {"/img/a.b.c", ImageFilter::Gif, "/img/a.b.gif", ImageFormat::Gif},
  };
  // Only the text after the last dot of the file name counts as the extension. A matching
  // extension is kept in its own case and any other is replaced; a dot in a folder name is
  // ignored.
  for (const auto& c : cases) {
    const std::string name = FinalImageName(c.chosen, c.filter);
    EXPECT_EQ(name, c.final_name) << c.chosen;
    EXPECT_EQ(ImageFormatOf(name), c.format) << c.chosen;
  }
  EXPECT_EQ(ImageFormatOf("/x/chart.png"), ImageFormat::Other);
}

TEST(ImageNames, GroupNamesEndInGrp) {
  EXPECT_EQ(FinalGroupName("/g/Mine"), "/g/Mine.grp");
  EXPECT_EQ(FinalGroupName("/g/Mine.txt"), "/g/Mine.grp");
  EXPECT_EQ(FinalGroupName("/g/Mine.GRP"), "/g/Mine.GRP");
}

TEST(ImageNames, ProposedNames) {
  EXPECT_EQ(ProposedImageName("Acme Corp"), "Acme Corp.gif");
  EXPECT_EQ(ProposedGroupName("Acme Corp"), "Acme Corp.grp");
  // A slash in the title becomes a dash, so the proposed name stays a single file name.
  EXPECT_EQ(ProposedImageName("ACME/BEST"), "ACME-BEST.gif");
}

}  // namespace
}  // namespace tickwise
