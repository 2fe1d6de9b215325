/*
 * Sets up each options test: the local server starts, operator 1001 logs on and its link is handed
 * to CMsgProc, the code of every delivered frame is recorded, and a logon password of 1234,
 * encrypted, and the own user record go into the store before a window is opened. Helpers open the
 * window through the bus, click and read controls, answer skinned boxes, and pump or wait for
 * frames in each direction. TearDown destroys whatever window is left and releases the singletons,
 * so each test starts from a fresh state.
 */
#include "OptionsFixture.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

#include "CButton.h"
#include "CMsgProc.h"
#include "CUtility.h"
#include "common/CUserDatabase.h"
#include "EventWait.h"
#include "TestProgramFolder.h"
#include "main/OperatorInfoFile.h"
#include "main/ToolWindowOpener.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "options/OptionsPage.h"
#include "MessageLoop.h"
#include "WindowProbe.h"

void OptionsTest::SetUp() {
    // Boxes left answered by an earlier test are dropped, so Boxes() starts empty.
    CMsgDlg::TakeAnsweredBoxes();
    // The autostart entry the general page writes stays in the test's folder.
    setenv("XDG_CONFIG_HOME", (TestProgramFolder::Path() / "config").c_str(), 1);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(link.LogOn(server.TcpPort()));
    CMsgProc::Instance()->SetDataObject(&link.Link());
    CMsgProc::Instance()->SetFrameObserver([this](const char* frame, int length) {
        // The code is read little-endian from bytes 3 and 4: 0x34 then 0x12 give 0x1234; frames
        // shorter than 5 bytes record nothing.
        if (length >= 5) delivered_.push_back(static_cast<short>(static_cast<unsigned char>(frame[3]) |
                                                                 static_cast<unsigned char>(frame[4]) << 8));
    });
    std::string stored = "1234";
    // Encrypted in place; the password page cases type 1234 as the old password to match it.
    CUtility::Instance()->EncryptString(stored.data());
    store().SetLogonInfo(kOwnId, stored.c_str(), true);
    me = new strUserInfo();
    me->userId = kOwnId;
    me->name = L"王经理";
    me->realName = L"王芳";
    me->detailsLoaded = true;
    store().SetMyInfo(me);
    ASSERT_TRUE(OperatorInfoFile(kOwnId).Prepare());
}

void OptionsTest::TearDown() {
    // The handle is checked first because a test may already have closed the window, leaving the
    // pointer stale.
    if (windowHandle && IsWindow(windowHandle)) window->DestroyWindow();
    WindowProbe::ProcessEvents();
    CMsgDlg::TakeAnsweredBoxes();
    CMsgProc::ForgetReceiver(&bus);
    CMsgProc::Release();
    CInfoMgr::Release();
    unsetenv("XDG_CONFIG_HOME");
}

CSetSystemDlg* OptionsTest::Open(WPARAM page) {
    // The main window makes one only when no open window takes the message.
    if (windowHandle && IsWindow(windowHandle)) {
        bus.SendWindowMsg(WM_OPEN_SYSTEM_SET, page, 0);
    } else {
        ToolWindowOpener::Open(WM_OPEN_SYSTEM_SET, page, 0, bus);
    }
    // Every top-level widget is scanned, and the last options window found is kept.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = dynamic_cast<CSetSystemDlg*>(MessageLoop::WindowOf(widget))) window = found;
    }
    // The handle lets later checks tell whether the window still exists.
    windowHandle = window ? window->GetSafeHwnd() : nullptr;
    WindowProbe::ProcessEvents();
    return window;
}

void OptionsTest::Command(CWnd* target, int id) {
    auto* button = dynamic_cast<CButton*>(target->GetDlgItem(id));
    // A missing or non-button control fails the test, showing the id, and returns before any
    // click.
    ASSERT_NE(button, nullptr) << id;
    button->Click();
}

void OptionsTest::Type(CWnd* page, int id, const std::wstring& text) { page->SetDlgItemText(id, text.c_str()); }

CString OptionsTest::Text(CWnd* page, int id) const {
    CString text;
    page->GetDlgItemText(id, text);
    return text;
}

