/*
 * Runs the classic main window in tests. OpenClassic creates it against the recording host and
 * must run before the other helpers, since they all reach through `classic`. Frames are built and
 * fed straight to the window's read method. What the window sends the host is read back from the
 * host's record, in the order it arrived.
 */
#include "ClassicFixture.h"

#include <filesystem>

#include "common/CMsgDlg.h"
#include "conversations/CClassicFrameDlg.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"

// The window's pictures come from the program folder.
void ClassicWindowTest::OpenClassic(int ownId) {
    const auto skin = std::filesystem::path(VEK_SOURCE_DIR_FOR_TESTS) / "Skin";
    // The skin pictures are copied recursively into the test program folder before the window is
    // created, because the window loads them from there.
    std::filesystem::copy(skin, TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    store().SetLogonInfo(ownId, "", false);
    // One box that the window may raise while starting is answered OK in advance. The boxes
    // answered during start are kept in startupBoxes for the tests to inspect.
    CMsgDlg::AnswerNext(IDOK);
    classic = new CClassicDlg(nullptr, nullptr);
    classic->SetMainpWnd(&host);
    ASSERT_TRUE(classic->Create(CClassicDlg::IDD));
    windowHandle = classic->GetSafeHwnd();
    classic->ShowWindow(SW_SHOW);
    startupBoxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_NE(classic->GetChatFrame(), nullptr);
    // From here on the frame builds test panes recorded in `panes`, not real chat windows.
    classic->GetChatFrame()->SetPaneMaker(TestChatPane::MakerFor(panes));
}

bool ClassicWindowTest::DeliverClassic(short code, const std::string& payload) {
    const std::string frame = Frame(code, payload);
    return classic->OnRead(frame.data(), static_cast<int>(frame.size()));
}

void ClassicWindowTest::LogOn() {
    const std::string own = std::to_string(store().GetUserId());
    ASSERT_TRUE(DeliverClassic(MSG_LOGON, LogonPayload("A", {own + "\x04" + Gbk(L"我") + "\x04" "1",
                                                              "1002\x04" + Gbk(L"张三") + "\x04" "1",
                                                              "1003\x04" + Gbk(L"李四") + "\x04" "0",
                                                              "1004\x04" + Gbk(L"张伟") + "\x04" "2"})));
}

CRect ClassicWindowTest::Place(int id) const {
    CRect rect;
    classic->GetDlgItem(id)->GetWindowRect(&rect);
    // The rect is converted from screen to the window's client coordinates, so it can be compared
    // directly with the layout's numbers.
    classic->ScreenToClient(&rect);
    return rect;
}

bool ClassicWindowTest::Visible(int id) const { return classic->GetDlgItem(id)->IsWindowVisible(); }

CString ClassicWindowTest::Text(int id) const {
    CString text;
    classic->GetDlgItemText(id, text);
    return text;
}

// wParam carries only the id, so the notification code is zero, the same as a button click's.
void ClassicWindowTest::Command(int id) { classic->SendMessage(WM_COMMAND, static_cast<WPARAM>(id)); }

std::vector<WPARAM> ClassicWindowTest::HostGot(UINT message) const {
    std::vector<WPARAM> got;
    for (const RecordingHost::Message& m : host.others) {
        if (m.message == message) got.push_back(m.wParam);
    }
    return got;
}
