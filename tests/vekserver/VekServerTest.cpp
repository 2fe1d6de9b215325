// The local server as a process: logon, relays, states, bad input and the
// control interface, over loopback.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CUtility.h"
#include "EventWait.h"
#include "FrameBytes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"
#include "WireFrame.h"

namespace {

// Message codes used in this file, sent as the frame's code.
constexpr std::int16_t kMsgChatUser = 0x0001;
constexpr std::int16_t kMsgChatWeb = 0x0002;
constexpr std::int16_t kMsgChatGroup = 0x0003;
constexpr std::int16_t kMsgInputStateUser = 0x0008;
constexpr std::int16_t kMsgInputStateWeb = 0x0009;
constexpr std::int16_t kMsgLogon = 0x2000;
constexpr std::int16_t kMsgChangeState = 0x2001;
constexpr std::int16_t kMsgBulletin = 0x2010;
constexpr std::int16_t kMsgLogonElsewhere = 0x3000;
constexpr std::int16_t kMsgUserStateList = 0x3002;
constexpr std::int16_t kMsgChatReq = 0x4008;
constexpr std::int16_t kMsgUserGroup = 0x6001;

using Records = std::vector<std::vector<std::string>>;

// Empty fields are kept and at least one part is always returned. For "a\x02", the first find
// gives end 1 and the part "a"; then start is 2, find gives npos, substr clamps to the end, and
// the part is "". An empty text yields {""}.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Records separated by 0x03, their fields by 0x04.
Records ParseRecords(std::string_view text) {
    // An empty text therefore yields one record holding one empty field.
    Records records;
    for (const std::string& record : Split(text, '\x03')) records.push_back(Split(record, '\x04'));
    return records;
}

class VekServerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // EXPECT because ASSERT cannot be used in a function that returns a value. The link is
    // returned even after a failed logon, so the test goes on and fails at its own checks.
    std::unique_ptr<TestOperator> LoggedOn(int userId) {
        auto link = std::make_unique<TestOperator>(userId);
        EXPECT_TRUE(link->LogOn(server.TcpPort())) << userId;
        return link;
    }

    VekServerProcess server;
};

// The colleague logs on first, so the manager's operator list shows 1002 with online flag "1". The
// logon reply is the rights string and the operator list, separated by 0x02.
TEST_F(VekServerTest, AcceptedLogonListsRightsOperatorsAndGroups) {
    auto colleague = LoggedOn(1002);
    auto manager = LoggedOn(1001);
    const auto reply = manager->Next(kMsgLogon);
    ASSERT_TRUE(reply);
    const auto rightsAndList = Split(WireFrame::Payload(*reply), '\x02');
    ASSERT_EQ(rightsAndList.size(), 2u);
    EXPECT_EQ(rightsAndList[0], "YSRMVDCBJYH");
    const Records operators = ParseRecords(rightsAndList[1]);
    ASSERT_EQ(operators.size(), 5u);
    for (const auto& record : operators) ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(operators[0][0], "1001");
    EXPECT_EQ(operators[0][2], "1");
    EXPECT_EQ(operators[1][0], "1002");
    EXPECT_EQ(operators[1][2], "1") << "a colleague logged on shows online";
    EXPECT_EQ(operators[2][2], "0");

    // The groups frame holds company groups, then assignments of operator to group. Record 1 has
    // id "2" and parent "1", and the first assignment puts 1001 in group 1.
    const auto groups = manager->Next(kMsgUserGroup);
    ASSERT_TRUE(groups);
    const auto groupsAndAssignments = Split(WireFrame::Payload(*groups), '\x02');
    ASSERT_EQ(groupsAndAssignments.size(), 2u);
    const Records companyGroups = ParseRecords(groupsAndAssignments[0]);
    ASSERT_EQ(companyGroups.size(), 3u);
    EXPECT_EQ(companyGroups[1][0], "2");
    EXPECT_EQ(companyGroups[1][2], "1") << "a sub-group names its parent";
    const Records assignments = ParseRecords(groupsAndAssignments[1]);
    ASSERT_EQ(assignments.size(), 5u);
    EXPECT_EQ(assignments[0], (std::vector<std::string>{"1001", "1"}));
}

