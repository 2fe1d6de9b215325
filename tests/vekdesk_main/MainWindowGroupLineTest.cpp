// A multi-person conversation another operator started reaches the main
// window with its first line: the group record is made from the line.
#include "MainWindowFixture.h"
#include "MsgCodes.h"

namespace {

std::string GroupLine(int sender, int groupId, const std::vector<int>& members) {
    std::string payload = MainWindowTest::Int32(sender) + MainWindowTest::Int32(groupId) + Gbk(L"12:00:00\n大家好") + "\x02";
    for (const int member : members) payload += MainWindowTest::Int32(member);
    return payload;
}

void AddOperator(int userId) {
    auto* user = new strUserInfo();
    user->userId = userId;
    user->state = 1;
    CInfoMgr::Instance()->InsertUser(user);
}

// The members are the sender and the listed ones, without the own operator
// and without operators the store does not know; a second line finds the record.
TEST_F(MainWindowTest, GroupLineOfAnUnknownGroupMakesItsRecord) {
    OpenWindow();
    for (const int userId : {1002, 1003}) AddOperator(userId);
    ASSERT_TRUE(Deliver(MSG_CHAT_GROUP, GroupLine(1002, 777, {kOwnId, 1003, 9999})));
    const strGroupInfo* group = store().FindGroup(777);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->memberIds, (std::vector<std::int32_t>{1002, 1003}));
    EXPECT_EQ(Handed().LastPeer(), group);
    EXPECT_EQ(Handed().LastFrame(), Frame(MSG_CHAT_GROUP, GroupLine(1002, 777, {kOwnId, 1003, 9999})).substr(3));

    ASSERT_TRUE(Deliver(MSG_CHAT_GROUP, GroupLine(1003, 777, {kOwnId, 1002})));
    EXPECT_EQ(store().FindGroup(777), group);
    EXPECT_EQ(Handed().FramesTaken(), 2);

    ASSERT_TRUE(Deliver(MSG_CHAT_GROUP, Int32(1002) + "\x01\x02"));
    EXPECT_EQ(Handed().FramesTaken(), 2);
}

// The members follow the 0x02: a line without one makes a record with none,
// and the line still reaches the group's chat window.
TEST_F(MainWindowTest, GroupLineWithoutSeparatorMakesARecordWithoutMembers) {
    OpenWindow();
    AddOperator(1002);
    const std::string line = Int32(1002) + Int32(778) + Gbk(L"12:00:00\n大家好");
    ASSERT_TRUE(Deliver(MSG_CHAT_GROUP, line));
    const strGroupInfo* group = store().FindGroup(778);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->memberIds.empty());
    EXPECT_EQ(Handed().LastPeer(), group);
    EXPECT_EQ(Handed().LastFrame(), Frame(MSG_CHAT_GROUP, line).substr(3));
}

}  // namespace
