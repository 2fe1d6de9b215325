// The link against the real local server, over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EventWait.h"
#include "FrameBytes.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WireFrame.h"

namespace {

class CDataServer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    VekServerProcess server;
};

TEST_F(CDataServer, LogonReplyStaysQueuedForThePumpUntilRecvTakesIt) {
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));

    std::vector<char> peeked(8192);
    const int length = manager.Link().LookRecv(peeked.data(), 8192);
    ASSERT_GT(length, 6);
    EXPECT_EQ(WireFrame::Code(std::string_view(peeked.data(), length)), MSG_LOGON);
    EXPECT_EQ(peeked[5], 'Y');

    std::vector<char> taken(8192);
    ASSERT_EQ(manager.Link().Recv(taken.data(), 8192), length);
    EXPECT_EQ(std::string(taken.data(), length), std::string(peeked.data(), length));
    std::vector<char> next(8192);
    if (manager.Link().LookRecv(next.data(), 8192) > 0) {
        EXPECT_NE(WireFrame::Code(std::string_view(next.data(), 5)), MSG_LOGON) << "the reply was taken off";
    }
}

TEST_F(CDataServer, RefusedLogonNamesTheReason) {
    struct Case {
        int userId;
        std::string password;
        std::string reply;
    };
    const Case cases[] = {{1001, "4321", "N2"}, {4242, "1234", "N1"}, {1002, "", "N2"}};
    for (const Case& refused : cases) {
        TestOperator stranger(refused.userId, refused.password);
        EXPECT_FALSE(stranger.LogOn(server.TcpPort()));
        const auto reply = stranger.Next(MSG_LOGON);
        ASSERT_TRUE(reply) << refused.userId;
        EXPECT_EQ(WireFrame::Payload(*reply), refused.reply) << refused.userId;
        EXPECT_TRUE(stranger.Link().IsConnected()) << "a refused link stays open for another try";
    }
}

TEST_F(CDataServer, LineBetweenTwoOperatorsCarriesTheSendersId) {
    TestOperator manager(1001);
    TestOperator colleague(1002);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));
    ASSERT_TRUE(colleague.LogOn(server.TcpPort()));

    const std::string line = "C12:30:05\nhello";
    // append, not +: g++ 12 at -O2 takes the move out of + on a temporary for an overread (-Warray-bounds).
    ASSERT_TRUE(manager.Send(MSG_CHAT_USER, Int32(1002).append(line)));
    const auto relayed = colleague.Next(MSG_CHAT_USER);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(WireFrame::Payload(*relayed), Int32(1001) + Int32(1002) + line);
}

TEST_F(CDataServer, StoppedServerReportsTheLostLinkOnce) {
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));
    server.Kill();

    ASSERT_TRUE(EventWait::Until([&] { return manager.LinkLostCount() > 0; }));
    EventWait::Until([] { return false; }, 200);  // long enough for a second report, which must not come
    EXPECT_EQ(manager.LinkLostCount(), 1);
    EXPECT_FALSE(manager.Link().IsConnected());
    EXPECT_FALSE(manager.Send(0x2001, "2"));
}

TEST_F(CDataServer, DisconnectIsNotALostLink) {
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));
    manager.Link().Disconnect();
    server.Stop();
    EventWait::Until([] { return false; }, 200);  // long enough for a report, which must not come
    EXPECT_EQ(manager.LinkLostCount(), 0);
}

// A client that leaves is gone for the server at once: no longer listed
// online, nothing more pushed to it. What it sent last reaches the server,
// and what the server sent before still reaches it; its link is down without
// being lost, and stays down.
TEST_F(CDataServer, LeavingEndsTheOperatorAtTheServerAndLosesNothingOnTheWay) {
    TestOperator manager(1001);
    TestOperator colleague(1002);
    ASSERT_TRUE(manager.LogOn(server.TcpPort()));
    ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
    constexpr std::int16_t kMarker = 0x7E61;
    ASSERT_TRUE(server.Inject(1001, kMarker, "before"));
    // append, not +: g++ 12 at -O2 takes the move out of + on a temporary for an overread (-Warray-bounds).
    const std::string lastWords = Int32(1002).append("12:30:05\nbye");
    ASSERT_TRUE(manager.Send(MSG_CHAT_USER, lastWords));

    manager.Link().Leave(10000);
    const std::vector<int> online = server.Online();
    EXPECT_EQ(std::count(online.begin(), online.end(), 1001), 0);
    EXPECT_FALSE(server.Inject(1001, kMarker, "after"));
    const auto before = manager.Next(kMarker);
    ASSERT_TRUE(before);
    EXPECT_EQ(WireFrame::Payload(*before), "before");
    EXPECT_FALSE(manager.Next(kMarker, 0));
    const auto relayed = colleague.Next(MSG_CHAT_USER);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(WireFrame::Payload(*relayed), Int32(1001) + lastWords);
    EXPECT_FALSE(manager.Link().IsConnected());
    EXPECT_FALSE(manager.Send(0x2001, "1"));
    EXPECT_EQ(manager.LinkLostCount(), 0);
}

}  // namespace