// Each state frame is the operator's Int32 id and a state digit: "1" on logon, the digit the
// colleague sent, and "0" once his link is dropped.
TEST_F(VekServerTest, ColleaguesHearOfStateChanges) {
    auto manager = LoggedOn(1001);
    auto colleague = LoggedOn(1002);
    auto online = manager->Next(kMsgChangeState);
    ASSERT_TRUE(online);
    EXPECT_EQ(WireFrame::Payload(*online), Int32(1002) + "1");

    ASSERT_TRUE(colleague->Send(kMsgChangeState, "2"));
    auto busy = manager->Next(kMsgChangeState);
    ASSERT_TRUE(busy);
    EXPECT_EQ(WireFrame::Payload(*busy), Int32(1002) + "2");

    colleague->Link().Disconnect();
    auto offline = manager->Next(kMsgChangeState);
    ASSERT_TRUE(offline);
    EXPECT_EQ(WireFrame::Payload(*offline), Int32(1002) + "0");
}

// The group line is the text, 0x02, then the members' Int32 ids. Each other member gets it with
// the sender's id in front of the group id 77; the sender itself is not awaited.
TEST_F(VekServerTest, GroupLineReachesEveryOtherMember) {
    auto manager = LoggedOn(1001);
    auto second = LoggedOn(1002);
    auto third = LoggedOn(1003);
    const std::string line = std::string("12:00:00\nall of you\x02") + Int32(1001) + Int32(1002) + Int32(1003);
    ASSERT_TRUE(manager->Send(kMsgChatGroup, Int32(77) + line));
    for (TestOperator* member : {second.get(), third.get()}) {
        const auto relayed = member->Next(kMsgChatGroup);
        ASSERT_TRUE(relayed) << member->UserId();
        EXPECT_EQ(WireFrame::Payload(*relayed), Int32(1001) + Int32(77) + line);
    }
}

// A second logon under the same id first tells the earlier link, then closes it. Online lists 1001
// only once.
TEST_F(VekServerTest, LogonElsewhereClosesTheEarlierLink) {
    auto first = LoggedOn(1001);
    auto second = LoggedOn(1001);
    EXPECT_TRUE(first->Next(kMsgLogonElsewhere));
    ASSERT_TRUE(EventWait::Until([&] { return first->LinkLostCount() > 0; }));
    EXPECT_TRUE(second->Link().IsConnected());
    EXPECT_EQ(server.Online(), std::vector<int>{1001});
}

// Told to hold links, the server lets a leaving operator's link go only that
// late, whether he logged on before or after it was told.
TEST_F(VekServerTest, AHeldLinkLetsALeavingOperatorGoOnlyAfterTheHold) {
    // Leave is given 60 s, so how long the wait lasts depends on the server's hold. Only half the
    // hold, 300 ms, is required, leaving timing slack.
    constexpr int kHoldMs = 600;
    auto before = LoggedOn(1001);
    ASSERT_TRUE(server.HoldLeavingLinks(kHoldMs));
    auto after = LoggedOn(1002);
    for (TestOperator* link : {before.get(), after.get()}) {
        QElapsedTimer waited;
        waited.start();
        link->Link().Leave(60000);
        EXPECT_GE(waited.elapsed(), kHoldMs / 2) << link->UserId();
        EXPECT_FALSE(link->Link().IsConnected()) << link->UserId();
    }
}

// Once the lost link has been noticed, the new logon's state list holds five records of five
// bytes, 25 in all: an Int32 id and a state character each, in id order.
TEST_F(VekServerTest, LogonAfterALostLinkGetsTheStateList) {
    auto colleague = LoggedOn(1002);
    auto manager = LoggedOn(1001);
    manager->Link().Disconnect();
    ASSERT_TRUE(EventWait::Until([&] { return server.Online() == std::vector<int>{1002}; }));

    auto again = LoggedOn(1001);
    const auto states = again->Next(kMsgUserStateList);
    ASSERT_TRUE(states);
    const std::string_view records = WireFrame::Payload(*states);
    ASSERT_EQ(records.size(), 25u);
    EXPECT_EQ(records.substr(0, 5), Int32(1001) + "1");
    EXPECT_EQ(records.substr(5, 5), Int32(1002) + "1");
    EXPECT_EQ(records.substr(10, 5), Int32(1003) + "0");
}

