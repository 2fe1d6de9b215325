/*
 * Sets up the SMS window tests. Each test gets a fresh store holding the operator and three
 * colleagues, a started local server, and a logged-on link handed to the message processor. Open
 * finds the window among the top-level widgets after the main window's opener creates it. Boxes
 * answered through CMsgDlg are collected and handed out once each. TearDown destroys the window
 * and releases the singletons, so each test starts from scratch.
 */
#include "SmsFixture.h"

#include <QApplication>
#include <QWidget>

#include "CInfoMgr.h"
#include "CMsg.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "EventWait.h"
#include "main/ToolWindowOpener.h"
#include "main/VekDeskMessages.h"
#include "MessageLoop.h"
#include "WindowProbe.h"

namespace {

// An empty CMsg subclass, used only to give the opener a bus object to pass.
class Bus : public CMsg {};

strUserInfo* User(int userId, const wchar_t* name) {
    auto* user = new strUserInfo();
    user->userId = userId;
    user->name = name;
    return user;
}

}  // namespace

void SmsTest::SetUp() {
    // Drains boxes left over from an earlier test.
    CMsgDlg::TakeAnsweredBoxes();
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    store.SetMyInfo(User(kOwnId, L"王经理"));
    // This grants the SMS right. Tests set Function to 0 to take the right away.
    store.Function = 0x10;
    store.InsertUser(User(1002, L"李娜"));
    store.InsertUser(User(1003, L"张伟"));
    store.InsertUser(User(1004, L"刘洋"));
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(link.LogOn(server.TcpPort()));
    // The processor sends through the test link, so this must come after LogOn.
    CMsgProc::Instance()->SetDataObject(&link.Link());
}

void SmsTest::TearDown() {
    // The handle is checked because a test may already have closed the window.
    if (windowHandle && IsWindow(windowHandle)) window->DestroyWindow();
    WindowProbe::ProcessEvents();
    CMsgDlg::TakeAnsweredBoxes();
    CMsgProc::Instance()->SetDataObject(nullptr);
    CMsgProc::Release();
    CInfoMgr::Release();
}

void SmsTest::Open() {
    Bus bus;
    ASSERT_TRUE(ToolWindowOpener::Open(WM_OPEN_SMS, 0, 0, bus));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CSmsPlatformDlg*>(MessageLoop::WindowOf(widget))) window = found;
    ASSERT_NE(window, nullptr);
    windowHandle = window->GetSafeHwnd();
    // The seat tree fills only after the server's details arrive, so Open returns a window that is
    // ready for the send tests.
    ASSERT_TRUE(PumpUntil([&] { return Sending().m_treeSeats.GetCount() > 0; }));
}

bool SmsTest::PumpUntil(const std::function<bool()>& done) {
    return EventWait::Until([&] {
        // Received frames are handled only when LoopReceiver is called, so every poll pumps it
        // before checking the condition.
        CMsgProc::Instance()->LoopReceiver();
        return done();
    });
}

std::vector<std::wstring> SmsTest::Boxes() {
    for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) boxes_.push_back(box.text.str());
    // Hands back the collected texts and empties the store, so each text is returned only once.
    return std::exchange(boxes_, {});
}

std::vector<std::wstring> SmsTest::BoxesAfterPump(std::size_t count) {
    PumpUntil([&] {
        // Boxes are moved into boxes_ during the wait, so none is lost between polls. The wait's
        // result is ignored, so fewer than `count` texts can come back.
        for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) boxes_.push_back(box.text.str());
        return boxes_.size() >= count;
    });
    return Boxes();
}

void SmsTest::Command(CWnd& page, int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::wstring SmsTest::Text(CWnd& control) const {
    CString text;
    control.GetWindowText(text);
    return text.str();
}

std::vector<std::wstring> SmsTest::SeatNames() const {
    std::vector<std::wstring> names;
    CTreeCtrl& tree = Sending().m_treeSeats;
    const HTREEITEM root = tree.GetRootItem();
    if (!root) return names;
    names.push_back(tree.GetItemText(root).str());
    // Lists only the root and its direct children.
    for (HTREEITEM seat = tree.GetChildItem(root); seat; seat = tree.GetNextSiblingItem(seat))
        names.push_back(tree.GetItemText(seat).str());
    return names;
}

std::vector<std::string> SmsTest::SmsSentAtServer() {
    std::vector<std::string> sent;
    EventWait::Until([&] {
        // The wait's result is ignored; if nothing arrives in time, the vector is empty.
        for (std::string& send : server.SmsSent()) sent.push_back(std::move(send));
        return !sent.empty();
    });
    return sent;
}
