// The link comes back by itself after it was lost, against the real local
// server, which is stopped and started again on the same port.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EventWait.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WireFrame.h"

namespace {

using Event = CData::ReconnectEvent;

// Longer than the first delay before a try, so a try that must not come would have come.
constexpr int kNoTryGuardMs = 1500;

class CDataReconnect : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        manager.Link().EnableReconnect([this](Event event) { events.push_back(event); });
        ASSERT_TRUE(manager.LogOn(server.TcpPort()));
        ASSERT_TRUE(manager.Next(MSG_LOGON));
    }
    long Count(Event event) const { return std::count(events.begin(), events.end(), event); }
    bool Online(int userId) {
        const std::vector<int> online = server.Online();
        return std::find(online.begin(), online.end(), userId) != online.end();
    }

    VekServerProcess server;
    TestOperator manager{1001};
    std::vector<Event> events;
};

TEST_F(CDataReconnect, LostLinkKeepsTryingUntilTheServerIsBackThenLogsOnAgain) {
    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return Count(Event::Trying) >= 2; }));
    EXPECT_EQ(manager.LinkLostCount(), 1);
    EXPECT_FALSE(manager.Send(MSG_CHANGE_STATE, "2"));

    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(EventWait::Until([&] { return Count(Event::LoggedOnAgain) == 1; }, 15000));
    EXPECT_EQ(events.back(), Event::LoggedOnAgain);
    const auto reply = manager.Next(MSG_LOGON);
    ASSERT_TRUE(reply) << "the new logon reply is queued for the main window";
    EXPECT_EQ(WireFrame::Payload(*reply).substr(0, 1), "Y");
    EXPECT_TRUE(Online(1001));
    ASSERT_TRUE(manager.Send(MSG_CHANGE_STATE, "2"));
    EXPECT_TRUE(EventWait::Until([&] {
        const auto frames = server.Received(1001);
        return std::any_of(frames.begin(), frames.end(), [](const auto& f) { return f.code == MSG_CHANGE_STATE; });
    }));
}

TEST_F(CDataReconnect, RefusedLogonOnReconnectionEndsTheTries) {
    manager.Link().SetPwd("changed elsewhere");
    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(EventWait::Until([&] { return Count(Event::Refused) == 1; }, 15000));
    EXPECT_EQ(manager.Link().GetLastError3(), 2u);
    EXPECT_FALSE(manager.Link().IsConnected());
    const std::size_t seen = events.size();
    EventWait::Until([] { return false; }, kNoTryGuardMs);  // a further try would come within this
    EXPECT_EQ(events.size(), seen);
    EXPECT_FALSE(Online(1001));
}

TEST_F(CDataReconnect, LogonElsewhereIsNotTriedAgain) {
    TestOperator elsewhere(1001);
    ASSERT_TRUE(elsewhere.LogOn(server.TcpPort()));
    ASSERT_TRUE(EventWait::Until([&] { return manager.LinkLostCount() == 1; }));
    EXPECT_TRUE(manager.Next(MSG_LOGON_ELSEWHERE)) << "the main window still hears why";
    EventWait::Until([] { return false; }, kNoTryGuardMs);  // a try would come within this
    EXPECT_TRUE(events.empty());
}

TEST_F(CDataReconnect, DisconnectStopsATryThatWasDue) {
    server.Kill();
    ASSERT_TRUE(EventWait::Until([&] { return manager.LinkLostCount() == 1; }));
    manager.Link().Disconnect();
    EventWait::Until([] { return false; }, kNoTryGuardMs);  // the due try would come within this
    EXPECT_TRUE(events.empty());
}

}  // namespace