// Injection succeeds only for a logged-on operator. Received returns what 1001 sent after logon,
// in order, and empties it, so the poll keeps adding to sent across calls.
TEST_F(VekServerTest, InjectedFrameReachesTheOperatorAndSentFramesCanBeRead) {
    auto manager = LoggedOn(1001);
    const std::string bulletin = Int32(1005) + "\xb9\xab\xb8\xe6\x02";
    ASSERT_TRUE(server.Inject(1001, kMsgBulletin, bulletin));
    const auto injected = manager->Next(kMsgBulletin);
    ASSERT_TRUE(injected);
    EXPECT_EQ(WireFrame::Payload(*injected), bulletin);
    EXPECT_FALSE(server.Inject(1003, kMsgBulletin, bulletin)) << "nobody is logged on as 1003";

    ASSERT_TRUE(manager->Send(0x2016, ""));
    ASSERT_TRUE(manager->Send(kMsgChatUser, Int32(1004) + std::string("a\0b", 3)));
    std::vector<VekServerProcess::Frame> sent;
    ASSERT_TRUE(EventWait::Until([&] {
        for (auto& frame : server.Received(1001)) sent.push_back(frame);
        return sent.size() >= 2;
    }));
    ASSERT_EQ(sent.size(), 2u) << "the logon is not among them";
    EXPECT_EQ(sent[0].code, 0x2016);
    EXPECT_EQ(sent[0].payload, "");
    EXPECT_EQ(sent[1].code, kMsgChatUser);
    EXPECT_EQ(sent[1].payload, Int32(1004) + std::string("a\0b", 3));
    EXPECT_TRUE(server.Received(1001).empty()) << "reading takes them";
}

// Bytes a broken or hostile client might send first.
struct BadInput {
    const char* name;
    std::string bytes;
};

// Runs the test below with each value listed in INSTANTIATE_TEST_SUITE_P.
class VekServerBadInput : public VekServerTest, public testing::WithParamInterface<BadInput> {};

// The raw link never logs on, so closing it must leave both operators online and still relaying to
// each other.
TEST_P(VekServerBadInput, ClosesThatLinkAndServesTheOthers) {
    auto manager = LoggedOn(1001);
    auto colleague = LoggedOn(1002);

    QTcpSocket raw;
    raw.connectToHost("127.0.0.1", server.TcpPort());
    ASSERT_TRUE(raw.waitForConnected(5000));
    raw.write(GetParam().bytes.data(), static_cast<qint64>(GetParam().bytes.size()));
    ASSERT_TRUE(EventWait::Until([&] { return raw.state() == QAbstractSocket::UnconnectedState; }))
        << "the server closes the link that sent " << GetParam().name;

    ASSERT_TRUE(manager->Send(kMsgChatUser, Int32(1002) + "still here"));
    const auto relayed = colleague->Next(kMsgChatUser);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(WireFrame::Payload(*relayed), Int32(1001) + Int32(1002) + "still here");
    EXPECT_EQ(server.Online(), (std::vector<int>{1001, 1002}));
}

