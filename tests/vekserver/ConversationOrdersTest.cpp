// The local server takes operators' orders about visitors' conversations:
// a hand-over reaches the chosen operator, and the visitor hears of hand-
// overs, blocking, the end and the operators' lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventWait.h"
#include "FrameBytes.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WireFrame.h"

namespace {

class ConversationOrdersTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(serving.LogOn(server.TcpPort()));
        ASSERT_TRUE(target.LogOn(server.TcpPort()));
    }
    std::vector<std::string> Heard(const char* key, std::size_t count) {
        std::vector<std::string> heard;
        EventWait::Until([&] { return (heard = server.VisitorHeard(key)).size() >= count; });
        return heard;
    }

    VekServerProcess server;
    TestOperator serving{1001};
    TestOperator target{1002};
};

// The target gets the visitor's own request as the server passed it, then
// the transcript as a system line of the visitor's.
TEST_F(ConversationOrdersTest, HandOverReachesTheTargetWithTheKeptRequest) {
    const std::string request = Int32(7) + Int32(0) + Key("V1") + Key("S1") + "page\x02" "Ann\x02" "search";
    ASSERT_TRUE(server.Inject(1001, MSG_CHAT_REQ, request));
    ASSERT_TRUE(serving.Send(MSG_DIVERT, Int32(7) + Int32(1002) + Key("V1") + "Ann 12:00:00\r\nhi\r\n\x02" "1_Ann\x02"));
    const auto asked = target.Next(MSG_CHAT_REQ);
    ASSERT_TRUE(asked);
    EXPECT_EQ(WireFrame::Payload(*asked), request);
    const auto line = target.Next(MSG_CHAT_WEB);
    ASSERT_TRUE(line);
    const std::string_view payload = WireFrame::Payload(*line);
    EXPECT_EQ(payload.substr(0, 41), Int32(7) + Int32(0) + Key("V1") + "1");
    EXPECT_NE(payload.find("Ann 12:00:00\r\nhi\r\n\x02" "1_Ann\x02\x02\x02"), std::string_view::npos);
    EXPECT_EQ(Heard("V1", 1), std::vector<std::string>{"handed over by 1001 to 1002"});
}

// A hand-over to an operator who is not logged on goes nowhere; broken orders
// are dropped, and the link stays for the next one.
TEST_F(ConversationOrdersTest, OrdersThatCannotBeCarriedOutAreDropped) {
    ASSERT_TRUE(serving.Send(MSG_DIVERT, Int32(7) + Int32(1005) + Key("V1") + "x\x02y\x02z"));
    ASSERT_TRUE(serving.Send(MSG_DIVERT, Int32(7) + Int32(1002) + "V1"));
    ASSERT_TRUE(serving.Send(MSG_BLOCK_WEB, Int32(7) + "V1"));
    ASSERT_TRUE(serving.Send(MSG_INTERRUPT_DIALOG, Int32(7)));
    ASSERT_TRUE(serving.Send(MSG_BLOCK_WEB, Int32(7) + Key("V1")));
    ASSERT_TRUE(serving.Send(MSG_CHAT_WEB, Int32(7) + Key("V1") + "1" + "C12:00:00\nbye now\x02" "Ann\x02\x02" +
                                               Key("S1") + "\x02" "page"));
    ASSERT_TRUE(serving.Send(MSG_INTERRUPT_DIALOG, Int32(7) + Key("V1") + "\x02" "1001\x02" "page"));
    EXPECT_EQ(Heard("V1", 3), (std::vector<std::string>{"blocked by 1001", "line 1001 bye now", "ended by 1001"}));
    const auto online = server.Online();
    EXPECT_EQ(online, (std::vector<int>{1001, 1002}));
}

}  // namespace
