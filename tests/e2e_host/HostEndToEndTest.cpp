// The host program against the local server, as real processes on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "EventWait.h"
#include "VekClientProcess.h"
#include "VekServerProcess.h"

namespace {

class HostEndToEndTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    QStringList As(int userId) const {
        return {"--port", QString::number(server.TcpPort()), "--user", QString::number(userId)};
    }
    bool Online(int userId) {
        return EventWait::Until([&] {
            const auto online = server.Online();
            return std::find(online.begin(), online.end(), userId) != online.end();
        }, VekClientProcess::kProcessMs);
    }

    VekServerProcess server;
};

TEST_F(HostEndToEndTest, TwoHostsLogOnRelayAColleagueLineAndSeeTheLinkLost) {
    VekClientProcess colleague;
    ASSERT_TRUE(colleague.Start(As(1002), "1234"));
    ASSERT_TRUE(Online(1002));
    VekClientProcess manager;
    ASSERT_TRUE(manager.Start(As(1001) << "--send-line-to" << "1002", "1234"));
    ASSERT_TRUE(Online(1001));

    // The line arrives as MSG_CHAT_USER: the sender's id, then the payload as sent (the
    // colleague's id, the line); the ids show as dots.
    EXPECT_TRUE(colleague.WaitForLine("frame 0x0001 ........hello from 1001")) << colleague.Output();
    // The logon reply reaches the main window through the pump, which tells the host window.
    EXPECT_TRUE(manager.WaitForLine("frame 0x2000 Y")) << manager.Output();
    EXPECT_TRUE(manager.WaitForLine("state text: Vek 1001(在线)")) << manager.Output();

    server.Stop();
    EXPECT_TRUE(colleague.WaitForLine("link lost")) << colleague.Output();
    EXPECT_TRUE(manager.WaitForLine("link lost")) << manager.Output();
}

TEST_F(HostEndToEndTest, HostLogsOnAgainWhenTheServerComesBackOnItsPort) {
    VekClientProcess host;
    ASSERT_TRUE(host.Start(As(1001), "1234"));
    ASSERT_TRUE(host.WaitForLine("state text: Vek 1001(在线)")) << host.Output();
    server.Kill();
    EXPECT_TRUE(host.WaitForLine("state text: 正在重新连接…")) << host.Output();
    ASSERT_TRUE(server.Restart());
    EXPECT_TRUE(host.WaitForLine("logged on again")) << host.Output();
    EXPECT_TRUE(Online(1001));
    EXPECT_TRUE(EventWait::Until([&] {
        const auto frames = server.Received(1001);
        return std::any_of(frames.begin(), frames.end(),
                           [](const auto& frame) { return frame.code == 0x2001 && frame.payload == "1"; });
    })) << "the chosen state goes to the new server";
}

TEST_F(HostEndToEndTest, RefusedLogonShowsTheReasonAndExitsWithOne) {
    struct Refusal {
        int userId;
        const char* password;
        const char* shown;
    };
    for (const Refusal& refusal : {Refusal{1001, "4321", "message box: 密码错误！"},
                                   Refusal{9999, "1234", "message box: 用户名不存在！"}}) {
        VekClientProcess host;
        ASSERT_TRUE(host.Start(As(refusal.userId) << "--answer-boxes", refusal.password));
        EXPECT_EQ(host.WaitForExit(), 1) << refusal.userId;
        EXPECT_NE(host.Output().find(refusal.shown), std::string::npos) << host.Output();
    }
}

// The operator's terminal shows only what the client has to say: the browser
// engine's report of its set-up (made as the main window's panes come, before
// the pump hands out the first frame) only when the logging rules ask for it,
// and no complaint at the quit about browser pages outliving their profile.
TEST_F(HostEndToEndTest, StartAndQuitPrintTheEngineReportOnlyWhenTheLoggingRulesAskForIt) {
    constexpr std::int16_t kLogonElsewhere = 0x3000;
    const std::string report = "qt.webenginecontext:";
    const std::string pagesOutliveProfile = "WebEnginePage still not deleted";
    struct Start {
        const char* loggingRules;
        bool reported;
    };
    for (const Start& start : {Start{"qt.webenginecontext.info=true", true}, Start{"", false}}) {
        VekClientProcess host;
        if (*start.loggingRules) host.SetEnvironment("QT_LOGGING_RULES", start.loggingRules);
        ASSERT_TRUE(host.Start(As(1001) << "--answer-boxes", "1234"));
        ASSERT_TRUE(host.WaitForLine("frame 0x2000 Y")) << host.Output();
        EXPECT_EQ(host.Errors().find(report) != std::string::npos, start.reported) << host.Errors();

        // Logged on elsewhere, the client says so and quits.
        ASSERT_TRUE(server.Inject(1001, kLogonElsewhere, ""));
        EXPECT_EQ(host.WaitForExit(), 0) << host.Output();
        EXPECT_EQ(host.Errors().find(pagesOutliveProfile), std::string::npos) << host.Errors();
    }
}

}  // namespace
