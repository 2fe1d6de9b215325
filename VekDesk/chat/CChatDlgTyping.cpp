// CChatDlg: typing notices both ways, and the visitor's typing preview.
#include "chat/CChatDlg.h"
#include "CFrameReader.h"
#include "chat/ChatPayloads.h"
#include "CUtility.h"
#include "MsgCodes.h"

namespace {

// Any byte at this offset other than '0' means the peer is typing.
constexpr int kTypingFlagOffset = 8;       // codes 8 and 9
constexpr int kTypingKeyOffset = 9;        // code 9
constexpr int kPreviewKeyOffset = 8;       // code 0x2029
constexpr int kPreviewTextOffset = 40;
// The input box's top sits 73 px above the client bottom, and its width leaves 100 px on the
// right. For example, a client 400 px high puts the top at 327.
constexpr int kInputBottomDistance = 73;
constexpr int kInputHeightBesideLine = 49;
constexpr int kInputHeight = 69;
constexpr int kRightColumn = 100;
const wchar_t* const kTypingText = L"对方正在输入...";

}  // namespace

void CChatDlg::SendInputState() {
    CString text;
    m_editInput.GetWindowText(text);
    const bool typing = !text.IsEmpty();
    // m_nTypingSent holds the last state sent, so only changes go out. Going from empty to "a"
    // sends typing; then "ab" sends nothing.
    if (typing == (m_nTypingSent == 1)) return;
    if (!Colleague() && !Visitor()) return;
    SendTypingNotice(typing);
}

void CChatDlg::SendInputStop() {
    // Without a peer, the sent flag is still cleared, so a later typing state is sent again.
    if (m_nTypingSent != 1) return;
    if (Colleague() || Visitor()) SendTypingNotice(false);
    m_nTypingSent = 0;
}

void CChatDlg::SendTypingNotice(bool typing) {
    if (const strUserInfo* colleague = Colleague())
        SendPayload(MSG_INPUT_STATE_USER, ChatPayloads::TypingToUser(colleague->userId, typing));
    if (const strWebInfo* visitor = Visitor()) SendPayload(MSG_INPUT_STATE_WEB, ChatPayloads::TypingToWeb(*visitor, typing));
    // Recorded after sending, so SendInputState compares against what the peer was last told.
    m_nTypingSent = typing ? 1 : 0;
}

bool CChatDlg::OnUserInputState(const CFrameReader& frame) {
    const std::optional<char> flag = frame.ByteAt(kTypingFlagOffset);
    // A frame too short to hold the flag byte is not handled and returns false.
    if (!IsOwnColleague(frame) || !flag) return false;
    ShowTypingLine(*flag != '0');
    return true;
}

bool CChatDlg::OnWebInputState(const CFrameReader& frame) {
    const std::optional<char> flag = frame.ByteAt(kTypingFlagOffset);
    if (!IsOwnVisitor(frame, kTypingKeyOffset) || !flag) return false;
    ShowTypingLine(*flag != '0');
    return true;
}

bool CChatDlg::OnInputPreview(const CFrameReader& frame) {
    if (!IsOwnVisitor(frame, kPreviewKeyOffset)) return false;
    // The narrow text from offset 40 is widened and shown after the prefix, cut with an ellipsis
    // when it does not fit.
    const CString typed = CUtility::Instance()->CToW(frame.TextFrom(kPreviewTextOffset)).c_str();
    m_btnTyping.SetWindowText(CString(L"对方正在输入:") + typed);
    m_btnTyping.SetEndEllipsis();
    PlaceInputBox();
    return true;
}

void CChatDlg::ShowTypingLine(bool typing) {
    m_bPeerTyping = typing ? 1 : 0;
    m_btnTyping.SetWindowText(kTypingText);
    m_btnTyping.ShowWindow(typing ? SW_SHOW : SW_HIDE);
    PlaceInputBox();
}

// The input box gives the typing-notice line room below it while it shows.
void CChatDlg::PlaceInputBox() {
    CRect client;
    GetClientRect(&client);
    const int height = m_bPeerTyping ? kInputHeightBesideLine : kInputHeight;
    m_editInput.MoveWindow(1, client.Height() - kInputBottomDistance, client.Width() - kRightColumn, height);
}
