// The tagged value stream and the settings list written with it: exact bytes and hostile input.
#include "core/common/value_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common/message_sink.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/plot_rec_list.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes one integer with a fresh writer, so each case compares exactly the bytes of that value
// with no list markers around it.
Bytes IntegerBytes(std::int32_t v) {
  ValueWriter w;
  w.WriteInteger(v);
  return w.Bytes();
}

// The cases fix the tag by range. Values that fit a signed byte (-128 to 127) take tag 0x02 with
// one byte. Values that fit 16 bits take 0x03 with two bytes, low byte first. All others take 0x04
// with four bytes. For example, 128 is past 127 and becomes 0x03 0x80 0x00, while -32768, the
// lowest 16-bit value, still takes 0x03.
TEST(ValueStream, IntegersTakeTheSmallestTag) {
  struct Case {
    std::int32_t value;
    Bytes bytes;
  };
  const Case cases[] = {
      {100, {0x02, 0x64}},
      {-5, {0x02, 0xFB}},
      {127, {0x02, 0x7F}},
      {-128, {0x02, 0x80}},
      {128, {0x03, 0x80, 0x00}},
      {200, {0x03, 0xC8, 0x00}},
      {-32768, {0x03, 0x00, 0x80}},
      {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
      {0xFF0000, {0x04, 0x00, 0x00, 0xFF, 0x00}},
      {-100000, {0x04, 0x60, 0x79, 0xFE, 0xFF}},
  };
  // Each case writes, reads back and checks AtEnd, so a tag whose payload length is wrong shows up
  // as leftover or missing bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerBytes(c.value), c.bytes) << c.value;
    ValueReader r(c.bytes);
    EXPECT_EQ(r.ReadInteger(), c.value);
    EXPECT_TRUE(r.AtEnd());
  }
}

// The reader does not insist on the smallest tag: 5 stored in four bytes and -5 stored in two
// bytes both read back in sequence.
TEST(ValueStream, ReaderAcceptsAnyIntegerTagForAnyValue) {
  ValueReader r(Bytes{0x04, 0x05, 0x00, 0x00, 0x00, 0x03, 0xFB, 0xFF});
  EXPECT_EQ(r.ReadInteger(), 5);
  EXPECT_EQ(r.ReadInteger(), -5);
}

// Every float takes tag 0x05 and ten payload bytes whatever its value, so even zero costs eleven
// bytes.
TEST(ValueStream, FloatsAreTenByteExtended) {
  ValueWriter w;
  w.WriteFloat(13.0L);
  w.WriteFloat(0.0L);
  w.WriteFloat(-0.5L);
  const Bytes want = {0x05, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x02, 0x40,  // 13 = 1.625 x 2^3
                      0x05, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,     //
                      0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0xBF};
  EXPECT_EQ(w.Bytes(), want);
  ValueReader r(want);
  EXPECT_EQ(r.ReadFloat(), 13.0L);
  EXPECT_EQ(r.ReadFloat(), 0.0L);
  EXPECT_EQ(r.ReadFloat(), -0.5L);
}

// ReadFloat also takes the integer tags and converts the integer, so 0x02 0x0D reads as 13 and
// 0x03 0xC8 0x00 as 200.
TEST(ValueStream, FloatWrittenAsIntegerReadsAsThatInteger) {
  ValueReader r(Bytes{0x02, 0x0D, 0x03, 0xC8, 0x00});
  EXPECT_EQ(r.ReadFloat(), 13.0L);
  EXPECT_EQ(r.ReadFloat(), 200.0L);
}

// A list is framed by 0x01 and a 0x00 end marker, and each boolean is a lone tag byte with no
// payload: 0x09 for true, 0x08 for false.
TEST(ValueStream, BooleansAndLists) {
  ValueWriter w;
  w.WriteListBegin();
  w.WriteBoolean(true);
  w.WriteBoolean(false);
  w.WriteListEnd();
  EXPECT_EQ(w.Bytes(), (Bytes{0x01, 0x09, 0x08, 0x00}));
  // The third read still succeeds on 0x08, which shows that reading 0x02 as false consumed only
  // that tag byte and none of the integer payload it would normally carry.
  ValueReader r(Bytes{0x09, 0x02, 0x08});
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_FALSE(r.ReadBoolean());  // any tag but 0x09 is false
  EXPECT_FALSE(r.ReadBoolean());
}

