/*
 * Tests the reader that loads a symbol's daily history from a TC2005 server into a temporary data
 * file. A fake server holds symbols built by Days. The fixture builds a fresh reader for each
 * Load, with a temp-name service rooted in a temporary home folder, and the tests read the written
 * file back. The cases cover record order and field mapping, including balance of power and money
 * stream; arrays of unequal length; failed loads, which leave no file and show a message only for
 * server or data errors; a null server; and creation through the reader factory.
 */
#include "core/data/tc_server_reader.h"

#include <gtest/gtest.h>

#include "core/common/day_number.h"
#include "core/data/data_file.h"
#include "core/data/reader_factory.h"
#include "fake_tc2005_server.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::FakeSymbol;
using testing::FakeTc2005Server;
using testing::TempDir;

// `days` days ending 2005-01-07, newest first as the server delivers them: close 10 + day
// index counted from the oldest, open = close - 1, high = close + 2, low = close - 2.
FakeSymbol Days(int days, const std::string& company = "ABC HOLDINGS") {
  FakeSymbol s;
  s.company = company;
  for (int i = 0; i < days; ++i) {
    // With days = 3, i = 0 is 2005-01-07 with close 12, and i = 2 is 2005-01-05 with close 10,
    // volume 1002, balance of power -2 and money stream 102, as the first test expects for the
    // oldest record.
    const float close = 10.0f + static_cast<float>(days - 1 - i);
    s.history.date.push_back(20050107 - i);
    s.history.open.push_back(close - 1);
    s.history.high.push_back(close + 2);
    s.history.low.push_back(close - 2);
    s.history.close.push_back(close);
    s.history.volume.push_back(1000 + i);
    s.balance_of_power.push_back(static_cast<float>(-i));
    s.money_stream.push_back(static_cast<float>(100 + i));
  }
  return s;
}

class TcServerReaderTest : public ::testing::Test {
 protected:
  TTcServerReader& Load(const std::string& symbol, ITc2005Server* server) {
    // Replacing reader_ destroys the previous reader, so nothing carries over from one case to the
    // next.
    reader_ = std::make_unique<TTcServerReader>(temp_names_, messages_, server);
    reader_->Load(symbol);
    return *reader_;
  }
  TTcServerReader& Load(const std::string& symbol) { return Load(symbol, &server_); }

  TempDir home_;
  TempNameService temp_names_{home_.path()};
  RecordingMessageSink messages_;
  FakeTc2005Server server_;
  std::unique_ptr<TTcServerReader> reader_;
};

TEST_F(TcServerReaderTest, WritesTheDaysOldestFirstWithBalanceOfPowerAndMoneyStream) {
  server_.symbols["ABC"] = Days(3);
  auto& r = Load("ABC");
  ASSERT_TRUE(r.Succeeded());
  // The title is the symbol, a space, then the company name the server gives.
  EXPECT_EQ(r.Title, "ABC ABC HOLDINGS");
  EXPECT_EQ(r.Format, dfTcServer);
  EXPECT_EQ(r.Count, 3);
  // The server delivers the newest day first, but the file is written oldest first, so recs[0] is
  // 2005-01-05.
  const auto recs = ReadAllRecords(r.DataFile);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].Date, EncodeDate(2005, 1, 5));
  EXPECT_EQ(recs[2].Date, EncodeDate(2005, 1, 7));
  EXPECT_FLOAT_EQ(recs[0].Open, 9);
  EXPECT_FLOAT_EQ(recs[0].High, 12);
  EXPECT_FLOAT_EQ(recs[0].Low, 8);
  EXPECT_FLOAT_EQ(recs[0].Close, 10);
  EXPECT_FLOAT_EQ(recs[0].Volume, 1002);
  EXPECT_FLOAT_EQ(recs[0].TcBop, -2);
  EXPECT_FLOAT_EQ(recs[0].TcMs, 102);
  EXPECT_FLOAT_EQ(recs[2].Close, 12);
  EXPECT_FLOAT_EQ(recs[2].TcMs, 100);
  // The reserved argument of the history calls is always 0.
  EXPECT_NE(std::find(server_.calls.begin(), server_.calls.end(), "GetPriceHistory 0"),
            server_.calls.end());
}

TEST_F(TcServerReaderTest, MissingMoneyStreamGivesZeroAndEveryCloseDay) {
  server_.symbols["ABC"] = Days(4);
  // Money stream is empty while balance of power is full. The count is still set by the four close
  // days, and every record gets money stream 0.
  server_.symbols["ABC"].money_stream.clear();
  auto& r = Load("ABC");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Count, 4);
  for (const auto& rec : ReadAllRecords(r.DataFile)) EXPECT_EQ(rec.TcMs, 0.0f);
}

