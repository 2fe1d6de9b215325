#include <QApplication>
#include <QWidget>

#include <filesystem>

#include "CInfoMgr.h"
#include "common/CMyStatic.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "FrameBytes.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "NotifyFixture.h"
#include "requests/BulletinKey.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

struct ContentCase {
    const char* name;
    int kind;
    std::string payload;
    const wchar_t* title;
    std::wstring line;  // a trailing '*' stands for the current time
    const wchar_t* content;
};

bool LineMatches(const CString& shown, const std::wstring& expected) {
    if (expected.empty() || expected.back() != L'*') return shown.str() == expected;
    const std::wstring prefix = expected.substr(0, expected.size() - 1) + Today() + L" ";
    return shown.str().rfind(prefix, 0) == 0 && shown.str().size() == prefix.size() + 8;
}

}  // namespace

TEST_F(NotifyTest, EachKindShowsItsTitleLineAndContent) {
    const std::vector<ContentCase> cases{
        {"leave-word", CNotifyDlg::KIND_LEAVE_WORD, Gbk(L"2024-05-01 10:00:00\x02张三\x02z@x.cn\x02" L"123\x02请回电"),
         L"留言信息来自", L"张三 - 2024-05-01 10:00:00", L"请回电"},
        {"leave-word with too few fields", CNotifyDlg::KIND_LEAVE_WORD, Gbk(L"2024-05-01\x02张三"), L"留言信息来自", L"",
         L""},
        {"stored system bulletin", CNotifyDlg::KIND_BULLETIN, Gbk(L"10000\x02系统维护\x02" L"2024-05-01 10:00:00"),
         L"公告信息来自", L"系统消息 - 2024-05-01 10:00:00", L"系统维护"},
        {"stored own bulletin", CNotifyDlg::KIND_BULLETIN, Gbk(L"1001\x02自己的\x02" L"2024-05-01 10:00:00"),
         L"公告信息来自", L"王五 - 2024-05-01 10:00:00", L"自己的"},
        {"stored bulletin of a colleague", CNotifyDlg::KIND_BULLETIN, Gbk(L"1002\x02同事的\x02" L"2024-05-01 10:00:00"),
         L"公告信息来自", L"李四 - 2024-05-01 10:00:00", L"同事的"},
        {"stored bulletin of nobody known", CNotifyDlg::KIND_BULLETIN, Gbk(L"77\x02谁的\x02" L"2024-05-01 10:00:00"),
         L"公告信息来自", L" - 2024-05-01 10:00:00", L"谁的"},
        {"stored bulletin with two fields", CNotifyDlg::KIND_BULLETIN, Gbk(L"1002\x02同事的"), L"公告信息来自", L"", L""},
        {"new bulletin", CNotifyDlg::KIND_NEW_BULLETIN, Int32(1002) + Gbk(L"新公告\x02x"), L"公告信息来自",
         L"李四 - *", L"新公告"},
        {"new bulletin whose id has a zero byte", CNotifyDlg::KIND_NEW_BULLETIN, Int32(10000) + Gbk(L"停机"),
         L"公告信息来自", L"系统消息 - *", L"停机"},
        {"new bulletin shorter than its id", CNotifyDlg::KIND_NEW_BULLETIN, std::string("\x01\x02", 2),
         L"公告信息来自", L"", L""},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        CNotifyDlg* toast = Open();
        toast->SetContent(c.kind, c.payload);
        EXPECT_EQ(Text(toast, CNotifyDlg::IDC_TITLE), CString(c.title));
        const CString line = Text(toast, CNotifyDlg::IDC_LINE);
        EXPECT_TRUE(LineMatches(line, c.line)) << QString::fromStdWString(line.str()).toStdString();
        EXPECT_EQ(Text(toast, CNotifyDlg::IDC_CONTENT), CString(c.content));
        EXPECT_EQ(toast->GetKind(), c.kind == CNotifyDlg::KIND_LEAVE_WORD ? 0 : 1);
        CloseNow(toast);
    }
}

