/*
 * Tests the binary group format that TGroupRecList writes and that DecodeGroupFile and
 * ReadGroupFile read back. The format is a list-begin byte, one record of tagged strings and
 * integers per chart, and a list-end byte. Encoding is checked byte by byte, and round trips go
 * both through memory and through a file saved by SaveToFile. DecodeGroupFile returns the charts
 * it could keep with a list of problem lines. ReadGroupFile joins those lines into one message on
 * a sink and throws EInOutError when the file cannot be opened. The helpers at the top build
 * records and byte runs that the cases splice together.
 */
#include "core/shell/group_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/common/texts.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempDir;

// Builds a complete, valid chart record whose first name is derived from the caption, so "Acme"
// gives "/data/Acme.csv". Only the price item {0, 1} is requested, and each test changes single
// fields from there.
TGroupRecObj Chart(std::string caption, std::int32_t left, std::int32_t top) {
  TGroupRecObj chart;
  chart.Caption = caption;
  chart.FirstName = "/data/" + caption + ".csv";
  chart.Source = SourceType::Ascii;
  chart.Zoom = 1;
  chart.ChartInterval = Interval::Daily;
  chart.ChartType = 3;
  chart.Left = left;
  chart.Top = top;
  chart.Width = 800;
  chart.Height = 500;
  chart.Items = {{0, 1}};
  return chart;
}

// Encodes through TGroupRecList, so the result carries the list-begin and list-end bytes around
// the records.
Bytes Encode(const std::vector<TGroupRecObj>& charts) {
  TGroupRecList list;
  for (const auto& chart : charts) list.Add(chart);
  return list.Encode();
}