// The lambda turns each case's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Frames, VekServerBadInput,
    testing::Values(BadInput{"Oversized", std::string("\xff\xff\xff\x00\x20", 5) + std::string(64, 'x')},
                    BadInput{"JustOverTheLimit", std::string("\x01\x00\x10", 3)},
                    BadInput{"NoCode", std::string("\x01\x00\x00\x00", 4)},
                    BadInput{"BeforeLogon", WireFrame::Encode(kMsgChatUser, Int32(1002) + "sneaky")},
                    BadInput{"ShortLogon", WireFrame::Encode(kMsgLogon, std::string("\xe9\x03", 2))},
                    BadInput{"LogonWithoutSeparator", WireFrame::Encode(kMsgLogon, Int32(1003) + "1234")}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// These are a chat too short for an Int32 recipient, a group line without a 0x02, one whose member
// list is cut short, a state "9", and then one good line.
TEST_F(VekServerTest, BrokenColleagueFramesAreDroppedNotRelayed) {
    auto manager = LoggedOn(1001);
    auto colleague = LoggedOn(1002);
    ASSERT_TRUE(manager->Send(kMsgChatUser, "\xea\x03"));
    ASSERT_TRUE(manager->Send(kMsgChatGroup, Int32(5) + "no members"));
    ASSERT_TRUE(manager->Send(kMsgChatGroup, Int32(5) + "x\x02" + "\xea\x03\x00"));
    ASSERT_TRUE(manager->Send(kMsgChangeState, "9"));
    ASSERT_TRUE(manager->Send(kMsgChatUser, Int32(1002) + "after"));

    std::vector<std::string> relayed;
    char frame[4096];
    // Each poll drains what the colleague has received and keeps only chat frames. The first kept
    // frame must be "after", so none of the broken ones came through, and the sender's link stays
    // open.
    ASSERT_TRUE(EventWait::Until([&] {
        for (int length; (length = colleague->Link().Recv(frame, sizeof frame)) > 0;) {
            const std::string whole(frame, static_cast<std::size_t>(length));
            const auto code = WireFrame::Code(whole);
            if (code == kMsgChatUser || code == kMsgChatGroup) relayed.push_back(whole);
        }
        return !relayed.empty();
    }));
    ASSERT_EQ(relayed.size(), 1u) << "nothing broken came before the good line";
    EXPECT_EQ(WireFrame::Payload(relayed[0]), Int32(1001) + Int32(1002) + "after");
    EXPECT_TRUE(manager->Link().IsConnected());
}

// A large company for trying the client out: the added colleagues follow the
// built-in operators, sit in the groups in turn and can log on.
TEST(VekServerColleagues, OptionAddsColleaguesInTheGroups) {
    // Adding 1000 colleagues after the five built-in operators gives 1005 operators, ids 1006 to
    // 2005. Their names come through WToC.
    VekServerProcess large;
    ASSERT_TRUE(large.Start({"--no-demo", "--colleagues", "1000"}));
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(large.TcpPort()));
    const auto reply = manager.Next(kMsgLogon);
    ASSERT_TRUE(reply);
    const Records operators = ParseRecords(Split(WireFrame::Payload(*reply), '\x02')[1]);
    ASSERT_EQ(operators.size(), 1005u);
    EXPECT_EQ(operators[5], (std::vector<std::string>{"1006", CUtility::Instance()->WToC(L"同事1006"), "0"}));
    EXPECT_EQ(operators.back()[0], "2005");

    const auto groups = manager.Next(kMsgUserGroup);
    ASSERT_TRUE(groups);
    const Records assignments = ParseRecords(Split(WireFrame::Payload(*groups), '\x02')[1]);
    ASSERT_EQ(assignments.size(), 1005u);
    // The groups go in turn: i=5 gives 1+1%3=2, i=6 gives 3, and i=7 gives 1.
    for (std::size_t i = 5; i < 8; ++i) EXPECT_EQ(assignments[i][1], std::to_string(1 + (i - 4) % 3)) << i;
    TestOperator added(2005);
    EXPECT_TRUE(added.LogOn(large.TcpPort()));
}

// A count that is not a number makes Start fail.
TEST(VekServerColleagues, BadCountIsRefused) {
    VekServerProcess refused;
    EXPECT_FALSE(refused.Start({"--no-demo", "--colleagues", "many"}));
}

