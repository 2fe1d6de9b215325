// The local server's SMS service: the details it gives each operator, a
// binding the others then see, and the requests it refuses.
#include <gtest/gtest.h>

#include <string>

#include "CUtility.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

namespace {

// Ask cuts this many bytes off the whole frame that Next returns, so each comparison sees only the
// payload.
constexpr std::size_t kHead = 5;  // frame length and code

class SmsDeskTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(manager.LogOn(server.TcpPort()));
        ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
    }
    // The payload of the answer to a request.
    std::string Ask(TestOperator& who, std::int16_t code, const std::string& payload) {
        // EXPECT rather than ASSERT, because the helper returns a value; a failed send is recorded
        // and the wait for an answer still runs.
        EXPECT_TRUE(who.Send(code, payload));
        // Next waits for a frame with the same code as the request. When none comes, the literal
        // "(none)" is returned, which no expected answer equals, so the caller's comparison fails
        // visibly.
        const auto answer = who.Next(code);
        return answer ? answer->substr(kHead) : std::string("(none)");
    }
    // The layout is four zero bytes, the alerts byte, the number, zeros up to byte 20, then the
    // seats list and a closing zero. For example, 4 + 1 + 11 digits = 16 bytes, padded with 4
    // zeros.
    static std::string Details(char alerts, const std::string& number, const std::string& seats) {
        std::string payload(4, '\0');
        payload += alerts;
        payload += number;
        // resize also cuts off any number longer than 15 characters.
        payload.resize(20, '\0');
        return payload + seats + '\0';
    }

    VekServerProcess server;
    TestOperator manager{1001};
    TestOperator colleague{1002};
};

// The asker is left out of its own seats list. The MSG_SET_SMS payload is the alerts byte and then
// the number, so "1" + "13912345678" binds with alerts '1'. After that, the colleague appears in
// the manager's list.
TEST_F(SmsDeskTest, DetailsNameTheOwnBindingAndTheOthersNumbers) {
    EXPECT_EQ(Ask(colleague, MSG_GET_SMS_INFO, ""),
              Details('1', "13800138002", "1003\x03" "13900139003\x02" "1004\x03" "15000150004"));
    EXPECT_EQ(Ask(manager, MSG_SET_SMS, "113912345678"), "Y");
    EXPECT_EQ(Ask(manager, MSG_GET_SMS_INFO, ""),
              Details('1', "13912345678",
                      "1002\x03" "13800138002\x02" "1003\x03" "13900139003\x02" "1004\x03" "15000150004"));
    // After the unbinding, substr(20) skips the fixed head and compares only the list. The unbound
    // 1002 disappears from it, and the manager's new number shows in the colleague's list.
    EXPECT_EQ(Ask(colleague, MSG_SET_SMS, "0"), "Y") << "no number unbinds";
    EXPECT_EQ(Ask(manager, MSG_GET_SMS_INFO, "").substr(20),
              std::string("1003\x03" "13900139003\x02" "1004\x03" "15000150004") + '\0');
    EXPECT_EQ(Ask(colleague, MSG_GET_SMS_INFO, "").substr(20),
              std::string("1001\x03" "13912345678\x02" "1003\x03" "13900139003\x02" "1004\x03" "15000150004") + '\0');
}

TEST_F(SmsDeskTest, MalformedAndRefusedRequestsAreAnsweredNo) {
    // A refused send answers 'N' followed by the server's text converted by WToC.
    const std::string badFormat = std::string("N") + CUtility::Instance()->WToC(L"短信格式错误");
    const std::pair<std::string, std::string> sends[] = {
        {"hello", badFormat},                               // no 0x02
        {"hello\x02", badFormat},                           // no recipient
        {"hello\x02" "13800000001", badFormat},             // a number without its 0x04
        {"hello\x02" "1380000000a\x04", badFormat},         // not digits
        {"hello\x02" "13800000001\x04" "139\x04", "Y"},
    };
    // Each recipient must be digits ended by 0x04. Only the last send is accepted, and it is
    // recorded once as the sender, the recipients joined by a comma, and the text. "139" passes
    // even though it is short.
    for (const auto& [payload, answer] : sends) EXPECT_EQ(Ask(manager, MSG_SMS_SEND, payload), answer) << payload;
    EXPECT_EQ(server.SmsSent(), (std::vector<std::string>{"1001 13800000001,139 hello"}));

    // Each of these bindings is answered "N" and changes nothing.
    for (const char* binding : {"", "2", "1abc", "1123456789012345"}) EXPECT_EQ(Ask(manager, MSG_SET_SMS, binding), "N");

    // Once the SMS service is told to fail, a send answers "N" plus the given text, a binding
    // answers "N", and nothing is recorded as sent. Setting it back to true makes bindings succeed
    // again.
    ASSERT_TRUE(server.SetSmsAnswer(false, "停机维护"));
    EXPECT_EQ(Ask(manager, MSG_SMS_SEND, "hi\x02" "13800000001\x04"), std::string("N") + CUtility::Instance()->WToC(L"停机维护"));
    EXPECT_EQ(Ask(manager, MSG_SET_SMS, "0"), "N");
    EXPECT_TRUE(server.SmsSent().empty());
    ASSERT_TRUE(server.SetSmsAnswer(true));
    EXPECT_EQ(Ask(manager, MSG_SET_SMS, "0"), "Y");
}

}  // namespace