// Only BST_CHECKED counts; an indeterminate state reads as unchecked.
bool OptionsTest::Checked(CWnd* page, int id) const { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

bool OptionsTest::Enabled(CWnd* page, int id) const { return page->GetDlgItem(id)->IsWindowEnabled(); }

bool OptionsTest::Delivered(short code) const {
    return std::find(delivered_.begin(), delivered_.end(), code) != delivered_.end();
}

bool OptionsTest::PumpUntil(const std::function<bool()>& done) {
    return EventWait::Until([&] {
        // Each poll delivers pending frames first, which also feeds the observer that Delivered
        // reads.
        CMsgProc::Instance()->LoopReceiver();
        return done();
    });
}

std::vector<std::string> OptionsTest::Sent(short code) {
    std::vector<std::string> payloads;
    for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
        if (frame.code == code) payloads.push_back(frame.payload);
    }
    return payloads;
}

std::string OptionsTest::AwaitSent(short code) {
    std::vector<std::string> payloads;
    EXPECT_TRUE(EventWait::Until([&] {
        // Payloads are gathered across polls until one arrives; the first is returned, or an empty
        // string after a timeout.
        for (std::string& payload : Sent(code)) payloads.push_back(std::move(payload));
        return !payloads.empty();
    })) << "nothing sent with code " << code;
    return payloads.empty() ? std::string() : payloads.front();
}

bool OptionsTest::NothingSent(short code) {
    Reply(MSG_GET_BULLETIN, "");
    // Once the marker is delivered, the server has answered all that was sent before it, so an
    // empty Sent is final.
    EXPECT_TRUE(PumpUntil([&] { return Delivered(MSG_GET_BULLETIN); }));
    return Sent(code).empty();
}

std::vector<CMsgDlg::ShownBox> OptionsTest::SaveAnswering(CWnd* page) {
    // Queued before the click, because the box is shown while the click runs.
    CMsgDlg::AnswerNext(IDOK);
    Command(page, OptionsPage::IDC_SAVE);
    return CMsgDlg::TakeAnsweredBoxes();
}

CString OptionsTest::AwaitBox() {
    CMsgDlg::AnswerNext(IDOK);
    // Boxes seen before this call are skipped; the first new one is returned, or an empty text on
    // timeout.
    const std::size_t before = boxes_.size();
    EXPECT_TRUE(PumpUntil([&] {
        Boxes();
        return boxes_.size() > before;
    })) << "no box";
    return boxes_.size() > before ? boxes_[before] : CString();
}

std::vector<CString> OptionsTest::Boxes() {
    // Texts accumulate in boxes_, so each call returns the test's whole history, not only new
    // boxes.
    for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) boxes_.push_back(box.text);
    return boxes_;
}

void OptionsTest::Reply(short code, const std::string& payload) {
    ASSERT_TRUE(server.Inject(kOwnId, code, payload));
}

std::vector<std::wstring> OptionsTest::KnowledgePairs() {
    std::vector<std::wstring> pairs;
    _RecordsetPtr rows;
    // Each answer is joined to its question and ordered by AId, giving the order in which answers
    // were inserted.
    EXPECT_TRUE(CUserDatabase::Instance()->Query(
        rows, "SELECT Problem, p.GId AS pg, Answer, a.GId AS ag FROM Problem p, Answer a WHERE p.PId=a.PId "
              "ORDER BY a.AId"));
    for (; rows && !rows->EndOfFile(); rows->MoveNext()) {
        pairs.push_back(static_cast<std::wstring>(rows->GetCollect(L"Problem")) + L"|" +
                        std::to_wstring(static_cast<long>(rows->GetCollect(L"pg"))) + L"|" +
                        static_cast<std::wstring>(rows->GetCollect(L"Answer")) + L"|" +
                        std::to_wstring(static_cast<long>(rows->GetCollect(L"ag"))));
    }
    return pairs;
}

std::string OptionsTest::Gbk(const std::wstring& text) { return CUtility::Instance()->WToC(text); }

std::string OptionsTest::IniText(const char* section, const char* key) const {
    char buffer[1024] = {};
    int size = sizeof buffer;
    CUtility::Instance()->ReadIniString(section, key, buffer, size, OperatorInfoFile(kOwnId).File().c_str());
    // The result is cut to the length left in size after the read.
    return std::string(buffer, static_cast<std::size_t>(size));
}