// Up to 255 bytes a string takes 0x06 with a one-byte length; from 256 it takes 0x0C with a
// four-byte length, low byte first. The empty string fills offsets 0 and 1 and the 255-byte one
// fills 2 to 258, so the long tag lands at 259 and 256 is stored as 00 01 00 00 at 260 to 263.
TEST(ValueStream, StringsShortUpTo255BytesLongBeyond) {
  ValueWriter w;
  w.WriteString("");
  w.WriteString(std::string(255, 'a'));
  w.WriteString(std::string(256, 'b'));
  const Bytes& b = w.Bytes();
  // Asserted rather than expected, so the indexed reads below never run on a shorter buffer.
  ASSERT_EQ(b.size(), 2u + 2 + 255 + 5 + 256);
  EXPECT_EQ(b[0], 0x06);
  EXPECT_EQ(b[1], 0x00);
  EXPECT_EQ(b[2], 0x06);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[259], 0x0C);
  EXPECT_EQ((Bytes{b[260], b[261], b[262], b[263]}), (Bytes{0x00, 0x01, 0x00, 0x00}));
  ValueReader r(b);
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_EQ(r.ReadString(), std::string(255, 'a'));
  EXPECT_EQ(r.ReadString(), std::string(256, 'b'));
  EXPECT_TRUE(r.AtEnd());
}

// Each stream is cut off or malformed, and every read on it must throw EStreamReadError instead of
// returning data read past the end. The long-string case claims far more bytes than follow it.
TEST(ValueStream, HostileInputIsAReadErrorNeverAnOverrun) {
  const Bytes cases[] = {
      {},                                   // nothing at all
      {0x03, 0x01},                         // integer cut short
      {0x05, 0, 0, 0},                      // float cut short
      {0x06, 0x05, 'a', 'b'},               // short string longer than the stream
      {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},  // long string claiming 4 GB
      {0x07},                               // unknown tag
  };
  // Two fresh readers per case, so whatever a failed ReadString consumed cannot change what the
  // ReadFloat check sees.
  for (const Bytes& bytes : cases) {
    ValueReader a(bytes);
    EXPECT_THROW(a.ReadString(), EStreamReadError);
    ValueReader b(bytes);
    if (!bytes.empty() && bytes[0] == 0x06) continue;
    EXPECT_THROW(b.ReadFloat(), EStreamReadError);
  }
  // ReadInteger refuses the boolean tag 0x09, while ReadBoolean accepts any tag but still needs
  // one byte to exist.
  ValueReader r(Bytes{0x09});
  EXPECT_THROW(r.ReadInteger(), EStreamReadError);
  ValueReader e(Bytes{});
  EXPECT_THROW(e.ReadBoolean(), EStreamReadError);
}

// The bytes of one factory record of kind 1, field by field.
Bytes FactoryKind1Bytes() {
  // The fields appear in the order WriteData writes them, each integer in its smallest tag. The
  // three line colours need 0x04 because each is larger than 32767.
  Bytes b = {0x02, 1,                                                 // Kind
             0x02, 0,                                                 // Interval
             0x02, 0,                                                 // Zoom
             0x08,                                                    // ShowVolume
             0x02, 0,                                                 // Style
             0x02, 0,                                                 // DrawOption
             0x09,                                                    // Overlay
             0x02, 0,    0x02, 0,    0x02, 0, 0x02, 0,                // ChartColors
             0x02, 0,    0x02, 0,                                     // AuxColors
             0x04, 0x00, 0x00, 0xFF, 0x00,                            // blue
             0x04, 0x00, 0xFF, 0x00, 0x00,                            // lime
             0x04, 0xFF, 0xFF, 0x00, 0x00,                            // yellow
             0x02, 0,                                                 // BandColor
             0x02, 1,    0x02, 1,                                     // NumLines, NumParams
             0x02, 2};                                                // PriceField
  // All four parameter slots are written although NumParams is 1, so the record length does not
  // depend on NumParams.
  const Bytes params = {0x05, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x02, 0x40,  // 13
                        0x05, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x03, 0x40,  // 26
                        0x05, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x04, 0x40,  // 52
                        0x05, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0};    // 0
  b.insert(b.end(), params.begin(), params.end());
  // Four single-byte booleans close the record, all false in the factory record of kind 1.
  b.insert(b.end(), {0x08, 0x08, 0x08, 0x08});  // reserved, Relaxed, Recycle, reserved
  return b;
}