TEST(VekServerDemo, VisitorsAskForChats) {
    VekServerProcess demo;
    // A 20 ms demo period makes a visitor's request arrive quickly. Bytes 8 to 11 of the payload
    // start the visitor key, and past byte 72 come three fields separated by 0x02.
    ASSERT_TRUE(demo.Start({"--demo", "--demo-period", "20"}));
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(demo.TcpPort()));
    const auto request = manager.Next(kMsgChatReq);
    ASSERT_TRUE(request);
    const std::string_view payload = WireFrame::Payload(*request);
    ASSERT_GT(payload.size(), 72u);
    EXPECT_EQ(payload.substr(8, 4), "V100") << "one of the demo visitors";
    EXPECT_EQ(Split(payload.substr(72), '\x02').size(), 3u);
}

// The played colleagues change state by themselves, one move per round in
// a fixed turn; the operator may log on in the middle of it.
TEST(VekServerDemo, PlayedColleaguesChangeState) {
    // The logon may fall anywhere in the cycle, so the first move is looked up and the second must
    // be the next one, wrapping around. If the first is index 4, (1005, "1"), the next is index 0.
    const std::vector<std::string> turn = {Int32(1004) + "2", Int32(1005) + "3", Int32(1004) + "0",
                                           Int32(1004) + "1", Int32(1005) + "1"};
    VekServerProcess demo;
    ASSERT_TRUE(demo.Start({"--demo", "--demo-period", "20"}));
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(demo.TcpPort()));
    std::vector<std::string> moves;
    while (moves.size() < 2) {
        const auto change = manager.Next(kMsgChangeState);
        ASSERT_TRUE(change);
        moves.emplace_back(WireFrame::Payload(*change));
    }
    const auto first = std::find(turn.begin(), turn.end(), moves[0]);
    ASSERT_NE(first, turn.end());
    EXPECT_EQ(moves[1], turn[(first - turn.begin() + 1) % turn.size()]);
}

// A password change answers 0, 2 (old password wrong) or 1 (refused, or a
// request without the zero byte between the passwords); the other options
// requests answer success until told to refuse.
TEST_F(VekServerTest, OptionsRequests) {
    // stored encrypts the string in place through its buffer. A change request is the old
    // password, a zero byte and the new one; each answer is two bytes.
    constexpr std::int16_t kMsgSetMyInfo = 0x2008, kMsgSetPwd = 0x2009, kMsgSetAutoReply = 0x2026,
                           kMsgSetInputPreview = 0x2028;
    auto manager = LoggedOn(1001);
    const auto answer = [&](std::int16_t code, const std::string& payload) {
        EXPECT_TRUE(manager->Send(code, payload));
        const auto reply = manager->Next(code);
        return reply ? std::string(WireFrame::Payload(*reply)) : std::string("none");
    };
    const auto stored = [](std::string password) {
        CUtility::Instance()->EncryptString(password.data());
        return password;
    };
    const std::string zero(1, '\0');
    const std::string changed("\0\0", 2), refused("\x01\0", 2), wrongOld("\x02\0", 2);
    EXPECT_EQ(answer(kMsgSetPwd, stored("1234") + stored("abc")), refused);
    EXPECT_EQ(answer(kMsgSetPwd, stored("9999") + zero + stored("abc")), wrongOld);
    EXPECT_EQ(answer(kMsgSetPwd, stored("1234") + zero + stored("abc")), changed);
    // The change took effect: the old password no longer logs on, the new one does.
    EXPECT_FALSE(TestOperator(1001, "1234").LogOn(server.TcpPort()));
    EXPECT_TRUE(TestOperator(1001, "abc").LogOn(server.TcpPort()));

    // Reassigning drops the 1001 link. Details are echoed back, and the input preview needs four
    // bytes, so a single byte answers "N".
    manager = LoggedOn(1002);
    const std::string details = "a\x02\x02\x02\x02\x02\x02\x02";
    const std::string previewOn("\x01\0\0\0", 4);
    EXPECT_EQ(answer(kMsgSetMyInfo, details), details);
    EXPECT_EQ(answer(kMsgSetAutoReply, "1\x02" "10\x02" "a\x02" "20\x02" "b"), "Y");
    EXPECT_EQ(answer(kMsgSetInputPreview, previewOn), "Y");
    EXPECT_EQ(answer(kMsgSetInputPreview, "\x01"), "N");
    // While refused, my info answers empty, the password "1", and the rest "N". Lifting the
    // refusal for auto-reply alone restores only its "Y".
    for (std::int16_t code : {kMsgSetMyInfo, kMsgSetPwd, kMsgSetAutoReply, kMsgSetInputPreview})
        ASSERT_TRUE(server.Refuse(code, true));
    EXPECT_EQ(answer(kMsgSetMyInfo, details), "");
    EXPECT_EQ(answer(kMsgSetPwd, stored("1234") + zero + stored("x")), refused);
    EXPECT_EQ(answer(kMsgSetAutoReply, "0"), "N");
    EXPECT_EQ(answer(kMsgSetInputPreview, previewOn), "N");
    ASSERT_TRUE(server.Refuse(kMsgSetAutoReply, false));
    EXPECT_EQ(answer(kMsgSetAutoReply, "0"), "Y");
}

