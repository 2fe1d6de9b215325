// What the local server answers to an accept and to a page's hand-over.
#include <gtest/gtest.h>

#include "CFrameReader.h"
#include "FrameBytes.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

namespace {

// Cuts the frame header off at CFrameReader::PAYLOAD_OFFSET, so every check below compares payload
// bytes only.
std::string PayloadOf(const std::string& frame) { return frame.substr(CFrameReader::PAYLOAD_OFFSET); }

class ServerAnswersTest : public testing::Test {
protected:
    // The server has to run before either operator logs on, as both connect to its TcpPort; any
    // failed step ends the test there.
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(accepting.LogOn(server.TcpPort()));
        ASSERT_TRUE(other.LogOn(server.TcpPort()));
    }
    VekServerProcess server;
    TestOperator accepting{1001};
    TestOperator other{1002};
};

}  // namespace

TEST_F(ServerAnswersTest, AnAcceptOpensTheVisitorForItsOperatorAndTakesItFromTheOthers) {
    // Only this request carries the ref text, so "ref" in both answers shows the server kept what
    // it passed on.
    const std::string request = Int32(3) + Int32(0) + Key("VK3") + Key("SK3") + "page\x02" "Ann\x02" "ref";
    ASSERT_TRUE(server.Inject(1001, MSG_CHAT_REQ, request));
    ASSERT_TRUE(accepting.Next(MSG_CHAT_REQ));
    ASSERT_TRUE(accepting.Send(MSG_CHAT_REQ, Int32(3) + Key("VK3") + Key("SK3") + "page\x02" "Ann"));
    const std::string head = Int32(3) + Int32(0) + Key("VK3");
    const auto opened = accepting.Next(MSG_WEB_DIALOG);
    ASSERT_TRUE(opened);
    // Both answers repeat the accept's first Int32, add a zero Int32 and the key, then a '1' for
    // the accepting operator or '0' for the other, then name, ref, key and page.
    EXPECT_EQ(PayloadOf(*opened), head + "1Ann\x02" "ref\x02" "SK3\x02" "page");
    const auto taken = other.Next(MSG_WEB_DIALOG);
    ASSERT_TRUE(taken);
    EXPECT_EQ(PayloadOf(*taken), head + "0Ann\x02" "ref\x02" "SK3\x02" "page");
}

TEST_F(ServerAnswersTest, AnAcceptOfAVisitorItNeverPassedUsesTheAcceptsTexts) {
    ASSERT_TRUE(accepting.Send(MSG_CHAT_REQ, Int32(9) + Key("VK9") + Key("SK9") + "from\x02" "2_Bo"));
    const auto opened = accepting.Next(MSG_WEB_DIALOG);
    ASSERT_TRUE(opened);
    // With nothing passed before, name and page come from the accept itself and the ref is empty,
    // hence two \x02 in a row.
    EXPECT_EQ(PayloadOf(*opened), Int32(9) + Int32(0) + Key("VK9") + "12_Bo\x02\x02" "SK9\x02" "from");
}

TEST_F(ServerAnswersTest, AHandOverComesBackAsTheChatPageReadsIt) {
    ASSERT_TRUE(accepting.Send(MSG_TURN_DIALOG, Int32(256) + Key("VK3") + "\x02" "1003"));
    const auto handOver = accepting.Next(MSG_TURN_DIALOG);
    ASSERT_TRUE(handOver);
    const std::string payload = PayloadOf(*handOver);
    EXPECT_EQ(payload, Int32(256) + Int32(0) + Key("VK3") + "\x02" "1003");
    // The two Int32 fields take 8 bytes and 1003 starts at 41, so the key field and its \x02 fill
    // 33 bytes.
    EXPECT_EQ(payload.substr(8, 3), "VK3");
    EXPECT_EQ(payload.substr(41), "1003");
}

// Each broken frame goes first: had it been answered, its answer would be
// the first one to arrive.
TEST_F(ServerAnswersTest, BrokenAcceptsAndHandOversAreDropped) {
    ASSERT_TRUE(accepting.Send(MSG_CHAT_REQ, Int32(9) + "short"));
    ASSERT_TRUE(accepting.Send(MSG_CHAT_REQ, Int32(9) + Key("VK9") + Key("SK9") + "from\x02" "2_Bo"));
    const auto opened = accepting.Next(MSG_WEB_DIALOG);
    ASSERT_TRUE(opened);
    EXPECT_EQ(PayloadOf(*opened).substr(8, 3), "VK9");
    // Without the \x02 before the target this one is dropped, so the answer read below must carry
    // 1004.
    ASSERT_TRUE(accepting.Send(MSG_TURN_DIALOG, Int32(9) + Key("VK9") + "1003"));
    ASSERT_TRUE(accepting.Send(MSG_TURN_DIALOG, Int32(9) + Key("VK9") + "\x02" "1004"));
    const auto handOver = accepting.Next(MSG_TURN_DIALOG);
    ASSERT_TRUE(handOver);
    EXPECT_EQ(PayloadOf(*handOver).substr(41), "1004");
}
