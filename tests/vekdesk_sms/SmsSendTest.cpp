// The send page: the seat tree from the server's details, numbers from seats
// and typed in, and sends over loopback that the server does or refuses.
#include <algorithm>

#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "CUtility.h"
#include "ListsMouse.h"
#include "MsgCodes.h"
#include "SmsFixture.h"
#include "SystemMessageBox.h"

namespace {

using Send = CSmsSendDlg;

// Clicks 8 pixels left of the item's text rectangle, where the check box sits.
void ClickCheckBox(CTreeCtrl& tree, HTREEITEM item) {
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
    ListsMouse::Click(tree, QPoint(text.left - 8, text.CenterPoint().y));
}

// A MSG_GET_SMS_INFO payload: the 20 bytes before the seats, then the seats.
std::string Details(const std::string& seats) {
    // Builds four zero bytes, then the character '0' at offset 4, then zeros up to offset 20. The
    // seat list follows, then a closing zero byte.
    std::string payload(4, '\0');
    payload += '0';
    payload.resize(20, '\0');
    return payload + seats + '\0';
}

}  // namespace

TEST_F(SmsTest, TheSeatTreeListsTheColleaguesWithANumber) {
    Open();
    // All three colleagues have numbers, so the tree shows the root plus three seats.
    EXPECT_EQ(SeatNames(), (std::vector<std::wstring>{L"坐席列表", L"李娜", L"张伟", L"刘洋"}));
    CTreeCtrl& tree = Sending().m_treeSeats;
    EXPECT_TRUE(tree.GetCheck(tree.GetRootItem()));
    // The root carries item data -1, which sets it apart from the seat items.
    EXPECT_EQ(tree.GetItemData(tree.GetRootItem()), static_cast<DWORD_PTR>(-1));
    EXPECT_EQ(Sending().m_seats.size(), 3u);
}

// Seat entries are read up to the first one without a usable 0x03; the
// number is what follows the 0x03, whatever the length of the id before it.
TEST_F(SmsTest, SeatEntriesAreReadWithinTheirSeparators) {
    Open();
    // Entries are split by 0x02, and id from number by 0x03. The unknown id 9999 is skipped
    // without ending the read. "1004" has no 0x03, so reading stops there, and the later second
    // 1002 entry is never used. The tree therefore shows 1002 and 1003 only.
    const std::string seats = std::string("1002\x03") + "13800138002\x02" + "9999\x03" + "13511112222\x02" +
                              "1003\x03" + "13900139003\x02" + "1004\x02" + "1002\x03" + "13800000000";
    ASSERT_TRUE(server.Inject(kOwnId, MSG_GET_SMS_INFO, Details(seats)));
    ASSERT_TRUE(PumpUntil([&] { return SeatNames().size() == 3; }));
    EXPECT_EQ(SeatNames(), (std::vector<std::wstring>{L"坐席列表", L"李娜", L"张伟"}));

    // A three-byte frame is shorter than the 20-byte header, and a list that starts with 0x03 has
    // no id. Neither may change the tree, so the next real request brings back four names.
    ASSERT_TRUE(server.Inject(kOwnId, MSG_GET_SMS_INFO, std::string("\0\0\0", 3)));
    ASSERT_TRUE(server.Inject(kOwnId, MSG_GET_SMS_INFO, Details("\x03" "13800138002")));
    window->Send(MSG_GET_SMS_INFO, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return SeatNames().size() == 4; })) << "a short frame and a bad list are dropped";

    ASSERT_TRUE(server.Inject(kOwnId, MSG_GET_SMS_INFO, Details(seats)));
    ASSERT_TRUE(PumpUntil([&] { return SeatNames().size() == 3; }));
    CTreeCtrl& tree = Sending().m_treeSeats;
    // With only the first seat checked, adding seats gives that seat's number from the injected
    // list and nothing else.
    tree.SetCheck(tree.GetRootItem(), FALSE);
    tree.SetCheck(tree.GetChildItem(tree.GetRootItem()));
    Command(Sending(), Send::IDC_ADD_SEATS);
    EXPECT_EQ(Sending().Recipients(), (std::vector<std::wstring>{L"13800138002"}));
}

