// Supervision of visitor conversations: the records a serving operator's
// page keeps, the copies it sends and takes, and the manager's supervised
// page; over the local server with the manager and a colleague logged on.
#include <algorithm>
#include <functional>

#include "chat/ChatClock.h"
#include "chat/SupervisionPayloads.h"
#include "common/CMsgDlg.h"
#include "ChatServerFixture.h"
#include "CMsgProc.h"
#include "CUtility.h"
#include "EventWait.h"
#include "MsgCodes.h"
#include "requests/CDivertDlg.h"
#include "WireFrame.h"

namespace {

// MSG_SUPERVISE_USER as the serving operator receives it from a manager.
std::string SuperviseUser(int managerId, const char* key, const std::string& text) {
    return ChatPageTest::Int32(managerId) + ChatPageTest::Int32(ChatPageTest::kOwnId) + ChatPageTest::Key(key) +
           "\x02" + text;
}

// MSG_SUPERVISE_CHAT as received: the sender in front of what was sent.
std::string SuperviseChat(int senderId, int addressee, const char* key, const std::wstring& text) {
    return ChatPageTest::Int32(senderId) + ChatPageTest::Int32(addressee) + ChatPageTest::Key(key) + "\x02" +
           ChatPageTest::Gbk(text.c_str());
}

class ChatSupervisionTest : public ChatPageTest {
protected:
    supUser* Record(const char* key, int managerId, const wchar_t* chatId, int mode = 0) {
        auto* record = new supUser();
        std::strncpy(record->visitorId, key, VISITOR_KEY_BYTES);
        record->managerId = managerId;
        record->chatId = chatId;
        record->mode = mode;
        store().InsertSupUser(record);
        return record;
    }
    std::vector<const supUser*> Records() const {
        std::vector<const supUser*> records;
        for (const supUser* r = store().GetListSupUser(); r; r = r->next) records.push_back(r);
        return records;
    }
};

TEST(SupervisionPayloadsTest, CopyLayoutAndLongLines) {
    const std::string copy = SupervisionPayloads::Chat(1003, "V1", "c-1", "Wang", "2024-03-09 12:30:05", "hello");
    EXPECT_EQ(copy, ChatPageTest::Int32(1003) + ChatPageTest::Key("V1") + "\x02" "c-1\x02Wang\x02" "2024-03-09 12:30:05\x02hello");
    const std::string longLine = ChatPageTest::Gbk(std::wstring(1500, L'长').c_str());
    const std::string cut = SupervisionPayloads::Chat(1003, "V1", "c-1", "Wang", "t", longLine);
    EXPECT_LE(cut.size(), 2048u);
    EXPECT_EQ((cut.size() - (cut.rfind('\x02') + 1)) % 2, 0u);
}

// The manager's MSG_SUPERVISE_USER is taken only by the page of the visitor
// it names; a new chat id replaces the visitor's record, the same chat id
// changes only the mode.
TEST_F(ChatSupervisionTest, SuperviseUserKeepsOneRecordPerVisitor) {
    ASSERT_TRUE(Open(AddVisitor("V1001", L"1_北京访客")));
    EXPECT_FALSE(Deliver(MSG_SUPERVISE_USER, SuperviseUser(1003, "V2", "c-1\x02" "0")));
    EXPECT_TRUE(Records().empty());

    EXPECT_TRUE(Deliver(MSG_SUPERVISE_USER, SuperviseUser(1003, "V1001", "c-1\x02" "0")));
    ASSERT_EQ(Records().size(), 1u);
    const supUser* first = Records()[0];
    EXPECT_EQ(first->managerId, 1003);
    EXPECT_STREQ(first->visitorId, "V1001");
    EXPECT_EQ(first->chatId, L"c-1");
    EXPECT_EQ(first->mode, 0);

    EXPECT_TRUE(Deliver(MSG_SUPERVISE_USER, SuperviseUser(1004, "V1001", "c-1\x02" "1")));
    ASSERT_EQ(Records(), std::vector<const supUser*>{first});
    EXPECT_EQ(first->mode, 1);
    EXPECT_EQ(first->managerId, 1003);

    EXPECT_TRUE(Deliver(MSG_SUPERVISE_USER, SuperviseUser(1004, "V1001", "c-2\x02" "0")));
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->chatId, L"c-2");
    EXPECT_EQ(Records()[0]->managerId, 1004);
}

struct CopyInCase {
    const char* name;
    int sender;
    const char* key;
    std::wstring text;
    bool takenByVisitorPage;
    bool takenBySupervisedPage;
    const wchar_t* title;
};