TEST_F(NotifyTest, ConversationNoticeReadsTheLineHeader) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    struct Case {
        strPeerInfo* peer;
        std::string line;
        std::wstring expectedLine;
        const wchar_t* content;
    };
    const std::vector<Case> cases{
        {colleague, Gbk(L"C10:20:30\n你好"), L"李四 - " + Today() + L" 10:20:30", L"你好"},
        {colleague, Gbk(L"C2024-05-01 10:20:30\n在吗"), L"李四 - 2024-05-01 10:20:30", L"在吗"},
        {visitor, Gbk(L"随便说说"), L"3_访客 - *", L"随便说说"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CNotifyDlg* toast = Open();
        toast->SetNewMessage(c.peer, c.line.c_str());
        EXPECT_EQ(Text(toast, CNotifyDlg::IDC_TITLE), CString(L"新消息来自"));
        const CString line = Text(toast, CNotifyDlg::IDC_LINE);
        EXPECT_TRUE(LineMatches(line, c.expectedLine)) << QString::fromStdWString(line.str()).toStdString();
        EXPECT_EQ(Text(toast, CNotifyDlg::IDC_CONTENT), CString(c.content));
        EXPECT_EQ(toast->GetKind(), CNotifyDlg::KIND_NOTICE);
        EXPECT_EQ(toast->GetRecord(), c.peer);
        CloseNow(toast);
    }
}

TEST_F(NotifyTest, ChatRequestShowsItsButtonsAndCountdown) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    CNotifyDlg* toast = Open();
    toast->ShowCallButtons();
    toast->SetCallRequest(visitor);
    EXPECT_EQ(Text(toast, CNotifyDlg::IDC_TITLE), CString(L"呼叫请求来自"));
    EXPECT_EQ(Text(toast, CNotifyDlg::IDC_LINE), CString(L"http://example.com/shop - 3_访客"));
    EXPECT_EQ(Text(toast, CNotifyDlg::IDC_CONTENT), CString(L"3_访客"));
    EXPECT_TRUE(toast->GetDlgItem(CNotifyDlg::IDC_ACCEPT)->IsWindowVisible());
    EXPECT_TRUE(toast->GetDlgItem(CNotifyDlg::IDC_REFUSE)->IsWindowVisible());
    EXPECT_TRUE(toast->GetDlgItem(CNotifyDlg::IDC_COUNTDOWN)->IsWindowVisible());
    EXPECT_FALSE(toast->GetDlgItem(CNotifyDlg::IDC_DETAILS)->IsWindowVisible());
    EXPECT_EQ(toast->GetActiveTimers().count(CNotifyDlg::TIMER_HOVER), 1u);
    EXPECT_EQ(toast->GetKind(), CNotifyDlg::KIND_CALL_REQUEST);
}

TEST_F(NotifyTest, FadesOneStepASecondAndCountsDown) {
    CNotifyDlg* toast = Open();
    auto* countdown = static_cast<CMyStatic*>(toast->GetDlgItem(CNotifyDlg::IDC_COUNTDOWN));
    const auto timers = toast->GetActiveTimers();
    EXPECT_EQ(timers.at(CNotifyDlg::TIMER_LIFE), 20000u);
    EXPECT_EQ(timers.at(CNotifyDlg::TIMER_FADE), 1000u);
    for (int step = 1; step <= 3; ++step) {
        toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_FADE);
        EXPECT_EQ(toast->GetAlpha(), 255 - 10 * step);
        EXPECT_EQ(toast->GetSeconds(), 20 - step);
        EXPECT_NEAR(toast->GetWidget()->windowOpacity(), (255 - 10 * step) / 255.0, 0.01);
        EXPECT_EQ(countdown->GetBarRight(), (20 - step) * 25 / 2);
        CString expected;
        expected.Format(L"%d 秒", 20 - step);
        EXPECT_EQ(countdown->GetBarText(), expected);
    }
}