// A played visitor or colleague answers a line: typing, the answer, typing
// stopped. A visitor answers only what the operator typed: a line sent
// without the operator's typing notice (the quick reply while away, a timed
// auto-reply) gets no answer, or each conversation would answer itself for ever.
TEST(VekServerDemo, PlayedPartiesTypeAndAnswer) {
    VekServerProcess demo;
    // A period of ten minutes keeps demo events out of the way of this test.
    ASSERT_TRUE(demo.Start({"--demo", "--demo-period", "600000"}));
    TestOperator manager(1001);
    ASSERT_TRUE(manager.LogOn(demo.TcpPort()));
    std::string key = "V1002";
    // The visitor key is padded with zeros to 32 bytes.
    key.resize(32, '\0');
    ASSERT_TRUE(manager.Send(kMsgChatWeb, Int32(2) + key + "1" + "12:00:00\nquick reply\x02"));
    ASSERT_TRUE(manager.Send(kMsgInputStateWeb, Int32(2) + "1" + key));
    ASSERT_TRUE(manager.Send(kMsgChatWeb, Int32(2) + key + "1" + "12:00:00\nhello\x02"));
    ASSERT_TRUE(manager.Send(kMsgInputStateWeb, Int32(2) + "0" + key));
    ASSERT_TRUE(manager.Send(kMsgChatWeb, Int32(2) + key + "1" + "12:00:01\nauto-reply\x02"));
    // A visitor starts typing as soon as a line comes and answers 1.5 s later:
    // an answer to either untyped line would show as a second notice first.
    const std::vector<std::string> upToAnswer = manager.UpTo(kMsgChatWeb);
    // UpTo collects frames up to the first chat line. Exactly one typing notice before it means
    // only the typed "hello" was answered, and bytes 8 to 39 of the answer hold the key.
    ASSERT_FALSE(upToAnswer.empty());
    EXPECT_EQ(WireFrame::Payload(upToAnswer.back()).substr(8, 32), key);
    std::vector<std::string> notices;
    for (const std::string& frame : upToAnswer) {
        if (WireFrame::Code(frame) == kMsgInputStateWeb) notices.emplace_back(WireFrame::Payload(frame).substr(8));
    }
    EXPECT_EQ(notices, std::vector<std::string>{"1" + key});
    const auto stopped = manager.Next(kMsgInputStateWeb);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(WireFrame::Payload(*stopped).substr(8, 1), "0");

    // The colleague 1004 answers with typing "1", a line, then typing "0". Each notice is his id,
    // the operator's id and the state.
    ASSERT_TRUE(manager.Send(kMsgChatUser, Int32(1004) + "12:00:01\nhi"));
    const auto first = manager.Next(kMsgInputStateUser);
    ASSERT_TRUE(first);
    EXPECT_EQ(WireFrame::Payload(*first), Int32(1004) + Int32(1001) + "1");
    ASSERT_TRUE(manager.Next(kMsgChatUser));
    const auto second = manager.Next(kMsgInputStateUser);
    ASSERT_TRUE(second);
    EXPECT_EQ(WireFrame::Payload(*second), Int32(1004) + Int32(1001) + "0");
}

}  // namespace