// A copy is taken by the visitor's page for its key, whatever chat id it
// carries, and by the supervised page with its chat id; its title is the
// name it carries, whoever the store knows by the sender's id.
TEST_F(ChatSupervisionTest, CopiesAreTakenByTheirConversationsOnly) {
    AddColleague(1003, L"张经理");
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    supUser* supervised = AddSupervised(1003);
    const CopyInCase cases[] = {
        {"visitor's key", 1003, "V1001", L"any\x02张经理\x02" L"2024-03-09 12:31:00\x02我来回答", true, false,
         L"张经理 12:31:00"},
        {"supervised chat id", 1003, "V7", L"chat-9\x02张经理\x02" L"2024-03-09 12:32:00\x02看到了", false, true,
         L"张经理 12:32:00"},
        {"sender not in the store", 4321, "V1001", L"any\x02李经理\x02" L"2024-03-09 12:33:00\x02我也看看", true, false,
         L"李经理 12:33:00"},
        {"known sender under another name", 1003, "V1001", L"any\x02张总\x02" L"2024-03-09 12:35:00\x02好的", true, false,
         L"张总 12:35:00"},
        {"other conversation", 1003, "V2", L"chat-8\x02张经理\x02" L"2024-03-09 12:34:00\x02别的", false, false,
         nullptr},
    };
    ASSERT_TRUE(Open(visitor));
    CChatDlg* visitorPage = page;
    const HWND visitorHandle = pageHandle;
    ASSERT_TRUE(Open(supervised));
    CChatDlg* supervisedPage = page;
    for (const CopyInCase& c : cases) {
        const std::string frame = Frame(MSG_SUPERVISE_CHAT, SuperviseChat(c.sender, kOwnId, c.key, c.text));
        EXPECT_EQ(visitorPage->OnRead(frame.data(), static_cast<int>(frame.size())), c.takenByVisitorPage) << c.name;
        EXPECT_EQ(supervisedPage->OnRead(frame.data(), static_cast<int>(frame.size())), c.takenBySupervisedPage)
            << c.name;
        if (!c.title) continue;
        CString shown;
        (c.takenByVisitorPage ? visitorPage : supervisedPage)->GetDlgItem(CChatDlg::IDC_DISPLAY)->GetWindowText(shown);
        EXPECT_NE(shown.Find(c.title), -1) << c.name;
    }
    EXPECT_EQ(ChatRows(), 0);
    EXPECT_TRUE(IsWindow(visitorHandle));
}

// The supervision of a visitor ends with its conversation.
TEST_F(ChatSupervisionTest, RecordsGoWhenTheConversationEnds) {
    const std::vector<std::pair<const char*, std::function<void(CChatDlg&)>>> endings = {
        {"visitor leaves",
         [](CChatDlg& p) {
             const std::string frame =
                 Frame(MSG_WEB_DIALOG, Int32(3) + Int32(0) + Key("V1001") + "0" + "\x02" "x\x02" "y");
             p.OnRead(frame.data(), static_cast<int>(frame.size()));
         }},
        {"end button", [](CChatDlg& p) { p.SendMessage(WM_COMMAND, CChatDlg::IDC_END); }},
        {"hand-over",
         [](CChatDlg& p) {
             CMsgDlg::AnswerNext(IDYES);
             p.SendMessage(WM_DIVERT_TARGET, 1002);
         }},
    };
    AddColleague(1002, L"李工");
    strWebInfo* visitor = AddVisitor("V1001", L"1_北京访客");
    for (const auto& [name, end] : endings) {
        visitor->state = 1;
        Record("V1001", 1003, L"c-1");
        Record("V2", 1003, L"c-2");
        ASSERT_TRUE(Open(visitor));
        end(*page);
        ASSERT_EQ(Records().size(), 1u) << name;
        EXPECT_STREQ(Records()[0]->visitorId, "V2") << name;
        store().DeleteSupUser("V2");
        page->DestroyWindow();
    }
    supUser* supervised = AddSupervised(1003);
    ASSERT_TRUE(Open(supervised));
    EXPECT_TRUE(page->CloseChat());
    EXPECT_TRUE(Records().empty());
}