// Around the record, WriteTo adds nothing but the list begin 0x01 and the end marker 0x00: no
// count and no header.
TEST(PlotRecList, RecordHasTheByteLayoutOfTheValueStream) {
  TPlotRecList list;
  list.Add(CreateIndicator(1));
  ValueWriter w;
  list.WriteTo(w);
  Bytes want = {0x01};
  const Bytes record = FactoryKind1Bytes();
  want.insert(want.end(), record.begin(), record.end());
  want.push_back(0x00);
  EXPECT_EQ(w.Bytes(), want);
}

TEST(PlotRecList, AllThirtyOneRecordsRoundTripThroughAFile) {
  testing::TempDir dir;
  TPlotRecList list = FactorySettings();
  list[0].Zoom = 2;
  list[0].ShowVolume = true;
  list[3].Params[1] = 21.5f;
  list[5].Recycle = true;
  list[14].LineColors[2] = 0x123456;
  list[20].Interval = 2;
  // Format and Pane are changed on every record, so their coming back as 0 below proves the file
  // does not carry them.
  for (std::size_t k = 0; k < list.Count(); ++k) {
    list[k].Format = 5;
    list[k].Pane = 3;
  }
  const std::string path = dir.File("Defaults.prm");
  list.SaveToFile(path);

  TPlotRecList back;
  RecordingMessageSink messages;
  // An empty sink after loading shows that a clean file produces no message.
  back.LoadFromFile(path, messages);
  EXPECT_TRUE(messages.messages.empty());
  ASSERT_EQ(back.Count(), 31u);
  for (std::size_t k = 0; k < back.Count(); ++k) {
    const TOscObj& a = list[k];
    const TOscObj& b = back[k];
    // The loaded records keep the order of the saved ones, and record k of FactorySettings has
    // kind k.
    EXPECT_EQ(b.Kind, k);
    EXPECT_EQ(a.Interval, b.Interval);
    EXPECT_EQ(a.Zoom, b.Zoom);
    EXPECT_EQ(a.ShowVolume, b.ShowVolume);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.Overlay, b.Overlay);
    EXPECT_EQ(a.ChartColors, b.ChartColors);
    EXPECT_EQ(a.AuxColors, b.AuxColors);
    EXPECT_EQ(a.LineColors, b.LineColors);
    EXPECT_EQ(a.BandColor, b.BandColor);
    EXPECT_EQ(a.NumLines, b.NumLines);
    EXPECT_EQ(a.NumParams, b.NumParams);
    EXPECT_EQ(a.PriceField, b.PriceField);
    EXPECT_EQ(a.Params, b.Params);
    EXPECT_EQ(a.Relaxed, b.Relaxed);
    EXPECT_EQ(a.Recycle, b.Recycle);
    // Not persisted: they come back as 0.
    EXPECT_EQ(b.Format, 0);
    EXPECT_EQ(b.Pane, 0);
    EXPECT_EQ(b.NumLevels, 0);
    EXPECT_EQ(b.Levels, (std::array<float, 4>{}));
  }
}

