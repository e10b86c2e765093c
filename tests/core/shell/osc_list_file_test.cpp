/*
 * Tests for saving a chart's indicator list to Osc_List.osl and reading it back.
 * PutIndicatorsOnNextCharts writes one kind byte and one pane byte per drawing-list record,
 * replaces the caller's request vector with those records, and returns false with a message if the
 * write fails. AppendSavedIndicators adds the saved requests after any already in a vector, or
 * reports that no list was saved. Each test works in its own temporary folder and collects
 * messages in a recording sink.
 */
#include "core/shell/osc_list_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/chartwin/indicator_request.h"
#include "core/common/texts.h"
#include "core/indicators/indicator_factory.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

// Builds a drawing list from (kind, pane) pairs. Kind 0 becomes a plain TOscObj and any other kind
// comes from the indicator factory; Kind is then set on the record explicitly.
TPlotRecList PlotList(const std::vector<IndicatorRequest>& records) {
  TPlotRecList list;
  for (const auto& r : records) {
    auto record = r.kind == 0 ? std::make_unique<TOscObj>()
                              : CreateIndicator(static_cast<IndicatorKind>(r.kind));
    record->Kind = r.kind;
    record->SetPane(r.pane);
    list.Add(std::move(record));
  }
  return list;
}

TEST(IndicatorListFile, APriceOnlyChartWritesTwoBytes) {
  TempDir home;
  // The stale entries show that the request vector is replaced, not appended to.
  std::vector<IndicatorRequest> next = {{0, 2}, {20, 5}};
  RecordingMessageSink messages;
  EXPECT_TRUE(PutIndicatorsOnNextCharts(PlotList({{0, 0}}), home.path(), next, messages));
  EXPECT_EQ(next, (std::vector<IndicatorRequest>{{0, 0}}));
  // The single record of kind 0, pane 0 gives two zero bytes. The length 2 is passed because a
  // literal made only of nul bytes would otherwise read as empty.
  EXPECT_EQ(ReadWholeFile(home.File("Osc_List.osl")), std::string("\0\0", 2));
  EXPECT_EQ(home.Names(), std::vector<std::string>{"Osc_List.osl"});
  EXPECT_TRUE(messages.messages.empty());
}

TEST(IndicatorListFile, TheRequestsFollowTheDrawingListAndReadBack) {
  TempDir home;
  home.Write("Osc_List.osl", std::string(40, 'x'));  // an older, longer list is replaced whole
  std::vector<IndicatorRequest> next;
  RecordingMessageSink messages;
  const std::vector<IndicatorRequest> chart = {{0, 2}, {1, 2}, {20, 5}, {23, 6}};
  ASSERT_TRUE(PutIndicatorsOnNextCharts(PlotList(chart), home.path(), next, messages));
  EXPECT_EQ(next, chart);
  // Octal \24 is 20 and \27 is 23, so the bytes are the kind and pane pairs in list order: 0,2 1,2
  // 20,5 23,6.
  EXPECT_EQ(ReadWholeFile(home.File("Osc_List.osl")), std::string("\0\2\1\2\24\5\27\6", 8));
  EXPECT_EQ(ReadIndicatorRequests(home.File("Osc_List.osl")), chart);

  std::vector<IndicatorRequest> loaded = {{0, 1}};
  AppendSavedIndicators(home.path(), loaded, messages);
  // The four saved requests follow the one already present, which gives 5.
  EXPECT_EQ(loaded.size(), 5u);
  EXPECT_TRUE(messages.messages.empty());
}

TEST(IndicatorListFile, AFileOfAnotherCaseIsTheSameFile) {
  TempDir home;
  home.Write("OSC_LIST.OSL", std::string("\0\1", 2));
  std::vector<IndicatorRequest> loaded;
  RecordingMessageSink messages;
  AppendSavedIndicators(home.path(), loaded, messages);
  EXPECT_EQ(loaded, (std::vector<IndicatorRequest>{{0, 1}}));
  std::vector<IndicatorRequest> next;
  ASSERT_TRUE(PutIndicatorsOnNextCharts(PlotList({{0, 1}, {13, 4}}), home.path(), next, messages));
  // The write reuses the upper-case file instead of creating a second file with the expected
  // spelling.
  EXPECT_EQ(home.Names(), std::vector<std::string>{"OSC_LIST.OSL"});
}

TEST(IndicatorListFile, WithoutASavedListTheUserIsTold) {
  TempDir home;
  std::vector<IndicatorRequest> loaded;
  RecordingMessageSink messages;
  AppendSavedIndicators(home.path(), loaded, messages);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(messages.messages, std::vector<std::string>{std::string(texts::kNoOscListSaved)});
}

TEST(IndicatorListFile, AFailedWriteIsReportedAndTheListStillCarriesOver) {
  TempDir home;
  std::vector<IndicatorRequest> next;
  RecordingMessageSink messages;
  EXPECT_FALSE(
      PutIndicatorsOnNextCharts(PlotList({{0, 1}, {13, 4}}), home.File("missing"), next, messages));
  EXPECT_EQ(next, (std::vector<IndicatorRequest>{{0, 1}, {13, 4}}));
  ASSERT_EQ(messages.messages.size(), 1u);
  // rfind at position 0 tests for a prefix, which allows the message to carry details after the
  // fixed text.
  EXPECT_EQ(messages.messages[0].rfind(texts::kIndicatorListNotSaved, 0), 0u);
}

}  // namespace
}  // namespace tickwise
