// CChatDlg: lines out.
#include "chat/CChatDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatLineHeader.h"
#include "chat/ChatPayloads.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "CUtility.h"
#include "MsgCodes.h"

namespace {

constexpr int kMaxLineBytes = 1024;
constexpr std::uint32_t RIGHT_C = 0x20;

}  // namespace

void CChatDlg::OnSendMessage() {
    if (!m_pPeer) return;
    StopAutoReplies();
    m_editInput.SetSel(0, -1);
    CString text = m_editInput.GetText();
    text.Trim();
    if (text.IsEmpty()) return;
    switch (SendLine(text, true)) {
    case LineSent::Sent: m_editInput.SetWindowText(L""); break;
    case LineSent::TooLong:
        ShowSkinMessageBox(m_hWnd, CTextInfo::Instance()->Get(CTextInfo::MT0115), kMessageCaption, MB_ICONEXCLAMATION, 0);
        break;
    default: break;
    }
}

// A line the rules refuse leaves nothing behind but the reason; the caller
// keeps its text. Only a line the operator sent by hand answers the visitor's
// last line for the robot to learn.
CChatDlg::LineSent CChatDlg::SendLine(const CString& text, bool byHand) {
    if (CUtility::Instance()->GetStringLen(text.str()) > kMaxLineBytes) return LineSent::TooLong;
    const std::time_t now = ChatClock::Now();
    if (now - m_tLastSend < 1) return LineSent::TooSoon;
    m_tLastSend = now;
    // A line the link cannot take is neither shown as sent nor lost.
    if (!LinkUp()) {
        WriteSystemLine(CTextInfo::Instance()->Get(CTextInfo::MV0017));
        return LineSent::LinkDown;
    }
    StopRobotCountdown();
    if (Supervised()) {
        CopyToSupervised(text);
    } else {
        CopyToSupervisors(text);
    }
    AppendMessage(1, text);
    if (!Group()) InsertChatLog(text, CString(), ChatLineHeader::DateTime(now).c_str());
    // The operator's answer to the visitor's last line is what the robot
    // learns from; any answer, the robot's too, leaves no question behind.
    if (Visitor() && !m_strLastReceived.IsEmpty()) {
        if (byHand && !IsSystemLine(m_strLastReceived)) LearnAnswer(m_strLastReceived, text);
        m_strLastReceived.Empty();
    }
    const CString header = ChatLineHeader::Make(!Group() && HoldsRightC(), IsPeerAbsent(), now).c_str();
    if (Colleague()) SendToUser(header + text);
    if (Visitor()) {
        if (!m_bDialogEnded)
            SetTimer(TIMER_AUTO_REPLY_2, static_cast<UINT>(CInfoMgr::Instance()->GetAutoReply().delay2) * 1000);
        SendToWeb(header + text);
    }
    if (Group()) SendToGroup(header + text);
    return LineSent::Sent;
}

void CChatDlg::SendUnshownToVisitor(const CString& words) {
    const std::time_t now = ChatClock::Now();
    SendToWeb(ChatLineHeader::Make(HoldsRightC(), false, now).c_str() + words);
}

bool CChatDlg::SendToUser(const CString& text) {
    return SendPayload(MSG_CHAT_USER, ChatPayloads::ToUser(Colleague()->userId, CUtility::Instance()->WToC(text.str())));
}

bool CChatDlg::SendToWeb(const CString& text) {
    return SendPayload(MSG_CHAT_WEB, ChatPayloads::ToWeb(*Visitor(), CUtility::Instance()->WToC(text.str())));
}

bool CChatDlg::SendToGroup(const CString& text) {
    const std::optional<std::string> payload = ChatPayloads::ToGroup(*Group(), CUtility::Instance()->WToC(text.str()));
    if (!payload) {
        CUtility::Instance()->WriteToLog("CChatDlg::SendToGroup: too many members for one line");
        WriteSystemLine(L"多人对话成员太多，此消息未能发出");
        return false;
    }
    return SendPayload(MSG_CHAT_GROUP, *payload);
}

bool CChatDlg::SendPayload(short code, const std::string& payload) {
    return Send(code, payload.data(), static_cast<short>(payload.size()));
}

bool CChatDlg::HoldsRightC() const { return (CInfoMgr::Instance()->Function & RIGHT_C) != 0; }

bool CChatDlg::IsPeerAbsent() const {
    if (const strUserInfo* colleague = Colleague()) return colleague->state == 0;
    if (const strWebInfo* visitor = Visitor()) return visitor->state == 0;
    return false;
}