TEST_F(NotifyTest, PointerOnAChatRequestFreezesItUntilItLeaves) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    CNotifyDlg* toast = Open();
    const HWND handle = toast->GetSafeHwnd();
    toast->ShowCallButtons();
    toast->SetCallRequest(visitor);
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_FADE);
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_FADE);
    CRect place;
    toast->GetWindowRect(&place);
    SetCursorPos(place.left + 40, place.top + 40);
    for (int tick = 0; tick < 600; ++tick) {  // a minute of hover checks
        toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_HOVER);
        const auto timers = toast->GetActiveTimers();
        ASSERT_EQ(timers.count(CNotifyDlg::TIMER_LIFE), 0u);
        ASSERT_EQ(timers.at(CNotifyDlg::TIMER_CLOSE), 18000u);
        ASSERT_EQ(timers.at(CNotifyDlg::TIMER_FADE), 1000u);
    }
    EXPECT_EQ(toast->GetAlpha(), 235);
    EXPECT_EQ(toast->GetSeconds(), 18);
    SetCursorPos(place.left - 100, place.top - 100);
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_HOVER);
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_FADE);
    EXPECT_EQ(toast->GetSeconds(), 17);
    EXPECT_EQ(toast->GetActiveTimers().at(CNotifyDlg::TIMER_CLOSE), 18000u);
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_CLOSE);
    EXPECT_FALSE(IsOpen(handle));
    EXPECT_EQ(bus.ClosedCount(toast), 1);
}

// With the pointer on the button it presses, the hover check must not put the close off.
TEST_F(NotifyTest, ButtonsUnderThePointerCloseAtOnce) {
    for (const int button : {CNotifyDlg::IDC_REFUSE, CNotifyDlg::IDC_CLOSE}) {
        SCOPED_TRACE(button);
        strWebInfo* visitor = AddVisitor("v1", L"3_访客");
        CNotifyDlg* toast = Open();
        const HWND handle = toast->GetSafeHwnd();
        toast->ShowCallButtons();
        toast->SetCallRequest(visitor);
        CRect place;
        toast->GetDlgItem(button)->GetWindowRect(&place);
        SetCursorPos(place.CenterPoint().x, place.CenterPoint().y);
        toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_HOVER);
        toast->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED));
        toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_HOVER);
        EXPECT_EQ(toast->GetActiveTimers().at(CNotifyDlg::TIMER_CLOSE), 20u);
        ASSERT_TRUE(EventWait::Until([&] { return !IsOpen(handle); }));
    }
    SetCursorPos(0, 0);
}

TEST_F(NotifyTest, PointerOffTheToastLeavesItsTimers) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    CNotifyDlg* toast = Open();
    toast->ShowCallButtons();
    toast->SetCallRequest(visitor);
    SetCursorPos(0, 0);
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_HOVER);
    const auto timers = toast->GetActiveTimers();
    EXPECT_EQ(timers.at(CNotifyDlg::TIMER_LIFE), 20000u);
    EXPECT_EQ(timers.count(CNotifyDlg::TIMER_CLOSE), 0u);
}

