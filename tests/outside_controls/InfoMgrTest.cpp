/*
 * Tests for the CInfoMgr singleton store. It holds the operator list (strUserInfo records linked
 * through next, online before offline), visitors found by 32-byte keys, own and logon details,
 * groups, phrases and supervision records. The helpers allocate records with new and hand them to
 * the store. TearDown releases the singleton so each test starts from a new Instance. The first
 * test checks that records taken out of the store stay readable by whoever still holds them.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CInfoMgr.h"

namespace {

class StoreTest : public testing::Test {
protected:
    // Without this release, records from one test would still be in the store for the next.
    void TearDown() override { CInfoMgr::Release(); }

    static CInfoMgr* Store() { return CInfoMgr::Instance(); }
    // The state is stored in 16 bits, so for example 65536 becomes 0. Nothing here deletes the
    // record.
    static strUserInfo* User(int id, int state, const wchar_t* name = L"") {
        auto* user = new strUserInfo;
        user->userId = id;
        user->state = static_cast<std::int16_t>(state);
        user->name = name;
        return user;
    }
    static strWebInfo* Web(const char* key) {
        auto* web = new strWebInfo;
        // strncpy copies at most VISITOR_KEY_BYTES bytes and pads shorter keys with NULs.
        std::strncpy(web->visitorId, key, VISITOR_KEY_BYTES);
        return web;
    }
    static std::vector<int> UserIds() {
        std::vector<int> ids;
        // Walks from the list head through next, so the vector shows the store's own order.
        for (const strUserInfo* u = Store()->GetUserList(); u; u = u->next) ids.push_back(u->userId);
        return ids;
    }
};

TEST_F(StoreTest, RecordsStayReadableAfterTheyLeaveTheStore) {
    strUserInfo* colleague = User(1002, 1, L"李娜");
    strWebInfo* visitor = Web("visitor-key");
    auto* supervised = new supUser;
    std::strcpy(supervised->visitorId, "visitor-key");
    strUserInfo* oldMe = User(1001, 1, L"我");
    Store()->InsertUser(colleague);
    Store()->InsertWeb(visitor);
    Store()->InsertSupUser(supervised);
    Store()->SetMyInfo(oldMe);

    // Each of the four records leaves the store by a different way: clearing, deleting by key,
    // deleting supervision by visitor, and replacing own details.
    Store()->ClearUser();
    Store()->DeleteWeb("visitor-key");
    Store()->DeleteSupUser("visitor-key");
    Store()->SetMyInfo(User(1001, 2, L"我"));

    EXPECT_EQ(Store()->FindUser(1002), nullptr);
    EXPECT_EQ(Store()->FindWeb("visitor-key"), nullptr);
    EXPECT_EQ(Store()->GetUserCount(), 0);
    EXPECT_EQ(Store()->GetSupUserCount(), 0);
    // Windows still hold these pointers; the sanitizer checks the reads.
    EXPECT_EQ(colleague->name, L"李娜");
    EXPECT_STREQ(visitor->visitorId, "visitor-key");
    // The record still carries the kind it was made with after it has left the store.
    EXPECT_EQ(supervised->kind, PeerKind::SupUser);
    EXPECT_EQ(oldMe->name, L"我");
    EXPECT_EQ(Store()->GetMyInfo()->state, 2);
}

TEST_F(StoreTest, OnlineOperatorsStayAheadOfOfflineOnes) {
    Store()->InsertUser(User(1, 1));
    Store()->InsertUser(User(2, 0));
    Store()->InsertUser(User(3, 2));
    // State 2 counts as online like 1, so operator 3 goes ahead of offline operator 2.
    EXPECT_EQ(UserIds(), (std::vector<int>{1, 3, 2}));
    // Going offline moves operator 1 to the end (3, 2, 1). Coming back with state 3 puts it behind
    // the last online one (3, 1, 2) and also sets the new name.
    EXPECT_TRUE(Store()->UpdateUser(1, 0, L""));
    EXPECT_EQ(UserIds(), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(Store()->UpdateUser(1, 3, L"新名"));
    EXPECT_EQ(UserIds(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Store()->FindUser(1)->name, L"新名");
    // An unknown id returns false and adds no record.
    EXPECT_FALSE(Store()->UpdateUser(99, 1, L""));
    EXPECT_EQ(Store()->GetUserCount(), 3);
}

// Each step inserts a new operator or changes one's state; the list is read
// back after every step, so the moved record and the ends of both parts
// (online first, offline after, arrival order within each) stay right.
TEST_F(StoreTest, StateChangesKeepOnlineOperatorsFirstInArrivalOrder) {
    // insert says whether the step inserts or updates. order is the whole list expected after the
    // step.
    struct Step {
        bool insert;
        int userId;
        int state;
        std::vector<int> order;
    };
    const Step steps[] = {
        {true, 1, 1, {1}},
        {true, 2, 0, {1, 2}},
        {true, 3, 2, {1, 3, 2}},
        {true, 4, 0, {1, 3, 2, 4}},
        {true, 5, 3, {1, 3, 5, 2, 4}},
        {false, 3, 0, {1, 5, 2, 4, 3}},     // busy to offline: to the end
        {false, 4, 1, {1, 5, 4, 2, 3}},     // offline to online: behind the last online one
        {false, 1, 2, {1, 5, 4, 2, 3}},     // online to busy stays
        {false, 2, 0, {1, 5, 4, 2, 3}},     // offline to offline stays
        {false, 4, 0, {1, 5, 2, 3, 4}},     // the last online one leaves
        {false, 1, 0, {5, 2, 3, 4, 1}},     // the head leaves
        {false, 5, 0, {2, 3, 4, 1, 5}},     // nobody online
        {false, 3, 1, {3, 2, 4, 1, 5}},     // the first to come back heads the list
        {false, 5, 3, {3, 5, 2, 4, 1}},     // the last one comes back
        {true, 6, 0, {3, 5, 2, 4, 1, 6}},   // a new offline one goes last
        {true, 7, 1, {3, 5, 7, 2, 4, 1, 6}},
        {false, 6, 1, {3, 5, 7, 6, 2, 4, 1}},
        {false, 7, 65536, {3, 5, 6, 2, 4, 1, 7}},  // 0 in 16 bits: offline
    };
    for (const Step& step : steps) {
        // Names the failing step in the test output.
        SCOPED_TRACE(testing::Message() << (step.insert ? "insert " : "update ") << step.userId << " state " << step.state);
        if (step.insert) {
            Store()->InsertUser(User(step.userId, step.state));
        } else {
            ASSERT_TRUE(Store()->UpdateUser(step.userId, step.state, L""));
            // The state is compared after the same 16-bit cast the store applies.
            EXPECT_EQ(Store()->FindUser(step.userId)->state, static_cast<std::int16_t>(step.state));
        }
        EXPECT_EQ(UserIds(), step.order);
    }
    // The seven inserts are all still held, since updates neither add nor remove records.
    EXPECT_EQ(Store()->GetUserCount(), 7);
}

TEST_F(StoreTest, UnknownOperatorChangesNothing) {
    // Own record 1001 is not in the operator list, so neither FindUser nor UpdateUser reaches it
    // and its state stays 1.
    Store()->SetMyInfo(User(1001, 1));
    Store()->InsertUser(User(1, 1));
    Store()->InsertUser(User(2, 0));
    // 0 and -1 are not special ids; like any unknown id they find nothing.
    for (const int unknown : {0, 3, -1, 1001}) {
        EXPECT_EQ(Store()->FindUser(unknown), nullptr) << unknown;
        EXPECT_FALSE(Store()->UpdateUser(unknown, 0, L"x")) << unknown;
    }
    EXPECT_EQ(UserIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Store()->GetMyInfo()->state, 1);
}

// A new logon list replaces the old one: nothing of the old list may be found
// or moved any more, and a newcomer with an old id is the one found.
TEST_F(StoreTest, ClearedOperatorsAreNeverFoundAgain) {
    strUserInfo* old1 = User(1, 1);
    strUserInfo* old2 = User(2, 0);
    Store()->InsertUser(old1);
    Store()->InsertUser(old2);
    // ClearUser empties the head and unlinks old records, so old1->next is null and an old record
    // cannot lead back into a new list.
    Store()->ClearUser();
    EXPECT_EQ(Store()->GetUserList(), nullptr);
    EXPECT_EQ(old1->next, nullptr);
    EXPECT_FALSE(Store()->UpdateUser(2, 1, L""));

    strUserInfo* new2 = User(2, 0);
    Store()->InsertUser(User(3, 0));
    Store()->InsertUser(new2);
    EXPECT_EQ(Store()->FindUser(1), nullptr);
    EXPECT_EQ(Store()->FindUser(2), new2);
    // Only the new record under id 2 moves ahead of 3; the cleared old2 keeps state 0.
    EXPECT_TRUE(Store()->UpdateUser(2, 1, L""));
    EXPECT_EQ(UserIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(old2->state, 0);
    EXPECT_EQ(Store()->GetUserCount(), 2);
}

// Two records under one id: the one nearer the head is found, whichever that
// is after a move.
TEST_F(StoreTest, OperatorListedTwiceIsFoundNearestTheHead) {
    strUserInfo* first = User(5, 1, L"first");
    strUserInfo* second = User(5, 1, L"second");
    Store()->InsertUser(first);
    Store()->InsertUser(second);
    // FindUser scans from the head. The update changes first, the record nearest the head, and
    // moves it to the end, so second becomes both head and the one found.
    EXPECT_EQ(Store()->FindUser(5), first);
    EXPECT_TRUE(Store()->UpdateUser(5, 0, L""));
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(Store()->FindUser(5), second);
    EXPECT_EQ(Store()->GetUserList(), second);
}

TEST_F(StoreTest, RecordInsertedTwiceIsHeldOnce) {
    strUserInfo* user = User(7, 1);
    Store()->InsertUser(user);
    // Inserting the same pointer again keeps a single entry.
    Store()->InsertUser(user);
    EXPECT_EQ(UserIds(), (std::vector<int>{7}));
    EXPECT_EQ(Store()->GetUserCount(), 1);
}

TEST_F(StoreTest, VisitorsAreFoundByTheirFull32ByteKey) {
    const std::string key32 = "0123456789abcdef0123456789ABCDEF";
    // Each InsertWeb raises this number by one.
    const int numberBefore = Store()->GetWebNameNumber();
    Store()->InsertWeb(Web(key32.c_str()));
    EXPECT_EQ(Store()->GetWebNameNumber(), numberBefore + 1);
    ASSERT_NE(Store()->FindWeb(key32.c_str()), nullptr);
    // A 31-character prefix of the key does not match, so keys are compared in full.
    EXPECT_EQ(Store()->FindWeb("0123456789abcdef0123456789ABCDE"), nullptr);
    // The second key of 39 characters is kept as its first 32 bytes, as the check below shows.
    EXPECT_TRUE(Store()->UpdateWeb(key32.c_str(), 1, 77, 0, "second-key-that-is-longer-than-32-bytes", L"来自"));
    const strWebInfo* visitor = Store()->FindWeb(key32.c_str());
    EXPECT_EQ(visitor->siteId, 77);
    EXPECT_EQ(std::string(visitor->secondId), "second-key-that-is-longer-than-3");
    EXPECT_EQ(visitor->requestField0, L"来自");
    EXPECT_FALSE(Store()->UpdateWeb("unknown", 1, 1, 0));
}

TEST_F(StoreTest, OwnDetailsFromTextKeepWhatIsMissing) {
    Store()->SetMyInfo(User(1001, 1, L"old"));
    Store()->GetMyInfo()->greeting = L"hi";
    // The text gives name, real name and mobile separated by \x02. The greeting is not in it, so
    // "hi" stays.
    const std::string text = "name\x02real\x02" "139";
    Store()->SetMyInfo(text.data(), static_cast<int>(text.size()));
    const strUserInfo* me = Store()->GetMyInfo();
    EXPECT_EQ(me->name, L"name");
    EXPECT_EQ(me->realName, L"real");
    EXPECT_EQ(me->mobile, L"139");
    EXPECT_EQ(me->greeting, L"hi");
}

TEST_F(StoreTest, LogonPasswordIsCutToItsField) {
    const std::string longPassword(2000, 'p');
    // A 2000-byte password is cut to PASSWORD_SIZE - 1 bytes so a NUL fits after it.
    Store()->SetLogonInfo(1001, longPassword.c_str(), true);
    EXPECT_EQ(Store()->GetUserId(), 1001);
    EXPECT_EQ(std::strlen(Store()->GetLogonInfo()->password), static_cast<size_t>(strLogonInfo::PASSWORD_SIZE - 1));
    EXPECT_TRUE(Store()->GetLogonInfo()->remember);
}

TEST_F(StoreTest, GroupConversationsGetDistinctIds) {
    strGroupInfo* first = Store()->InsertGroup();
    strGroupInfo* second = Store()->InsertGroup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, PeerKind::Group);
    EXPECT_NE(first->groupId, second->groupId);
}

TEST_F(StoreTest, PhrasesAndSupervisionAreFoundByTheirKeys) {
    auto* phrase = new strPublicPhraseInfo;
    phrase->title = L"问候";
    phrase->content = L"您好";
    // Phrases are found by title, and FindPharse returns the content, or an empty string for an
    // unknown title.
    Store()->InsertPublicPharse(phrase);
    EXPECT_EQ(Store()->FindPharse(L"问候"), L"您好");
    EXPECT_TRUE(Store()->FindPharse(L"无").empty());
    auto* supervised = new supUser;
    supervised->chatId = L"c-1";
    Store()->InsertSupUser(supervised);
    // Supervision records are found by chat id. Updating one sets its mode, and an unknown chat id
    // returns false.
    EXPECT_TRUE(Store()->UpdateSupUser(L"c-1", 1));
    EXPECT_EQ(Store()->FindSupUser(L"c-1")->mode, 1);
    EXPECT_FALSE(Store()->UpdateSupUser(L"c-2", 1));
}

// By visitor every record of that visitor goes; by record only that one.
TEST_F(StoreTest, SupervisionRecordsGoByVisitorOrOneByOne) {
    std::vector<supUser*> records;
    // Visitor V1 has chats c-1 and c-3, and V2 has c-2 and c-4.
    for (const auto& [key, chatId] : {std::pair{"V1", L"c-1"}, std::pair{"V2", L"c-2"}, std::pair{"V1", L"c-3"},
                                      std::pair{"V2", L"c-4"}}) {
        auto* record = new supUser;
        std::strcpy(record->visitorId, key);
        record->chatId = chatId;
        Store()->InsertSupUser(record);
        records.push_back(record);
    }
    Store()->DeleteSupUser("V1");
    EXPECT_EQ(Store()->FindSupUser(L"c-1"), nullptr);
    EXPECT_EQ(Store()->FindSupUser(L"c-3"), nullptr);
    EXPECT_EQ(Store()->GetSupUserCount(), 2);
    // Deleting the same record a second time removes nothing more, so only c-2 remains.
    Store()->DeleteSupUser(*records[3]);
    Store()->DeleteSupUser(*records[3]);
    EXPECT_EQ(Store()->FindSupUser(L"c-2"), records[1]);
    EXPECT_EQ(Store()->FindSupUser(L"c-4"), nullptr);
    EXPECT_EQ(Store()->GetSupUserCount(), 1);
}

TEST_F(StoreTest, GroupStartedElsewhereIsFoundByItsId) {
    strGroupInfo* own = Store()->InsertGroup();
    // Given an id, InsertGroup uses it as it stands. Without one, the store picks an id different
    // from the other groups.
    strGroupInfo* theirs = Store()->InsertGroup(777);
    EXPECT_EQ(theirs->groupId, 777);
    EXPECT_EQ(Store()->FindGroup(777), theirs);
    EXPECT_EQ(Store()->FindGroup(own->groupId), own);
    EXPECT_EQ(Store()->FindGroup(778), nullptr);
}

}  // namespace
