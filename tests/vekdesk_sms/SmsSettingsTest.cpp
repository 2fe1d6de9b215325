// The SMS window and its settings page: opening, the tabs, binding the own
// number over loopback, the number checks and the information panel.
#include <QCursor>

#include "common/CMsgDlg.h"
#include "CInfoMgr.h"
#include "CMsg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "SmsFixture.h"
#include "SystemMessageBox.h"
#include "WindowProbe.h"

namespace {

using Set = CSmsSetDlg;

// Collects the payloads of the MSG_SET_SMS frames the server received from the operator. Each call
// consumes the received frames, which the discard before the second open also relies on.
std::vector<std::string> SentSettings(VekServerProcess& server) {
    std::vector<std::string> payloads;
    for (const VekServerProcess::Frame& frame : server.Received(SmsTest::kOwnId))
        if (frame.code == MSG_SET_SMS) payloads.push_back(frame.payload);
    return payloads;
}

}  // namespace

TEST_F(SmsTest, ItOpensOnTheSettingsPageAndAsksTheServerOnce) {
    Open();
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"短信平台"));
    EXPECT_TRUE(Settings().IsWindowVisible());
    EXPECT_FALSE(Sending().IsWindowVisible());
    EXPECT_EQ(window->m_btnSettingsTab.GetCheck(), BST_CHECKED);
    CRect page;
    Settings().GetWindowRect(&page);
    window->ScreenToClient(&page);
    // The page sits below the tab row, at (1,53), and measures 560 by 332.
    EXPECT_EQ(page, CRect(1, 53, 561, 385));
    EXPECT_TRUE(Text(Settings().m_editNumber).empty());
    EXPECT_EQ(Settings().m_chkAlerts.GetCheck(), BST_UNCHECKED);

    Command(*window, CSmsPlatformDlg::IDC_SEND_TAB);
    EXPECT_FALSE(Settings().IsWindowVisible());
    EXPECT_TRUE(Sending().IsWindowVisible());
    Command(*window, CSmsPlatformDlg::IDC_SETTINGS_TAB);
    EXPECT_TRUE(Settings().IsWindowVisible());

    // A second request raises the open window without asking again.
    server.Received(kOwnId);
    EXPECT_TRUE(window->OnReadWindowMsg(WM_OPEN_SMS, 0, 0));
    // The server receives frames in order, so once the marker has arrived, a second
    // MSG_GET_SMS_INFO would already have been seen.
    window->Send(MSG_GET_PHRASE, nullptr, 0);  // a marker: what went before it has arrived
    bool marker = false;
    bool askedAgain = false;
    ASSERT_TRUE(PumpUntil([&] {
        for (const VekServerProcess::Frame& frame : server.Received(kOwnId)) {
            askedAgain = askedAgain || frame.code == MSG_GET_SMS_INFO;
            marker = marker || frame.code == MSG_GET_PHRASE;
        }
        return marker;
    }));
    EXPECT_FALSE(askedAgain);
}

TEST_F(SmsTest, ABoundNumberIsKeptByTheServerAndComesBack) {
    Open();
    // The spaces are trimmed. The payload is the alert flag '1' followed by the number.
    Settings().m_editNumber.SetWindowText(L" 13912345678 ");
    Settings().m_chkAlerts.SetCheck(BST_CHECKED);
    CMsgDlg::AnswerNext(IDOK);
    Command(Settings(), Set::IDC_SAVE);
    EXPECT_EQ(BoxesAfterPump(1), (std::vector<std::wstring>{L"设置成功！"}));
    EXPECT_EQ(SentSettings(server), (std::vector<std::string>{"113912345678"}));

    Settings().m_editNumber.SetWindowText(L"");
    Settings().m_chkAlerts.SetCheck(BST_UNCHECKED);
    // The fields are cleared before asking again, which shows they are refilled from what the
    // server stored.
    window->Send(MSG_GET_SMS_INFO, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return Text(Settings().m_editNumber) == L"13912345678"; }));
    EXPECT_EQ(Settings().m_chkAlerts.GetCheck(), BST_CHECKED);

    // The server now refuses settings, so the box reports failure.
    ASSERT_TRUE(server.SetSmsAnswer(false, "维护中"));
    CMsgDlg::AnswerNext(IDOK);
    Command(Settings(), Set::IDC_SAVE);
    EXPECT_EQ(BoxesAfterPump(1), (std::vector<std::wstring>{L"设置失败！"}));
}