TEST_F(NotifyTest, EachKindReportsItsClickOnTheBus) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    LocalMessageStore::AddStoredBulletin(L"1002", L"2024-05-01 10:00:00", L"同事的");
    const int bulletinId = BulletinKey::OfStored(1002, L"2024-05-01 10:00:00", L"同事的");
    ASSERT_NE(bulletinId, 0);
    enum Fill { LEAVE_WORD, BULLETIN, NOTICE, REQUEST };
    struct Case {
        const char* name;
        Fill fill;
        int control;
        std::vector<BusRecorder::Report> expected;
        bool closes;
    };
    const std::vector<Case> cases{
        {"leave-word details", LEAVE_WORD, CNotifyDlg::IDC_DETAILS, {{WM_OPEN_LEAVE_WORD, 0}}, true},
        {"leave-word text", LEAVE_WORD, CNotifyDlg::IDC_CONTENT, {{WM_OPEN_LEAVE_WORD, 0}}, true},
        {"bulletin details", BULLETIN, CNotifyDlg::IDC_DETAILS,
         {{WM_OPEN_BULLETIN, static_cast<WPARAM>(bulletinId)}}, true},
        {"notice text", NOTICE, CNotifyDlg::IDC_CONTENT, {{WM_OPEN_CHAT, reinterpret_cast<WPARAM>(colleague)}}, true},
        {"request accept", REQUEST, CNotifyDlg::IDC_ACCEPT, {{WM_NOTIFY_ACCEPT, reinterpret_cast<WPARAM>(visitor)}},
         true},
        {"request refuse", REQUEST, CNotifyDlg::IDC_REFUSE, {}, true},
        {"request text", REQUEST, CNotifyDlg::IDC_CONTENT, {}, false},
        {"close glyph", NOTICE, CNotifyDlg::IDC_CLOSE, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.reports.clear();
        CNotifyDlg* toast = Open();
        const HWND handle = toast->GetSafeHwnd();
        switch (c.fill) {
        case LEAVE_WORD: toast->SetContent(CNotifyDlg::KIND_LEAVE_WORD, Gbk(L"d\x02n\x02" L"e\x02t\x02" L"c")); break;
        case BULLETIN: toast->SetContent(CNotifyDlg::KIND_BULLETIN, Gbk(L"1002\x02同事的\x02" L"2024-05-01 10:00:00")); break;
        case NOTICE: toast->SetNewMessage(colleague, "C10:00:00\nhi"); break;
        case REQUEST:
            toast->ShowCallButtons();
            toast->SetCallRequest(visitor);
            break;
        }
        CWnd* control = toast->GetDlgItem(c.control);
        CRect rect;
        control->GetClientRect(&rect);
        WindowProbe::LeftClick(control, rect.Width() / 2, rect.Height() / 2);
        ASSERT_EQ(bus.Opened().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(bus.Opened()[i].message, c.expected[i].message);
            EXPECT_EQ(bus.Opened()[i].wParam, c.expected[i].wParam);
        }
        const auto timers = toast->GetActiveTimers();
        EXPECT_EQ(timers.count(CNotifyDlg::TIMER_CLOSE) == 1 && timers.at(CNotifyDlg::TIMER_CLOSE) == 20u, c.closes);
        WindowProbe::LeftClick(control, rect.Width() / 2, rect.Height() / 2);
        EXPECT_EQ(bus.Opened().size(), c.expected.size()) << "a second click opens nothing more";
        CloseNow(toast);
        EXPECT_FALSE(IsOpen(handle));
        EXPECT_EQ(bus.ClosedCount(toast), 1);
    }
}

TEST_F(NotifyTest, WhatIsGoneByTheClickOpensNothingHarmful) {
    strWebInfo* visitor = AddVisitor("v1", L"3_访客");
    strWebInfo* leaving = AddVisitor("v2", L"4_走了");
    LocalMessageStore::AddStoredBulletin(L"1002", L"2024-05-01 10:00:00", L"同事的");

    CNotifyDlg* request = Open();
    request->ShowCallButtons();
    request->SetCallRequest(visitor);
    CNotifyDlg* notice = Open();
    notice->SetNewMessage(leaving, "C10:00:00\nbye");
    CNotifyDlg* bulletin = Open();
    bulletin->SetContent(CNotifyDlg::KIND_BULLETIN, Gbk(L"1002\x02同事的\x02" L"2024-05-01 10:00:00"));
    ASSERT_NE(bulletin->GetBulletinId(), 0);

    CInfoMgr::Instance()->DeleteWeb("v1");
    CInfoMgr::Instance()->UpdateWeb("v2", 0, 0, 0);
    CUserDatabase::Instance()->Execute(L"DELETE FROM Bulletin");

    request->SendMessage(WM_COMMAND, MAKEWPARAM(CNotifyDlg::IDC_ACCEPT, BN_CLICKED));
    notice->SendMessage(WM_COMMAND, MAKEWPARAM(CNotifyDlg::IDC_DETAILS, BN_CLICKED));
    bulletin->SendMessage(WM_COMMAND, MAKEWPARAM(CNotifyDlg::IDC_DETAILS, BN_CLICKED));
    ASSERT_EQ(bus.Opened().size(), 1u);
    EXPECT_EQ(bus.Opened()[0].message, WM_OPEN_BULLETIN);
    EXPECT_EQ(bus.Opened()[0].wParam, 0u) << "the bulletin window opens without the deleted bulletin";
    for (CNotifyDlg* toast : {request, notice, bulletin}) EXPECT_EQ(toast->GetActiveTimers().count(1), 1u);
}