class ChatSupervisionServerTest : public ChatServerTest {
protected:
    // Copies the operator sent before the frame with `marker`: addressee and
    // the text after the head.
    std::vector<std::pair<int, std::string>> CopiesUpTo(short marker) {
        std::vector<std::pair<int, std::string>> copies;
        for (const VekServerProcess::Frame& frame : SentUpTo(marker)) {
            if (frame.code == MSG_SUPERVISE_CHAT && frame.payload.size() > 37)
                copies.emplace_back(WireFrame::ReadInt32(frame.payload, 0), frame.payload.substr(37));
        }
        return copies;
    }
    void Say(const wchar_t* text) {
        page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(text);
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    }
    void Record(const char* key, int managerId, const wchar_t* chatId) {
        auto* record = new supUser();
        std::strncpy(record->visitorId, key, VISITOR_KEY_BYTES);
        record->managerId = managerId;
        record->chatId = chatId;
        store().InsertSupUser(record);
    }
};

struct CopyOutCase {
    const char* name;
    std::function<strPeerInfo*(ChatPageTest&)> peer;
    short lineCode;
    std::vector<std::pair<int, std::string>> copies;
};

// A line goes to the supervisors of its own conversation only, never to
// the operator himself.
TEST_F(ChatSupervisionServerTest, ALineIsCopiedToTheSupervisorsOfItsConversationOnly) {
    AddColleague(1002, L"李工");
    strWebInfo* first = AddVisitor("V1001", L"1_北京访客");
    strWebInfo* second = AddVisitor("V1002", L"2_上海访客");
    Record("V1001", 1003, L"c-1");
    Record("V1001", kOwnId, L"c-own");
    Record("V1002", 1003, L"c-2");
    Record("V1001", 1004, L"c-4");
    const std::string line = "\x02" + Gbk(L"王经理") + "\x02" "2024-03-09 12:30:";
    const std::vector<std::pair<strPeerInfo*, short>> pages = {
        {first, MSG_CHAT_WEB}, {second, MSG_CHAT_WEB}, {store().FindUser(1002), MSG_CHAT_USER},
        {AddGroup({1002}), MSG_CHAT_GROUP}};
    const std::vector<std::vector<std::pair<int, std::string>>> expected = {
        {{1003, "c-1" + line + "17\x02" "x0"}, {1004, "c-4" + line + "17\x02" "x0"}},
        {{1003, "c-2" + line + "27\x02" "x1"}},
        {},
        {}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ChatClock::Set(Now() + 10 * static_cast<int>(i) + 10);
        ASSERT_TRUE(Open(pages[i].first));
        ChatClock::Set(Now() + 10 * static_cast<int>(i) + 12);
        Say((L"x" + std::to_wstring(i)).c_str());
        EXPECT_EQ(CopiesUpTo(pages[i].second), expected[i]) << i;
    }
}

struct SupervisedOutCase {
    int mode;
    int servingOperator;
    std::vector<int> addressees;
};

// The manager's line goes back as copies only: to the serving operator, and
// once joined to the visitor; none to the manager himself.
TEST_F(ChatSupervisionServerTest, SupervisedPageSendsCopiesByMode) {
    AddColleague(1002, L"李工");
    const SupervisedOutCase cases[] = {{0, 1002, {1002}}, {1, 1002, {1002, 9}}, {1, kOwnId, {9}}};
    int second = 10;
    for (const SupervisedOutCase& c : cases) {
        ChatClock::Set(Now() + second);
        supUser* supervised = AddSupervised(c.servingOperator);
        supervised->webId = 9;
        supervised->mode = c.mode;
        ASSERT_TRUE(Open(supervised));
        CChatDlg* supervisedPage = page;
        ASSERT_TRUE(Open(store().FindUser(1002)));
        CChatDlg* colleaguePage = page;
        ChatClock::Set(Now() + second + 2);
        page = supervisedPage;
        Say(L"注意语气");
        EXPECT_NE(DisplayText().Find(L"注意语气"), -1);
        // A line to the colleague after it: the copies have all reached the server by then.
        page = colleaguePage;
        Say(L"marker");
        std::vector<int> addressees;
        for (const auto& [addressee, text] : CopiesUpTo(MSG_CHAT_USER)) {
            addressees.push_back(addressee);
            EXPECT_EQ(text, "chat-9\x02" + Gbk(L"王经理") + "\x02" "2024-03-09 12:30:" + std::to_string(5 + second + 2) +
                                "\x02" + Gbk(L"注意语气"));
        }
        EXPECT_EQ(addressees, c.addressees) << c.mode;
        second += 10;
    }
    EXPECT_EQ(ChatRows(), 3);  // the colleague's markers only
}