// Numbers refused before anything is sent, and those that go out.
TEST_F(SmsTest, TheOwnNumberIsCheckedBeforeItIsSent) {
    struct Case {
        bool alerts;
        const wchar_t* typed;
        const wchar_t* box;      // the box it shows at once, or null
        const char* sent;        // the payload, or null
    };
    // Each case is one of three kinds. Alerts on with no number, or a 10-digit number, is refused
    // as mistyped. Numbers starting with 152 or 140 are refused as unusable. A number starting
    // with 187, or an empty number with alerts off, goes out with the flag '0' in front.
    const Case cases[] = {
        {true, L"", L"手机号码输入错误，请重新输入！", nullptr},
        {false, L"1391234567", L"手机号码输入错误，请重新输入！", nullptr},
        {false, L"15212345678", L"绑定号码，为不能处理号码！", nullptr},
        {false, L"14012345678", L"绑定号码，为不能处理号码！", nullptr},
        {false, L"18712345678", nullptr, "018712345678"},
        {false, L"", nullptr, "0"},
    };
    Open();
    for (const Case& c : cases) {
        Settings().m_chkAlerts.SetCheck(c.alerts ? BST_CHECKED : BST_UNCHECKED);
        Settings().m_editNumber.SetWindowText(c.typed);
        CMsgDlg::AnswerNext(IDOK);
        Command(Settings(), Set::IDC_SAVE);
        if (c.box) {
            EXPECT_EQ(Boxes(), (std::vector<std::wstring>{c.box})) << CString(c.typed).GetString();
            continue;
        }
        EXPECT_EQ(BoxesAfterPump(1), (std::vector<std::wstring>{L"设置成功！"}));
        EXPECT_EQ(SentSettings(server), (std::vector<std::string>{c.sent}));
    }
    // Refused cases sent nothing, and each accepted payload was already consumed inside the loop.
    EXPECT_TRUE(SentSettings(server).empty());
}

TEST_F(SmsTest, WithoutTheSmsRightNothingIsSaved) {
    Open();
    // Without the right, a system box shows and no CMsgDlg box does.
    CInfoMgr::Instance()->Function = 0;
    Settings().m_editNumber.SetWindowText(L"13912345678");
    SystemMessageBox::AnswerNext(IDOK);
    Command(Settings(), Set::IDC_SAVE);
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"未开通此功能！"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SmsTest, TheInformationPanelCoversThePageUntilItsCloseSpotIsClicked) {
    Open();
    // Moves the real cursor and sends a mouse move, so the widget updates its cursor shape before
    // it is read.
    auto cursorAt = [](CWnd& window, int x, int y) {
        QCursor::setPos(window.GetWidget()->mapToGlobal(QPoint(x, y)));
        WindowProbe::MouseMoveTo(&window, x, y, Qt::NoButton);
        return window.GetWidget()->cursor().shape();
    };
    EXPECT_EQ(cursorAt(Settings(), 50, 118), Qt::PointingHandCursor) << "over the spot";
    EXPECT_EQ(cursorAt(Settings(), 200, 200), Qt::ArrowCursor);
    // A click away from the spot leaves the panel closed.
    WindowProbe::LeftClick(&Settings(), 10, 10);
    EXPECT_FALSE(Settings().Info().IsWindowVisible()) << "a click beside the spot";
    // Opens the settings panel, which hides the number and alert inputs but leaves the save button
    // visible.
    WindowProbe::LeftClick(&Settings(), 50, 118);
    EXPECT_TRUE(Settings().Info().IsWindowVisible());
    EXPECT_EQ(Settings().Info().GetKind(), CSmsInfoDlg::SETTINGS);
    EXPECT_FALSE(Settings().m_editNumber.IsWindowVisible());
    EXPECT_FALSE(Settings().m_chkAlerts.IsWindowVisible());
    EXPECT_TRUE(Settings().m_btnSave.IsWindowVisible());
    EXPECT_EQ(cursorAt(Settings().Info(), 530, 15), Qt::PointingHandCursor) << "over the close spot";
    // A click inside the panel, away from the close spot, keeps the panel open.
    WindowProbe::LeftClick(&Settings().Info(), 300, 150);
    EXPECT_TRUE(Settings().Info().IsWindowVisible());
    WindowProbe::LeftClick(&Settings().Info(), 530, 15);
    EXPECT_FALSE(Settings().Info().IsWindowVisible());
    EXPECT_TRUE(Settings().m_editNumber.IsWindowVisible());

    Command(*window, CSmsPlatformDlg::IDC_SEND_TAB);
    // On the send page, the spot that opens the panel is at (480,122).
    WindowProbe::LeftClick(&Sending(), 480, 122);
    EXPECT_TRUE(Sending().Info().IsWindowVisible());
    EXPECT_EQ(Sending().Info().GetKind(), CSmsInfoDlg::SEND);
    EXPECT_FALSE(Sending().m_treeSeats.IsWindowVisible());
    EXPECT_FALSE(Sending().m_listNumbers.IsWindowVisible());
    EXPECT_TRUE(Sending().m_btnSend.IsWindowVisible());
}

TEST_F(SmsTest, EitherPagesCloseButtonClosesTheWindow) {
    Open();
    // The close button's id comes from SmsPage.
    Command(Sending(), SmsPage::IDC_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(windowHandle); }));
}