TEST_F(NotifyTest, NewBulletinIsFoundByItsKeyWhateverItsTime) {
    LocalMessageStore::AddNewBulletin(1002, L"旧的");
    LocalMessageStore::AddNewBulletin(1002, L"新的");
    LocalMessageStore::AddNewBulletin(1002, L"新的");
    CUserDatabase::Instance()->Execute(L"UPDATE Bulletin SET BTime='2001-01-01 00:00:00'");
    _RecordsetPtr rows;
    ASSERT_TRUE(CUserDatabase::Instance()->Query(rows, "SELECT MAX(Bid) AS Newest FROM Bulletin"));
    const int newest = static_cast<int>(rows->GetCollect(L"Newest"));
    CNotifyDlg* toast = Open();
    toast->SetContent(CNotifyDlg::KIND_NEW_BULLETIN, Int32(1002) + Gbk(L"新的"));
    EXPECT_EQ(toast->GetBulletinId(), newest);
    toast->SendMessage(WM_COMMAND, MAKEWPARAM(CNotifyDlg::IDC_DETAILS, BN_CLICKED));
    ASSERT_EQ(bus.Opened().size(), 1u);
    EXPECT_EQ(bus.Opened()[0].wParam, static_cast<WPARAM>(newest));
}

TEST_F(NotifyTest, CloseRequestClosesTwentyMillisecondsLaterAndAnnouncesIt) {
    CNotifyDlg* toast = Open();
    const HWND handle = toast->GetSafeHwnd();
    toast->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsOpen(handle));
    EXPECT_EQ(toast->GetActiveTimers().at(CNotifyDlg::TIMER_CLOSE), 20u);
    ASSERT_TRUE(EventWait::Until([&] { return !IsOpen(handle); }));
    EXPECT_EQ(bus.ClosedCount(toast), 1);
}

TEST_F(NotifyTest, LifeTimerClosesIt) {
    CNotifyDlg* toast = Open();
    const HWND handle = toast->GetSafeHwnd();
    toast->SendMessage(WM_TIMER, CNotifyDlg::TIMER_LIFE);
    EXPECT_FALSE(IsOpen(handle));
    EXPECT_EQ(bus.ClosedCount(toast), 1);
}

// Qt's offscreen platform activates every window it shows, so what is read
// back is what a desktop's window manager goes by.
TEST_F(NotifyTest, ShowsOnTopAsAToolWindowThatTakesNoActivation) {
    SetWorkArea(RECT{0, 40, 1920, 1080});  // a task bar at the top
    CNotifyDlg* toast = Open();
    ASSERT_TRUE(EventWait::Until([&] { return toast->IsWindowVisible(); }));
    const DWORD exStyle = toast->GetExStyle();
    for (DWORD bit : {WS_EX_TOOLWINDOW, WS_EX_LAYERED, WS_EX_NOACTIVATE, WS_EX_TOPMOST}) EXPECT_TRUE(exStyle & bit) << bit;
    const QWidget* widget = toast->GetWidget();
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    CRect place;
    toast->GetWindowRect(&place);
    EXPECT_EQ(place, CRect(1920 - 314, 1080 - 148, 1920 - 314 + 312, 1080 - 148 + 146));
    CWnd* content = toast->GetDlgItem(CNotifyDlg::IDC_CONTENT);
    WindowProbe::LeftClick(content, 10, 5);
    EXPECT_FALSE(content->GetWidget()->hasFocus());
    EXPECT_EQ(content->GetWidget()->focusPolicy(), Qt::NoFocus);
}