// Concatenates byte runs in the order given; the hostile cases use it to splice valid records
// together with damaged tails.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A chart record written by hand: three short strings, then the integers as given (each an int8
// value unless the caller spells other tags), then the list end when `close` is set.
Bytes HandRecord(std::initializer_list<std::int8_t> integers) {
  // Caption "T", first name "F" and an empty second name, each as tag 0x06 followed by a one-byte
  // length, the same layout the first test expects for strings.
  Bytes out = {0x06, 0x01, 'T', 0x06, 0x01, 'F', 0x06, 0x00};
  for (std::int8_t v : integers) {
    // Every integer goes out as tag 0x02 with a single byte, so values must fit int8; -1 is
    // written as 0xFF and is read back as negative.
    out.push_back(0x02);
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

TEST(GroupFile, WritesEveryFieldWithTheSmallestIntegerTag) {
  TGroupRecObj chart;
  chart.Caption = "A";
  chart.FirstName = "B";
  chart.Source = SourceType::Ascii;
  chart.Zoom = 1;
  chart.ChartInterval = Interval::Weekly;
  chart.ChartType = 3;
  chart.Left = -5;
  chart.Top = 120;
  chart.Width = 800;
  chart.Height = 70000;
  chart.Items = {{0, 1}, {20, 4}};
  // Each integer takes the smallest tag that holds it. -5 and 120 fit one byte under tag 0x02, 800
  // needs the two little-endian bytes 0x20 0x03 under tag 0x03, and 70000 needs four bytes under
  // tag 0x04. The item count comes before the kind and pane pairs.
  const Bytes expected = {
      0x01,                          // list begin
      0x06, 0x01, 'A',               // caption
      0x06, 0x01, 'B',               // first name
      0x06, 0x00,                    // second name
      0x02, 0x00,                    // source type
      0x02, 0x01,                    // zoom level
      0x02, 0x01,                    // interval
      0x02, 0x03,                    // chart type
      0x02, 0xFB,                    // left -5
      0x02, 0x78,                    // top 120
      0x03, 0x20, 0x03,              // width 800
      0x04, 0x70, 0x11, 0x01, 0x00,  // height 70000
      0x02, 0x02,                    // two items
      0x02, 0x00, 0x02, 0x01,        // price record, pane 1
      0x02, 0x14, 0x02, 0x04,        // kind 20, pane 4
      0x00,                          // list end
  };
  EXPECT_EQ(Encode({chart}), expected);
}

TEST(GroupFile, TitlesOver255BytesTakeA4ByteLength) {
  TGroupRecObj chart = Chart("x", 0, 0);
  chart.Caption = std::string(300, 'C');
  chart.FirstName = std::string(255, 'F');
  const Bytes bytes = Encode({chart});
  ASSERT_GT(bytes.size(), 6u);
  // A caption of 300 bytes overflows the one-byte length, so its string takes tag 0x0C with a
  // four-byte little-endian length: 0x2C 0x01 0x00 0x00 is 300.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0x01, 0x0C, 0x2C, 0x01, 0x00, 0x00}));
  // 255 bytes still fit the 1-byte length.
  EXPECT_EQ(bytes[6 + 300], 0x06);
  // The first name begins right after the six header bytes and the 300 caption bytes; 0xFF is its
  // one-byte length of 255.
  EXPECT_EQ(bytes[6 + 300 + 1], 0xFF);
  // Decoding the same bytes must give back an equal record, which shows that both length forms are
  // read.
  const auto read = DecodeGroupFile(bytes);
  EXPECT_TRUE(read.Problems.empty());
  ASSERT_EQ(read.Charts.Count(), 1u);
  EXPECT_EQ(read.Charts[0], chart);
}

TEST(GroupFile, ThreeChartsRoundTripThroughAFile) {
  // The three records cover a ratio chart with a second name, a server source, and coordinates
  // such as 70000 and -70000 that need the four-byte integer form.
  TGroupRecObj weekly = Chart("Acme", -5, 120);
  weekly.ChartInterval = Interval::Weekly;
  weekly.Zoom = 3;
  weekly.ChartType = 4;
  weekly.Items = {{0, 2}, {1, 2}, {20, 5}, {23, 6}};
  TGroupRecObj ratio = Chart("Acme / Best", 1200, 40000);
  ratio.SecondName = "/data/Best.csv";
  ratio.ChartInterval = Interval::Monthly;
  ratio.ChartType = 0;
  ratio.Items = {{0, 0}};
  TGroupRecObj server = Chart("IBM", 70000, -70000);
  server.Source = SourceType::Tc2005Server;
  server.FirstName = "IBM";
  server.Zoom = 2;
  server.Items = {{0, 1}, {30, 4}};

  TempDir dir;
  TGroupRecList list;
  for (const auto& chart : {weekly, ratio, server}) list.Add(chart);
  list.SaveToFile(dir.File("Three.grp"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Three.grp"});  // no temporary file left

  RecordingMessageSink messages;
  // ReadGroupFile reports damage through the sink, so an empty sink means all three records
  // decoded without a problem.
  const TGroupRecList read = ReadGroupFile(dir.File("Three.grp"), messages);
  EXPECT_TRUE(messages.messages.empty());
  ASSERT_EQ(read.Count(), 3u);
  EXPECT_EQ(read[0], weekly);
  EXPECT_EQ(read[1], ratio);
  EXPECT_EQ(read[2], server);
}

TEST(GroupFile, SavingReplacesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.File("G.grp");
  TGroupRecList list;
  // This first save writes a 400-byte caption, so its file is longer than the second save's;
  // comparing the whole file with the second encoding shows that no bytes of the first are left at
  // the end.
  list.Add(Chart(std::string(400, 'L'), 0, 0));
  list.SaveToFile(path);
  list.Clear();
  list.Add(Chart("S", 0, 0));
  list.SaveToFile(path);
  const std::string bytes = testing::ReadWholeFile(path);
  const Bytes expected = list.Encode();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
  // Saving into a folder that does not exist raises EInOutError rather than returning a status.
  EXPECT_THROW(list.SaveToFile(dir.File("no-such-folder/G.grp")), EInOutError);
}

TEST(GroupFile, AnyIntegerTagIsRead) {
  // Every integer of the record in the 4-byte form, the count in the 2-byte form.
  Bytes bytes = {0x01, 0x06, 0x01, 'T', 0x06, 0x01, 'F', 0x06, 0x00};
  // Appends tag 0x04 and the value's four bytes, lowest byte first.
  auto int32 = [&](std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    bytes.insert(bytes.end(),
                 {0x04, static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                  static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)});
  };
  // Source, zoom, interval, chart type, left, top, width and height in record order; source 3
  // reads as Csi and interval 1 as Weekly, as the checks below expect.
  for (std::int32_t v : {3, 2, 1, 2, -5, 7, 640, 480}) int32(v);
  // The item count 1 in the two-byte form: tag 0x03, then 0x01 0x00.
  bytes.insert(bytes.end(), {0x03, 0x01, 0x00});
  // The single item, kind 0 and pane 1, followed by the list end.
  int32(0);
  int32(1);
  bytes.push_back(0x00);
  const auto read = DecodeGroupFile(bytes);
  EXPECT_TRUE(read.Problems.empty());
  ASSERT_EQ(read.Charts.Count(), 1u);
  const TGroupRecObj& chart = read.Charts[0];
  EXPECT_EQ(chart.Source, SourceType::Csi);
  EXPECT_EQ(chart.Zoom, 2);
  EXPECT_EQ(chart.ChartInterval, Interval::Weekly);
  EXPECT_EQ(chart.ChartType, 2);
  EXPECT_EQ(chart.Left, -5);
  EXPECT_EQ(chart.Top, 7);
  EXPECT_EQ(chart.Width, 640);
  EXPECT_EQ(chart.Height, 480);
  EXPECT_EQ(chart.Items, (std::vector<IndicatorRequest>{{0, 1}}));
}

// Builds an expected problem line: "Chart N: " and the reason text with its first %1 replaced by a
// and its first %2 by b, so Line(1, kGroupBadSource, "9") names chart 1 and source 9.
std::string Line(int chart, std::string_view reason, const std::string& a = {},
                 const std::string& b = {}) {
  std::string text(reason);
  if (auto p = text.find("%1"); p != std::string::npos) text.replace(p, 2, a);
  if (auto p = text.find("%2"); p != std::string::npos) text.replace(p, 2, b);
  return "Chart " + std::to_string(chart) + ": " + text;
}

TEST(GroupFile, HostileFilesKeepWhatIsSoundAndNameTheRest) {
  // Bytes that do not start a list give only kGroupNotAGroupFile. A record that cannot be parsed,
  // or has a negative count, gives kGroupUnreadable for that chart and keeps earlier charts. A bad
  // source drops just that chart, while a later sound chart is still read. An item count of
  // 1000000 (0x40 0x42 0x0F 0x00 little-endian) gives kGroupTooManyItems and no chart. Bad zoom,
  // interval, chart type, size, kind or pane keep the chart and add one line each.
  const Bytes good = Encode({Chart("Good", 10, 10)});
  const Bytes good_record(good.begin() + 1, good.end() - 1);  // without list begin and end
  // source, zoom, interval, type, left, top, width, height, count, items...
  struct Case {
    const char* what;
    Bytes bytes;
    // How many charts the decode keeps; a chart whose bad values were only repaired still counts.
    std::size_t charts;
    // Expected problem lines in the order the decoder finds them. Zoom comes before interval, then
    // chart type, then items by position counted from 0. So Line(1, kGroupBadKind, "1", "31")
    // names the second item, whose kind is 31.
    std::vector<std::string> problems;
  } cases[] = {
      {"empty file", {}, 0, {std::string(texts::kGroupNotAGroupFile)}},
      {"not a list", Text("hello"), 0, {std::string(texts::kGroupNotAGroupFile)}},
      {"list begin alone", {0x01}, 0, {Line(1, texts::kGroupUnreadable)}},
      {"an empty group", {0x01, 0x00}, 0, {}},
      {"cut inside the second chart",
       Cat({{0x01}, good_record, Bytes(good_record.begin(), good_record.begin() + 20)}),
       1,
       {Line(2, texts::kGroupUnreadable)}},
      {"a string longer than the file",
       Cat({{0x01}, good_record, {0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'x'}}),
       1,
       {Line(2, texts::kGroupUnreadable)}},
      {"a float where an integer belongs",
       Cat({{0x01}, {0x06, 0x00, 0x06, 0x00, 0x06, 0x00, 0x05}, Bytes(10, 0), {0x00}}),
       0,
       {Line(1, texts::kGroupUnreadable)}},
      {"an indicator count larger than the file holds",
       Cat({{0x01},
            HandRecord({0, 1, 0, 3, 0, 0, 100, 100}),
            {0x04, 0x40, 0x42, 0x0F, 0x00},
            {0x02, 0x00, 0x02, 0x01, 0x00}}),
       0,
       {Line(1, texts::kGroupTooManyItems, "1000000")}},
      {"a negative indicator count",
       Cat({{0x01}, HandRecord({0, 1, 0, 3, 0, 0, 100, 100, -1}), {0x00}}),
       0,
       {Line(1, texts::kGroupUnreadable)}},
      {"an unknown source type leaves only that chart out",
       Cat({{0x01}, HandRecord({9, 1, 0, 3, 0, 0, 100, 100, 1, 0, 1}), good_record, {0x00}}),
       1,
       {Line(1, texts::kGroupBadSource, "9")}},
      {"interval, chart type and zoom replaced",
       Cat({{0x01}, HandRecord({0, 0, 5, 9, 0, 0, 100, 100, 1, 0, 1}), {0x00}}),
       1,
       {Line(1, texts::kGroupBadZoom, "0"), Line(1, texts::kGroupBadInterval, "5"),
        Line(1, texts::kGroupBadChartType, "9")}},
      {"no size",
       Cat({{0x01}, HandRecord({0, 1, 0, 3, 0, 0, 0, -20, 1, 0, 1}), {0x00}}),
       1,
       {Line(1, texts::kGroupBadSize, "0 x -20")}},
      {"kinds and panes outside their ranges",
       Cat({{0x01},
            HandRecord({0, 1, 0, 3, 0, 0, 100, 100, 5, 0, 2, 31, 4, -1, 4, 20, 9, 21, 5}),
            {0x00}}),
       1,
       {Line(1, texts::kGroupBadKind, "1", "31"), Line(1, texts::kGroupBadKind, "2", "-1"),
        Line(1, texts::kGroupBadPane, "3", "9")}},
      {"a first item that is not the price record",
       Cat({{0x01}, HandRecord({0, 1, 0, 3, 0, 0, 100, 100, 2, 20, 4, 21, 5}), {0x00}}),
       1,
       {Line(1, texts::kGroupBadPriceItem)}},
      {"bytes after the list end are ignored", Cat({good, Text("trailing")}), 1, {}},
  };
  // Each case is decoded on its own; both the chart count and the exact, ordered problem list must
  // match.
  for (const auto& c : cases) {
    const auto read = DecodeGroupFile(c.bytes);
    EXPECT_EQ(read.Charts.Count(), c.charts) << c.what;
    EXPECT_EQ(read.Problems, c.problems) << c.what;
  }
}

TEST(GroupFile, RepairedValuesAreTheDefaults) {
  // Zoom 0, interval 5 and chart type 9 are out of range. The four items are (20, 4), (31, 4),
  // (21, 9) and (22, 5): the first is not the price record, and kind 31 and pane 9 are out of
  // range.
  const Bytes bytes = Cat(
      {{0x01}, HandRecord({0, 0, 5, 9, 0, 0, 100, 100, 4, 20, 4, 31, 4, 21, 9, 22, 5}), {0x00}});
  const auto read = DecodeGroupFile(bytes);
  ASSERT_EQ(read.Charts.Count(), 1u);
  const TGroupRecObj& chart = read.Charts[0];
  // Each bad value falls back to its default: zoom 1, Daily and chart type 0.
  EXPECT_EQ(chart.Zoom, 1);
  EXPECT_EQ(chart.ChartInterval, Interval::Daily);
  EXPECT_EQ(chart.ChartType, 0);
  // The bad first item becomes the price request; the other bad items are left out.
  EXPECT_EQ(chart.Items, (std::vector<IndicatorRequest>{{0, 1}, {22, 5}}));
}

TEST(GroupFile, ReadingShowsOneMessageNamingTheFileAndEachPart) {
  TempDir dir;
  // Chart 1 is sound and chart 2 has source 7. The lone trailing 0x06 starts a chart 3 that ends
  // before its caption length, so only the first chart is kept.
  const Bytes bytes = Cat({{0x01},
                           HandRecord({0, 1, 0, 3, 0, 0, 100, 100, 1, 0, 1}),
                           HandRecord({7, 1, 0, 3, 0, 0, 100, 100, 1, 0, 1}),
                           {0x06}});
  const std::string path = dir.Write("Bad.grp", std::string(bytes.begin(), bytes.end()));
  RecordingMessageSink messages;
  const TGroupRecList read = ReadGroupFile(path, messages);
  EXPECT_EQ(read.Count(), 1u);
  ASSERT_EQ(messages.messages.size(), 1u);
  // The single message starts with kGroupFileDamaged and the path, followed by one problem line
  // per chart, joined with CR LF and with no trailing break.
  EXPECT_EQ(messages.messages[0], std::string(texts::kGroupFileDamaged) + path + "\r\n" +
                                      Line(2, texts::kGroupBadSource, "7") + "\r\n" +
                                      Line(3, texts::kGroupUnreadable));
  // A missing file is not reported through the sink but thrown as EInOutError.
  EXPECT_THROW(ReadGroupFile(dir.File("none.grp"), messages), EInOutError);
}

}  // namespace
}  // namespace tickwise