// Two records are written but the list is never closed, and the second record is cut short. The
// load must keep the first record, report once and still throw.
TEST(PlotRecList, BadRecordKeepsTheOnesBeforeItAndSaysSo) {
  testing::TempDir dir;
  ValueWriter w;
  w.WriteListBegin();
  TOscObj good;
  ApplyFactoryDefaults(good, 2);
  good.WriteData(w);
  good.WriteData(w);
  Bytes bytes = w.Bytes();
  // Each record ends with four 11-byte floats and four 1-byte booleans. Cutting 20 bytes removes
  // the booleans, the last float and 5 bytes of the float before it, so the read fails inside the
  // record.
  bytes.erase(bytes.end() - 20, bytes.end());  // the second record ends early
  const std::string path = dir.Write("bad.prm", std::string(bytes.begin(), bytes.end()));

  TPlotRecList list;
  RecordingMessageSink messages;
  EXPECT_THROW(list.LoadFromFile(path, messages), EStreamReadError);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], "Trouble reading saved oscillator settings.");
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].Kind, 2);
}

// A string where the record's first integer belongs throws from ReadFrom, gives one message and
// adds no record.
TEST(PlotRecList, WrongTagInARecordIsReported) {
  ValueWriter w;
  w.WriteListBegin();
  w.WriteString("not a record");
  ValueReader r(w.Bytes());
  TPlotRecList list;
  RecordingMessageSink messages;
  EXPECT_THROW(list.ReadFrom(r, messages), EStreamReadError);
  EXPECT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(list.Count(), 0u);
}

// A stream that does not open with the list begin throws without a message, unlike a bad record. A
// missing file throws EInOutError rather than a read error.
TEST(PlotRecList, FileWithoutListBeginIsAReadErrorWithoutMessage) {
  testing::TempDir dir;
  TPlotRecList list;
  RecordingMessageSink messages;
  EXPECT_THROW(list.LoadFromFile(dir.Write("x.prm", std::string("\x02\x01", 2)), messages),
               EStreamReadError);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_THROW(list.LoadFromFile(dir.File("missing.prm"), messages), EInOutError);
}

// A parameter too large for a float reads as infinity instead of failing. The next parameter still
// reads as 26, so the reader stays aligned on the bytes.
TEST(PlotRecList, ParameterBeyondTheRangeOfASingleBecomesInfinite) {
  ValueWriter w;
  w.WriteListBegin();
  TOscObj rec;
  ApplyFactoryDefaults(rec, 1);
  rec.WriteData(w);
  w.WriteListEnd();
  Bytes bytes = w.Bytes();
  // Params[0] is the first float of the record: make it 2^1000.
  const auto tag = std::find(bytes.begin(), bytes.end(), std::uint8_t{0x05});
  ASSERT_NE(tag, bytes.end());
  const Bytes huge = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xE7, 0x43};
  // Only the ten payload bytes after the tag are replaced, so the record keeps its length.
  std::copy(huge.begin(), huge.end(), tag + 1);
  ValueReader r(bytes);
  TPlotRecList list;
  RecordingMessageSink messages;
  list.ReadFrom(r, messages);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_TRUE(std::isinf(list[0].Params[0]));
  EXPECT_EQ(list[0].Params[1], 26);
}

TEST(PlotRecList, EmptyListAndIntegerFieldsKeepTheirLowByte) {
  // The bytes 0x01 0x00 are an empty list; reading it leaves the list empty and throws nothing.
  ValueReader empty(Bytes{0x01, 0x00});
  TPlotRecList list;
  RecordingMessageSink messages;
  list.ReadFrom(empty, messages);
  EXPECT_EQ(list.Count(), 0u);

  ValueWriter w;
  w.WriteListBegin();
  TOscObj rec;
  rec.WriteData(w);
  w.WriteListEnd();
  Bytes bytes = w.Bytes();
  // Kind written as the 16-bit value 0x0103 reads back as kind 3.
  bytes.erase(bytes.begin() + 1, bytes.begin() + 3);
  bytes.insert(bytes.begin() + 1, {0x03, 0x03, 0x01});
  ValueReader r(bytes);
  list.ReadFrom(r, messages);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].Kind, 3);
}

}  // namespace
}  // namespace tickwise