TEST_F(SmsTest, ASendToColleaguesAndTypedNumbersIsDoneByTheServer) {
    Open();
    Command(*window, CSmsPlatformDlg::IDC_SEND_TAB);
    CTreeCtrl& tree = Sending().m_treeSeats;
    const HTREEITEM root = tree.GetRootItem();
    // Clicking the root turns it off, and every child follows its new state.
    ClickCheckBox(tree, root);
    EXPECT_FALSE(tree.GetCheck(root));
    for (HTREEITEM seat = tree.GetChildItem(root); seat; seat = tree.GetNextSiblingItem(seat))
        EXPECT_FALSE(tree.GetCheck(seat)) << "the children follow the root's new state";
    ClickCheckBox(tree, root);
    for (HTREEITEM seat = tree.GetChildItem(root); seat; seat = tree.GetNextSiblingItem(seat)) EXPECT_TRUE(tree.GetCheck(seat));

    // Adding the checked seats shows one box for a colleague whose number is refused and adds the
    // other two numbers. The root is left unchecked afterwards.
    CMsgDlg::AnswerNext(IDOK);
    Command(Sending(), Send::IDC_ADD_SEATS);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"用户 刘洋 绑定号码，为不能处理号码！"}));
    EXPECT_EQ(Sending().Recipients(), (std::vector<std::wstring>{L"13800138002", L"13900139003"}));
    EXPECT_FALSE(tree.GetCheck(root));

    Sending().m_editNumber.SetWindowText(L"15200000002;13700000001");
    // Typed numbers are split at semicolons and merged into the list in sorted order, and the edit
    // box is cleared.
    Command(Sending(), Send::IDC_ADD_TYPED);
    EXPECT_EQ(Sending().Recipients(),
              (std::vector<std::wstring>{L"13700000001", L"13800138002", L"13900139003", L"15200000002"}));
    EXPECT_TRUE(Text(Sending().m_editNumber).empty());

    // The spaces around the text are dropped. The server receives the own id, the numbers joined
    // by commas in list order, and the text.
    Sending().m_editText.SetWindowText(L"  明天上午九点开会  ");
    CMsgDlg::AnswerNext(IDOK);
    Command(Sending(), Send::IDC_SEND);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"发送完成！"}));
    EXPECT_EQ(SmsSentAtServer(), (std::vector<std::string>{
                                     "1001 13700000001,13800138002,13900139003,15200000002 明天上午九点开会"}));
    EXPECT_TRUE(Text(Sending().m_editText).empty());
    EXPECT_EQ(Sending().Recipients().size(), 4u) << "the recipients stay";
}

// The window does not wait for an answer to MSG_SMS_SEND: a send the link
// took is reported done at once, whatever the server answers later; a send
// the link refused is reported failed and keeps the text.
struct SendCase {
    const char* name;
    // Whether the link is still connected when the send is made.
    bool linkUp;
    // Whether the server accepts the send or answers with the given refusal text.
    bool serverDoesIt;
    const wchar_t* box;
    // The text expected to be left in the edit box afterwards.
    const wchar_t* textAfter;
};

class SmsSendOutcomeTest : public SmsTest, public testing::WithParamInterface<SendCase> {};

