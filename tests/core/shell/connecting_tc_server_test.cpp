/*
 * Tests ConnectingTc2005Server, which passes its calls through a TcServerConnection. The
 * connection runs its factory on first use and reports the outcome through the message sink. When
 * the connection fails, the call raises ETcServerError instead of reaching a server.
 */
#include "core/shell/connecting_tc_server.h"

#include <gtest/gtest.h>

#include "../data/fake_tc2005_server.h"
#include "core/common/texts.h"

namespace tickwise {
namespace {

TEST(ConnectingTc2005ServerTest, TheFirstCallConnectsAndGreetsOnce) {
  RecordingMessageSink messages;
  testing::FakeTc2005Server* made = nullptr;
  int factory_calls = 0;
  TcServerConnection connection(
      [&]() -> std::unique_ptr<ITc2005Server> {
        ++factory_calls;
        auto server = std::make_unique<testing::FakeTc2005Server>();
        server->sort_names = {"Alpha", "Beta"};
        made = server.get();
        return server;
      },
      messages);
  ConnectingTc2005Server server(connection);
  // The first call makes the connection and later calls reuse it. So the factory runs once and the
  // greeting with version 5.0 is reported once.
  EXPECT_EQ(server.GetSortNames(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_TRUE(server.IsConnected());
  EXPECT_EQ(server.GetVersionMajor(), 5);
  EXPECT_EQ(factory_calls, 1);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0], std::string(texts::kTcConnected) + "5.0");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(connection.Server(), made);
}

TEST(ConnectingTc2005ServerTest, NoServerMeansAMessageAndAnError) {
  RecordingMessageSink messages;
  TcServerConnection connection(
      []() -> std::unique_ptr<ITc2005Server> { throw ETcServerError("no bus"); }, messages);
  ConnectingTc2005Server server(connection);
  EXPECT_FALSE(server.IsConnected());
  try {
    server.GetChartLists();
    FAIL() << "no error";
  } catch (const ETcServerError& error) {
    EXPECT_EQ(std::string(error.what()), texts::kTcCantConnect);
  }
  // The two calls leave two identical messages, so the failure is reported again rather than only
  // once.
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0], texts::kTcUnableToConnect);
  EXPECT_EQ(messages.messages[1], texts::kTcUnableToConnect);
}

}  // namespace
}  // namespace tickwise