TEST_F(TcServerReaderTest, ArraysOfUnequalLength) {
  struct Case {
    const char* name;
    std::size_t bop, ms, open;
    int expected_count;  // 0: the load fails
  } cases[] = {
      {"shortest money stream bounds", 5, 3, 6, 3},
      {"shortest balance of power bounds", 2, 5, 6, 2},
      {"close shortest", 8, 8, 6, 6},
      // With one of the two missing the other must cover every close day.
      {"lone short balance of power fails", 4, 0, 6, 0},
      {"lone full balance of power", 6, 0, 6, 6},
      {"short open fails", 6, 6, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSymbol s = Days(8);
    // Close is cut to 6 days. When both balance of power and money stream are present, the count
    // is the shortest of close and those two: for 5, 3 and 6 it is 3. When one of them is empty,
    // the other must cover all 6 close days, and an open array shorter than close fails the load.
    s.history.close.resize(6);
    s.balance_of_power.resize(c.bop);
    s.money_stream.resize(c.ms);
    s.history.open.resize(c.open);
    server_.symbols["ABC"] = s;
    auto& r = Load("ABC");
    EXPECT_EQ(r.Count, c.expected_count);
    EXPECT_EQ(r.Succeeded(), c.expected_count > 0);
    if (r.Succeeded()) {
      const auto recs = ReadAllRecords(r.DataFile);
      ASSERT_EQ(recs.size(), static_cast<std::size_t>(c.expected_count));
      // The newest days are the ones kept.
      EXPECT_EQ(recs.back().Date, EncodeDate(2005, 1, 7));
      // The test removes the file itself, so the empty-folder check below also shows that failed
      // cases wrote nothing.
      DeleteFileQuietly(r.DataFile);
    }
    EXPECT_TRUE(home_.Names().empty());
  }
}

TEST_F(TcServerReaderTest, FailedLoadsLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(FakeTc2005Server&)> setup;
    const char* title;
    bool message;  // an error of the server or of its data is shown; a missing history is not
  } cases[] = {
      {"unknown symbol", [](FakeTc2005Server&) {}, "XYZ ", false},
      {"no history", [](FakeTc2005Server& s) { s.symbols["XYZ"].has_data = false; }, "XYZ ", false},
      {"empty close array",
       [](FakeTc2005Server& s) {
         s.symbols["XYZ"] = Days(3, "XYZ CORP");
         s.symbols["XYZ"].history.close.clear();
       },
       "XYZ XYZ CORP", false},
      {"impossible date",
       [](FakeTc2005Server& s) {
         s.symbols["XYZ"] = Days(3, "XYZ CORP");
         s.symbols["XYZ"].history.date[1] = 20050230;
       },
       "XYZ XYZ CORP", true},
      {"server dies during the history",
       [](FakeTc2005Server& s) {
         s.symbols["XYZ"] = Days(3, "XYZ CORP");
         s.failing.insert("GetPriceHistory");
       },
       "XYZ XYZ CORP", true},
      {"server fails at once", [](FakeTc2005Server& s) { s.failing.insert("FindSymbol"); }, "XYZ",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake is reset for each case, so no symbol or failing call set up by one case leaks into
    // the next.
    server_ = FakeTc2005Server();
    messages_.messages.clear();
    c.setup(server_);
    auto& r = Load("XYZ");
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.DataFile.empty());
    // When FindSymbol throws, the title is the bare symbol. Otherwise the symbol and a space are
    // always set, followed by the company name if one is known.
    EXPECT_EQ(r.Title, c.title);
    EXPECT_TRUE(home_.Names().empty());
    EXPECT_EQ(messages_.messages.size(), c.message ? 1u : 0u);
  }
}

TEST_F(TcServerReaderTest, NoConnectionFailsTheLoad) {
  // With no server the reader still reports the server format, and the load fails without creating
  // a file.
  auto& r = Load("ABC", nullptr);
  EXPECT_EQ(r.Format, dfTcServer);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_TRUE(home_.Names().empty());
}

TEST_F(TcServerReaderTest, FactoryMakesTheServerReader) {
  server_.symbols["ABC"] = Days(2);
  // The server pointer goes into the context, and CreateReader for Tc2005Server returns a reader
  // that loads through that server.
  ReaderContext context{temp_names_, messages_, {}, &server_};
  auto reader = CreateReader(SourceType::Tc2005Server, context);
  ASSERT_NE(reader, nullptr);
  reader->Load("ABC");
  EXPECT_TRUE(reader->Succeeded());
  EXPECT_EQ(reader->Format, dfTcServer);
  DeleteFileQuietly(reader->DataFile);
}

}  // namespace
}  // namespace tickwise