// This client serves two visitors and talks with colleague 1002; manager
// 1003 supervises, then joins, its conversation with V1001.
class ServingOperatorTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        ASSERT_TRUE(manager.LogOn(server.TcpPort()));
        ASSERT_TRUE(colleague.LogOn(server.TcpPort()));
        AddColleague(1002, L"李工");
        AddColleague(1003, L"张经理");
        watched = AddVisitor("V1001", L"1_北京访客");
        other = AddVisitor("V1002", L"2_上海访客");
        for (strPeerInfo* peer : std::initializer_list<strPeerInfo*>{other, store().FindUser(1002),
                                                                     store().FindUser(1003), watched}) {
            ASSERT_TRUE(Open(peer));
            pages[peer] = page;
        }
    }
    void SayTo(strPeerInfo* peer, const wchar_t* text) {
        ChatClock::Set(Now() + (second += 2));
        CChatDlg* on = pages[peer];
        on->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(text);
        on->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    }
    bool VisitorSays(strWebInfo* visitor, const std::wstring& words) {
        if (!server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(*visitor, L"12:40:00\n" + words))) return false;
        CWnd* display = pages[visitor]->GetDlgItem(CChatDlg::IDC_DISPLAY);
        return PumpUntil([&] {
            CString shown;
            display->GetWindowText(shown);
            return shown.Find(words.c_str()) != -1;
        });
    }
    // The manager tells the server what a page's callback would have him send.
    void ManagerSends(short code, int addressee, const std::wstring& text) {
        ASSERT_TRUE(manager.Send(code, Int32(addressee) + Key("V1001") + "\x02" + Gbk(text.c_str())));
    }
    // What the copies the manager got before this client's next line to him
    // say: chat id, name, the line (the time left out).
    std::vector<std::string> ManagerCopies() {
        SayTo(store().FindUser(1003), L"marker");
        std::vector<std::string> copies;
        for (const std::string& frame : manager.UpTo(MSG_CHAT_USER)) {
            if (WireFrame::Code(frame) != MSG_SUPERVISE_CHAT) continue;
            const std::vector<std::string> fields = Split(std::string(WireFrame::Payload(frame).substr(41)));
            copies.push_back(fields.at(0) + "|" + fields.at(1) + "|" + fields.at(3));
        }
        return copies;
    }
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\x02', start);
            fields.push_back(text.substr(start, end - start));
            if (end == std::string::npos) return fields;
            start = end + 1;
        }
    }

    TestOperator manager{1003};
    TestOperator colleague{1002};
    strWebInfo* watched = nullptr;
    strWebInfo* other = nullptr;
    std::map<strPeerInfo*, CChatDlg*> pages;
    int second = 0;
};

TEST_F(ServingOperatorTest, ManagerWatchesJoinsAndStopsWhenTheConversationEnds) {
    // The visitor's request tells the server the visitor's number; no window here takes it.
    ASSERT_TRUE(server.Inject(kOwnId, MSG_CHAT_REQ, Int32(3) + Int32(0) + Key("V1001") + Key("") + "page\x02" "x\x02"));
    ManagerSends(MSG_SUPERVISE_USER, kOwnId, L"c-1\x02" L"0");
    ManagerSends(MSG_SUPERVISE_USER, watched->siteId, L"c-1\x02" L"0");
    ASSERT_TRUE(PumpUntil([&] { return store().FindSupUser(L"c-1") != nullptr; }));

    // Watching: both sides of this conversation reach the manager, nothing else.
    ASSERT_TRUE(VisitorSays(watched, L"有优惠吗"));
    SayTo(watched, L"今天有九折");
    SayTo(other, L"别的访客");
    SayTo(store().FindUser(1002), L"同事你好");
    ASSERT_TRUE(VisitorSays(other, L"我是另一位"));
    EXPECT_EQ(ManagerCopies(), (std::vector<std::string>{"c-1|" + Gbk(L"1_北京访客") + "|" + Gbk(L"有优惠吗"),
                                                         "c-1|" + Gbk(L"王经理") + "|" + Gbk(L"今天有九折")}));

    // Joined: the manager's line shows in the visitor's window and reaches the visitor.
    ManagerSends(MSG_SUPERVISE_USER, kOwnId, L"c-1\x02" L"1");
    ManagerSends(MSG_SUPERVISE_USER, watched->siteId, L"c-1\x02" L"1");
    ASSERT_TRUE(PumpUntil([&] { return store().FindSupUser(L"c-1")->mode == 1; }));
    const std::wstring copy = L"c-1\x02张经理\x02" L"2024-03-09 12:41:00\x02我是主管";
    ManagerSends(MSG_SUPERVISE_CHAT, kOwnId, copy);
    ManagerSends(MSG_SUPERVISE_CHAT, watched->siteId, copy);
    CWnd* display = pages[watched]->GetDlgItem(CChatDlg::IDC_DISPLAY);
    ASSERT_TRUE(PumpUntil([&] {
        CString shown;
        display->GetWindowText(shown);
        return shown.Find(L"张经理 12:41:00") != -1 && shown.Find(L"我是主管") != -1;
    }));
    // The manager's copy to the visitor came on his own link: the server may take it after this client's end.
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<std::string> heard = server.VisitorHeard("V1001");
        return std::find(heard.begin(), heard.end(), "line 1003 我是主管") != heard.end();
    }));

    // Ended: no more copies of either side.
    pages[watched]->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
    EXPECT_EQ(store().FindSupUser(L"c-1"), nullptr);
    SayTo(watched, L"再见");
    ASSERT_TRUE(VisitorSays(watched, L"还在吗"));
    EXPECT_TRUE(ManagerCopies().empty());
    EXPECT_EQ(server.VisitorHeard("V1001"),
              (std::vector<std::string>{"supervised by 1003", "line 1001 今天有九折", "joined by 1003",
                                        "line 1003 我是主管", "ended by 1001", "line 1001 再见"}));
}

