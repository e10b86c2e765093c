// The image names of the four export filters, the descriptions of a dialog filter text and the
// chart look kept between runs.
#include "core/shell/export_choices.h"

#include <gtest/gtest.h>

#include "core/common/texts.h"

namespace tickwise {
namespace {

// Filters 1 to 4 give gif, bmp, png and svg. A matching extension in any case is kept, another one
// is replaced, a missing one is added, and any other filter number counts as GIF.
TEST(ExportChoicesTest, EachFilterGivesItsExtensionAndKeepsAFittingOne) {
  const struct {
    const char* chosen;
    int filter;
    const char* final_name;
  } cases[] = {
      {"/i/chart.BMP", 1, "/i/chart.gif"},
      {"/i/chart.GIF", 1, "/i/chart.GIF"},
      {"/i/chart", 2, "/i/chart.bmp"},
      {"/i/chart.gif", 3, "/i/chart.png"},
      {"/i/chart.PNG", 3, "/i/chart.PNG"},
      {"/i/chart.png", 4, "/i/chart.svg"},
      {"/i/a.b/chart", 4, "/i/a.b/chart.svg"},
      {"/i/chart.bmp", 0, "/i/chart.gif"},  // an unknown filter counts as GIF
      {"/i/chart.bmp", 9, "/i/chart.gif"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FinalExportImageName(c.chosen, c.filter), c.final_name) << c.chosen << c.filter;
}

TEST(ExportChoicesTest, FilterTextsGiveTheirDescriptions) {
  EXPECT_EQ(FilterDescriptions(texts::kImageExportFilter),
            (std::vector<std::string>{"Gif87a Image (*.gif)", "Bitmap Image (*.bmp)",
                                      "PNG Image (*.png)", "SVG Image (*.svg)"}));
  EXPECT_EQ(FilterDescriptions(texts::kGroupFilter), std::vector<std::string>{"Group (*.grp)"});
  // An empty filter text still gives one empty description.
  EXPECT_EQ(FilterDescriptions(""), std::vector<std::string>{""});
}

TEST(ExportChoicesTest, TheLookIsKeptAndAnythingUnknownIsClassic) {
  MemorySettingsStore store;
  // An empty store reads as Classic.
  EXPECT_EQ(ReadChartLook(store), ChartLook::Classic);
  WriteChartLook(store, ChartLook::Modern);
  // Stored in lower case under Options/ChartLook.
  EXPECT_EQ(store.values.at("Options/ChartLook"), "modern");
  EXPECT_EQ(ReadChartLook(store), ChartLook::Modern);
  // Reading is case-sensitive, so "Modern" and any other stored value read as Classic.
  for (const char* odd : {"Modern", "", "3", "fancy"}) {
    store.values["Options/ChartLook"] = odd;
    EXPECT_EQ(ReadChartLook(store), ChartLook::Classic) << odd;
  }
}

}  // namespace
}  // namespace tickwise
