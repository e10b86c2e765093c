/*
 * Tests the connection wrapper around a TC2005 server object and the helpers that turn server
 * lists into display strings. All of them run against a fake server that logs its calls, throws
 * from any call named in its failing set and reports a version. The connection gets its server
 * from a factory lambda in the fixture. This lets each test decide whether a server can be made,
 * count how many were made and reach the current one. Messages go to a recording sink, so the
 * exact text the user sees can be compared.
 */
#include "core/data/tc2005_server.h"

#include <gtest/gtest.h>

#include "core/common/texts.h"
#include "fake_tc2005_server.h"

namespace tickwise {
namespace {

using testing::FakeTc2005Server;
using Strings = std::vector<std::string>;

class TcServerConnectionTest : public ::testing::Test {
 protected:
  // The connection makes `next` (or fails to, when it is null) on its first Connect.
  TcServerConnection connection_{[this]() -> std::unique_ptr<ITc2005Server> {
                                   // The factory counts every attempt, including those that throw.
                                   // It throws ETcServerError when no fake is queued; otherwise it
                                   // hands over the queued fake and keeps a raw pointer to it in
                                   // last_, so a test can change the server's state after the
                                   // connection owns it.
                                   ++made_;
                                   if (!next_) throw ETcServerError("no bus");
                                   auto server = std::move(next_);
                                   last_ = server.get();
                                   return server;
                                 },
                                 messages_};
  RecordingMessageSink messages_;
  // A fake is queued from the start, so a test that changes nothing connects to the fake's default
  // version, 5.0.
  std::unique_ptr<FakeTc2005Server> next_ = std::make_unique<FakeTc2005Server>();
  FakeTc2005Server* last_ = nullptr;
  int made_ = 0;
};

TEST_F(TcServerConnectionTest, FirstConnectGreetsWithTheVersionLaterOnesAskTheServer) {
  next_->major = 5;
  next_->minor = 3;
  // The first Connect makes the server and greets. The second reuses it, so made_ stays 1 and no
  // second greeting appears. Once the server reports itself not connected, Connect fails without
  // adding a message.
  EXPECT_TRUE(connection_.Connect());
  EXPECT_TRUE(connection_.Connect());
  EXPECT_EQ(made_, 1);
  EXPECT_EQ(messages_.messages, Strings{"Connected to TC2005 v5.3"});
  last_->connected = false;
  EXPECT_FALSE(connection_.Connect());
  EXPECT_EQ(messages_.messages.size(), 1u);
}

TEST_F(TcServerConnectionTest, NoServerObjectIsUnableToConnect) {
  // With nothing queued the factory throws. The connection keeps no server and shows the failure
  // text instead of letting the exception through.
  next_.reset();
  EXPECT_FALSE(connection_.Connect());
  EXPECT_EQ(connection_.Server(), nullptr);
  EXPECT_EQ(messages_.messages, Strings{"Unable to connect to TC2005 server."});
}

TEST_F(TcServerConnectionTest, ServerErrorIsUnableToConnectAndTheNextAttemptStartsAfresh) {
  // IsConnected throwing during the first attempt makes the connection drop that server. The next
  // Connect therefore calls the factory again (made_ becomes 2) and greets with the new fake's
  // version.
  next_->failing.insert("IsConnected");
  EXPECT_FALSE(connection_.Connect());
  EXPECT_EQ(connection_.Server(), nullptr);
  next_ = std::make_unique<FakeTc2005Server>();
  EXPECT_TRUE(connection_.Connect());
  EXPECT_EQ(made_, 2);
  EXPECT_EQ(messages_.messages,
            (Strings{"Unable to connect to TC2005 server.", "Connected to TC2005 v5.0"}));
}

TEST_F(TcServerConnectionTest, ServerThatIsNotConnectedFailsQuietly) {
  // A server that exists but reports no connection fails silently, unlike one whose call throws.
  next_->connected = false;
  EXPECT_FALSE(connection_.Connect());
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(TcServerConnectionTest, CloseDownSaysDisconnectedOnlyAfterAConnection) {
  // With no server yet, CloseDown says nothing. After a connection it clears the server and
  // reports the disconnect.
  connection_.CloseDown();
  EXPECT_TRUE(messages_.messages.empty());
  ASSERT_TRUE(connection_.Connect());
  connection_.CloseDown();
  EXPECT_EQ(connection_.Server(), nullptr);
  EXPECT_EQ(messages_.messages,
            (Strings{"Connected to TC2005 v5.0", "Disconnected from TC2005 Server."}));
}

TEST_F(TcServerConnectionTest, ErrorWhileDisconnecting) {
  ASSERT_TRUE(connection_.Connect());
  // An exception while closing down still clears the server, and the error text is shown in place
  // of the normal disconnect message.
  last_->failing.insert("IsConnected");
  connection_.CloseDown();
  EXPECT_EQ(connection_.Server(), nullptr);
  EXPECT_EQ(messages_.messages,
            (Strings{"Connected to TC2005 v5.0", "Error disconnecting from TC2005 Server."}));
}

TEST(TcServerListsTest, ChartListsShowNoneThenNameAndTypeText) {
  FakeTc2005Server server;
  // There are four names but only three types. "Short" has no type entry and "Odd" has type 9,
  // outside 0..8; both get an empty text after " - ", and the list always starts with "None".
  server.chart_lists.names = {"All", "Scan", "Odd", "Short"};
  server.chart_lists.types = {0, 1, 9};
  EXPECT_EQ(TcChartListItems(server),
            (Strings{"None", "All - Global list", "Scan - Chart scan", "Odd - ", "Short - "}));
  const Strings texts = {"Global list",           "Chart scan",
                         "Hard drive charts",     "Charts with notes",
                         "Media general sub",     "Media general mMain",
                         "Worden industry group", "Manually created chart list",
                         "Worden maintained list"};
  for (int type = 0; type < 9; ++type) EXPECT_EQ(ChartListTypeText(type), texts[type]);
  EXPECT_EQ(ChartListTypeText(-1), "");
  EXPECT_EQ(ChartListTypeText(9), "");
}

TEST(TcServerListsTest, SortsShowNoneThenTheServerNames) {
  FakeTc2005Server server;
  server.sort_names = {"Symbol", "Volume"};
  EXPECT_EQ(TcSortItems(server), (Strings{"None", "Symbol", "Volume"}));
}

// List 0 calls GetListSymbols with the list alone; any other list calls GetSortedListSymbols with
// list and sort, and each case makes exactly one server call.
TEST(TcServerListsTest, SymbolsOfAList) {
  struct Case {
    const char* name;
    std::int32_t list, sort;
    Strings symbols, second;
    std::string call;
    Strings expected;
  } cases[] = {
      {"list 0 asks for the unsorted symbols",
       0,
       3,
       {"A", "B"},
       {"a", "b"},
       "GetListSymbols 0",
       {"A", "B"}},
      {"other lists ask in sort order",
       2,
       1,
       {"B", "A"},
       {"b", "a"},
       "GetSortedListSymbols 2 1",
       {"B", "A"}},
      {"no second array appends nothing", 2, 1, {"A"}, {}, "GetSortedListSymbols 2 1", {}},
      {"no symbols", 1, 0, {}, {"x"}, "GetSortedListSymbols 1 0", {"No symbols available ..."}},
      {"nothing at all", 1, 0, {}, {}, "GetSortedListSymbols 1 0", {"No symbols available ..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTc2005Server server;
    // The fake returns these two arrays. In the cases shown, the first array's names come back
    // only when the second array is not empty, and an empty first array gives the single
    // placeholder line.
    server.list_symbols = {c.symbols, c.second};
    EXPECT_EQ(TcListSymbols(server, c.list, c.sort), c.expected);
    EXPECT_EQ(server.calls, Strings{c.call});
  }
}

TEST(TcServerListsTest, AllSymbols) {
  FakeTc2005Server server;
  server.list_symbols = {{"A", "B"}, {}};
  EXPECT_EQ(TcAllSymbols(server), (Strings{"A", "B"}));
  // With no arrays at all, TcAllSymbols returns its own placeholder, which differs from the one
  // TcListSymbols returns.
  server.list_symbols = {};
  EXPECT_EQ(TcAllSymbols(server), Strings{"No symbols for list ..."});
}

TEST(TcServerListsTest, ServerErrorsReachTheCaller) {
  FakeTc2005Server server;
  // None of the list helpers catch server errors; each call passes the exception on to its caller.
  server.failing = {"GetChartLists", "GetSortNames", "GetSortedListSymbols", "GetAllSymbols"};
  EXPECT_THROW(TcChartListItems(server), ETcServerError);
  EXPECT_THROW(TcSortItems(server), ETcServerError);
  EXPECT_THROW(TcListSymbols(server, 1, 1), ETcServerError);
  EXPECT_THROW(TcAllSymbols(server), ETcServerError);
}

}  // namespace
}  // namespace tickwise