// This client is the manager: a supervised page for 1002's conversation with V9.
class ManagerTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        ASSERT_TRUE(serving.LogOn(server.TcpPort()));
        AddColleague(1002, L"李工");
        ASSERT_TRUE(server.Inject(1002, MSG_CHAT_REQ, Int32(9) + Int32(0) + Key("V9") + Key("") + "page\x02" "9_Ann\x02"));
        supervised = AddSupervised(1002);
        supervised->webId = 9;
        supervised->managerId = kOwnId;
        Tell("0");
        ASSERT_TRUE(serving.Next(MSG_SUPERVISE_USER));
        ASSERT_TRUE(Open(supervised));
    }
    // What the main window sends when a page asks to supervise ("0") or join ("1").
    void Tell(const char* mode) {
        ASSERT_TRUE(link.Send(MSG_SUPERVISE_USER, Int32(1002) + Key("V9") + "\x02" "chat-9\x02" + mode));
    }
    void Say(const wchar_t* text, int atSecond) {
        ChatClock::Set(Now() + atSecond);
        page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(text);
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    }
    bool Shows(const wchar_t* text) {
        return PumpUntil([&] { return DisplayText().Find(text) != -1; });
    }

    TestOperator serving{1002};
    supUser* supervised = nullptr;
};

TEST_F(ManagerTest, SeesBothSidesAndAnswersByMode) {
    ASSERT_TRUE(serving.Send(MSG_SUPERVISE_CHAT, Int32(kOwnId) + Key("V9") + "\x02" +
                                                     Gbk(L"chat-9\x02李工\x02" L"2024-03-09 12:40:00\x02您好")));
    EXPECT_TRUE(Shows(L"李工 12:40:00"));
    ASSERT_TRUE(server.Inject(1002, MSG_CHAT_WEB,
                              Int32(9) + Int32(0) + Key("V9") + "1" + Gbk(L"12:40:01\n在吗\x02" L"9_Ann\x02\x02\x02")));
    EXPECT_TRUE(Shows(L"9_Ann"));
    EXPECT_TRUE(Shows(L"在吗"));

    Say(L"注意语气", 2);
    const auto watching = serving.Next(MSG_SUPERVISE_CHAT);
    ASSERT_TRUE(watching);
    const std::string_view copy = WireFrame::Payload(*watching);
    EXPECT_EQ(copy.substr(0, 41), Int32(kOwnId) + Int32(1002) + Key("V9") + "\x02");
    EXPECT_EQ(copy.substr(copy.rfind('\x02') + 1), Gbk(L"注意语气"));

    supervised->mode = 1;
    Tell("1");
    Say(L"我来回答", 4);
    EXPECT_TRUE(serving.Next(MSG_SUPERVISE_CHAT));
    EXPECT_TRUE(EventWait::Until([&] { return server.VisitorHeard("V9") == std::vector<std::string>{"line 1001 我来回答"}; }));
    EXPECT_EQ(ChatRows(), 0);

    EXPECT_TRUE(page->CloseChat());
    EXPECT_EQ(store().GetListSupUser(), nullptr);
}

}  // namespace