TEST_P(SmsSendOutcomeTest, TheBoxSaysWhetherTheRequestWentOut) {
    const SendCase& send = GetParam();
    Open();
    std::vector<short> delivered;
    // Records the code of each received frame, read from bytes 3 and 4 as a little-endian 16-bit
    // value. Frames shorter than 5 bytes are skipped.
    CMsgProc::Instance()->SetFrameObserver([&](const char* frame, int length) {
        if (length >= 5) delivered.push_back(static_cast<short>(static_cast<unsigned char>(frame[3]) |
                                                                static_cast<unsigned char>(frame[4]) << 8));
    });
    ASSERT_TRUE(server.SetSmsAnswer(send.serverDoesIt, "短信余额不足"));
    Sending().m_editNumber.SetWindowText(L"13800000001");
    Command(Sending(), Send::IDC_ADD_TYPED);
    Sending().m_editText.SetWindowText(L"你好");
    // Disconnecting before the send makes the link refuse it.
    if (!send.linkUp) link.Link().Disconnect();
    CMsgDlg::AnswerNext(IDOK);
    Command(Sending(), Send::IDC_SEND);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{send.box}));
    EXPECT_EQ(Text(Sending().m_editText), send.textAfter);
    if (send.linkUp) {
        // Waits for the answer frame, so the checks below see the state after it was handled.
        ASSERT_TRUE(PumpUntil([&] { return std::count(delivered.begin(), delivered.end(), MSG_SMS_SEND) > 0; }))
            << "the server answered";
        EXPECT_TRUE(Boxes().empty()) << "the answer is not shown";
        EXPECT_EQ(Text(Sending().m_editText), send.textAfter);
    }
    // Cleared because the observer captures a local vector that goes away when the test ends.
    CMsgProc::Instance()->SetFrameObserver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sends, SmsSendOutcomeTest,
                         testing::Values(SendCase{"Done", true, true, L"发送完成！", L""},
                                         SendCase{"RefusedByTheServerLater", true, false, L"发送完成！", L""},
                                         SendCase{"LinkDown", false, true, L"发送失败！", L"你好"}),
                         [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST_F(SmsTest, TypedNumbersAreCheckedPieceByPiece) {
    Open();
    auto type = [&](const wchar_t* text) {
        Sending().m_editNumber.SetWindowText(text);
        Command(Sending(), Send::IDC_ADD_TYPED);
    };
    CMsgDlg::AnswerNext(IDOK);
    // An empty edit box is refused with a skinned box.
    type(L"");
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"手机号码不能为空！"}));

    SystemMessageBox::AnswerNext(IDOK);
    // U+FF1B is the full-width semicolon. It is refused with a system box, and nothing is added.
    type(L"13800000001\xFF1B" L"13800000002");
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"分割符错误请输入半角分号(因为输入法下的)！"));
    EXPECT_TRUE(Sending().Recipients().empty());

    CMsgDlg::AnswerNext(IDOK);
    // Of the three pieces, only the third is added. The one CMsgDlg box names the refused number
    // that starts with 140.
    type(L"1380000000;14000000001;15000000003");
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"14000000001，为不能处理号码！"}));
    EXPECT_EQ(Sending().Recipients(), (std::vector<std::wstring>{L"15000000003"}));

    SystemMessageBox::AnswerNext(IDOK);
    // Typing a number already in the list is reported, not added twice.
    type(L"15000000003");
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"15000000003 号码已经被添加！"));

    CMsgDlg::AnswerNext(IDOK);
    // Remove with no selection only shows a box.
    Command(Sending(), Send::IDC_REMOVE);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"请选择要删除的项"}));
    Sending().m_listNumbers.SetCurSel(0);
    Command(Sending(), Send::IDC_REMOVE);
    EXPECT_TRUE(Sending().Recipients().empty());

    std::wstring fifty;
    // Builds 51 numbers, from 13800000100 to 13800000150. Only the first 50 are kept, and the
    // limit is reported.
    for (int n = 0; n < 51; ++n) fifty += (n ? L";" : L"") + std::to_wstring(13800000100LL + n);
    SystemMessageBox::AnswerNext(IDOK);
    type(fifty.c_str());
    EXPECT_EQ(Sending().Recipients().size(), 50u);
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"最多只能添加50个"));
}

// The text may be 64 characters less the own name's; nothing goes out on a
// refusal.
TEST_F(SmsTest, ASendIsRefusedBeforeItGoesOut) {
    Open();
    // The name is four characters long, so the limit is 64 - 4 = 60. The 61-character text is
    // refused, and the 60-character one goes out.
    CInfoMgr::Instance()->GetMyInfo()->name = L"欧阳经理";
    CMsgDlg::AnswerNext(IDOK);
    Sending().m_editText.SetWindowText(L"你好");
    Command(Sending(), Send::IDC_SEND);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"对不起，用户手机号码不能为空！"}));

    Sending().m_listNumbers.AddString(L"13800000001");
    Sending().m_editText.SetWindowText(std::wstring(61, L'字').c_str());
    CMsgDlg::AnswerNext(IDOK);
    Command(Sending(), Send::IDC_SEND);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"发送内容不能超过60个字符！"}));

    // Text made only of spaces.
    Sending().m_editText.SetWindowText(L"   ");
    Command(Sending(), Send::IDC_SEND);
    EXPECT_TRUE(Boxes().empty()) << "an empty text sends nothing and says nothing";

    // With the function bits cleared, the send is refused even though the text and number are
    // valid.
    CInfoMgr::Instance()->Function = 0;
    Sending().m_editText.SetWindowText(L"你好");
    CMsgDlg::AnswerNext(IDOK);
    Command(Sending(), Send::IDC_SEND);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"未开通此功能！"}));

    CInfoMgr::Instance()->Function = 0x10;
    Sending().m_editText.SetWindowText(std::wstring(60, L'字').c_str());
    CMsgDlg::AnswerNext(IDOK);
    Command(Sending(), Send::IDC_SEND);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"发送完成！"}));
    const std::vector<std::string> sent = SmsSentAtServer();
    // The earlier refusals sent nothing, so exactly one send reached the server.
    ASSERT_EQ(sent.size(), 1u) << "only the 60-character text went out";
}
