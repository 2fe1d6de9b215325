// CChatDlg: lines in, and writing lines into the display.
#include <cstring>

#include "CFrameReader.h"
#include "chat/CChatDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatLineHeader.h"
#include "chat/ChatMessages.h"
#include "chat/CRobotDlg.h"
#include "CInfoMgr.h"
#include "CMsgProc.h"
#include "common/CTextInfo.h"
#include "common/CUserDatabase.h"
#include "common/WebDialogPayload.h"
#include "CUtility.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"

namespace {

constexpr int kSenderTextOffset = 8;   // codes 1 and 3: after the sender's and the group's ids
constexpr int kChatVisitorKeyOffset = 8;   // codes 2 and 0x4001
constexpr int kVisitorTextOffset = 41;  // code 2
constexpr int kChatTitleIndent = 10;
constexpr int kChatWordsIndent = 200;
constexpr int kPublicMsgBytes = 1023;
constexpr COLORREF kSystemColour = 0x505050;
constexpr COLORREF kPeerWordsColour = 0;
constexpr int kSystemPrefixLength = 4;

// The words of a line end at its first 0x02; a line without one is all words.
std::string_view UpToSeparator(std::string_view text) { return text.substr(0, text.find(FIELD_SEPARATOR)); }

}  // namespace

bool CChatDlg::ReceiveChatMsg(const CFrameReader& frame) {
    strReceivedLine line;
    switch (frame.Code()) {
    case MSG_CHAT_USER:
        if (!IsOwnColleague(frame) || !frame.HasPayload(kSenderTextOffset)) return false;
        break;
    case MSG_CHAT_WEB:
        if (!IsOwnVisitor(frame, kChatVisitorKeyOffset) || !frame.HasPayload(kVisitorTextOffset)) return false;
        break;
    default: {
        const std::optional<std::int32_t> groupId = frame.Int32At(4);
        if (!Group() || !groupId || *groupId != Group()->groupId) return false;
        line.senderId = *frame.Int32At(0);
    }
    }
    line.text = frame.TextFrom(frame.Code() == MSG_CHAT_WEB ? kVisitorTextOffset : kSenderTextOffset);
    SendMessage(WM_SHOW_RECEIVED, reinterpret_cast<WPARAM>(&line));
    SendWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(m_pPeer), 0);
    NotifyNewMessage();
    return true;
}

void CChatDlg::NotifyNewMessage() {
    FlashWindow(TRUE);
    const CInfoMgr& store = *CInfoMgr::Instance();
    if (store.Sound && store.AllSound) CUtility::Instance()->MyPlaySound("vocality\\Alarm3.wav");
}

void CChatDlg::ShowReceivedMsg(const strReceivedLine& line) {
    StopAutoReplies();
    const CString name = Group() ? CString() : PeerName();
    CString title = name;
    const CString words = ReceivedWords(line, title);
    const std::time_t now = ChatClock::Now();
    const ChatLineHeader::Parts parts = ChatLineHeader::Split(words.str());
    const CString body = parts.body;
    WriteTitle(title + L" " + parts.head.c_str() + L"\n", PEER_TITLE_COLOUR, kChatTitleIndent);
    WriteWords(body + L"\n", kChatWordsIndent);
    ScrollDisplayToEnd();
    m_strLastReceived = body;
    CInfoMgr& store = *CInfoMgr::Instance();
    const bool visitor = Visitor() != nullptr;
    const bool answering = visitor && !m_bDialogEnded;
    if (answering && RobotOn() && !IsSystemLine(body)) m_pRobotDlg->MatchQuestion(body);
    if (answering) SetTimer(TIMER_AUTO_REPLY_1, static_cast<UINT>(store.GetAutoReply().delay1) * 1000);
    if (Colleague() || (visitor && !IsSystemLine(body)))
        InsertChatLog(body, name, ChatLineHeader::LogTime(parts.head, now).c_str());
    const strUserInfo* me = store.GetMyInfo();
    if (answering && me && me->state != 1) SendUnshownToVisitor(store.QuickReply[store.QuickReplyIndex].c_str());
}

// The words of the line for the page's kind; `title` gets the sender's name
// where the line names it.
CString CChatDlg::ReceivedWords(const strReceivedLine& line, CString& title) {
    CUtility& utility = *CUtility::Instance();
    if (strWebInfo* visitor = Visitor()) {
        if (visitor->state == 0) {
            visitor->state = 1;
            CInfoMgr::Instance()->UpdateWeb(visitor->visitorId, visitor->state, visitor->siteId, 0);
        }
        return utility.CToW(UpToSeparator(line.text)).c_str();
    }
    if (strGroupInfo* group = Group()) {
        const strUserInfo* sender = CInfoMgr::Instance()->FindUser(line.senderId);
        // A sender the store does not know is named by the id and is no member.
        title = sender ? CString(sender->name) : CString(std::to_wstring(line.senderId));
        if (sender && FindMemberRow(line.senderId) < 0) {
            group->memberIds.push_back(line.senderId);
            AddMemberRow(line.senderId);
        }
        return utility.CToW(UpToSeparator(line.text)).c_str();
    }
    return utility.CToW(line.text).c_str();
}

// The state is the one digit the main window reads too, and the texts start
// right after it, whatever the name begins with.
bool CChatDlg::OnWebDialog(const CFrameReader& frame) {
    strWebInfo* visitor = Visitor();
    const std::optional<int> state = WebDialogPayload::State(frame);
    if (!IsOwnVisitor(frame, kChatVisitorKeyOffset) || !state) return false;
    CUtility& utility = *CUtility::Instance();
    if (const std::optional<std::string_view> third = WebDialogPayload::ThirdText(frame))
        visitor->requestField2 = utility.CToW(*third);
    visitor->state = static_cast<std::int16_t>(*state);
    const CString time = ChatLineHeader::ClockTime(ChatClock::Now());
    WriteTitle(CString(visitor->displayName) + L" " + time + L"\n", PEER_TITLE_COLOUR, 0);
    const CTextInfo& texts = *CTextInfo::Instance();
    if (visitor->state == 1) {
        m_bDialogEnded = false;
        const CString opened = texts.Get(CTextInfo::UT0127);
        WriteWords(opened, kChatWordsIndent);
        std::string gbk = utility.WToC(opened.str()).substr(0, kPublicMsgBytes);
        SendWindowMsg(WM_OPEN_PUBLIC_MSG, reinterpret_cast<WPARAM>(m_pPeer), reinterpret_cast<LPARAM>(gbk.c_str()));
    } else {
        WriteWords(texts.Get(CTextInfo::UT0128), kChatWordsIndent);
        if (visitor->state == 0) {
            ShowTypingLine(false);
            EndSupervision();
        }
    }
    m_editDisplay.SetText(L"\n");
    SendWindowMsg(WM_WEB_STATE_CHANGED, reinterpret_cast<WPARAM>(m_pPeer), 0);
    return true;
}

bool CChatDlg::IsSystemLine(const CString& text) const {
    const CString prefix = CTextInfo::Instance()->Get(CTextInfo::SystemMsg).Left(kSystemPrefixLength);
    return text.Left(kSystemPrefixLength) == prefix;
}

// ---------------------------------------------------------------- the display

void CChatDlg::AppendMessage(int kind, const wchar_t* text) {
    if (kind != 1 && !Colleague() && !Visitor()) return;
    const CString time = ChatLineHeader::ClockTime(ChatClock::Now());
    if (kind == 1) {
        const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
        WriteTitle((me ? CString(me->name) : CString()) + L" " + time + L"\r\n", OWN_TITLE_COLOUR, kChatTitleIndent);
        WriteWords(CString(text) + L"\r\n", kChatWordsIndent);
    } else if (kind == 2) {
        WriteTitle(PeerName() + L" " + time + L"\r\n", PEER_TITLE_COLOUR, kChatTitleIndent);
        SetIndent(kChatWordsIndent);
        m_editDisplay.SetTitle(CString(text) + L"\r\n", kPeerWordsColour);
    } else {
        return WriteSystemLine(text);
    }
    ScrollDisplayToEnd();
}

// A system line on any page.
void CChatDlg::WriteSystemLine(const CString& text) {
    WriteTitle(ChatLineHeader::ClockTime(ChatClock::Now()) + L"\r\n", kSystemColour, kChatTitleIndent);
    SetIndent(kChatWordsIndent);
    m_editDisplay.SetTitle(CTextInfo::Instance()->Get(CTextInfo::SystemMsg) + text + L"\r\n", kSystemColour);
    ScrollDisplayToEnd();
}

void CChatDlg::WriteTitle(const CString& title, COLORREF colour, int indent) {
    SetIndent(indent);
    m_editDisplay.SetTitle(title, colour);
}

void CChatDlg::WriteWords(const CString& words, int indent) {
    SetIndent(indent);
    m_editDisplay.SetText(words);
}

void CChatDlg::SetIndent(int twips) {
    PARAFORMAT2 format;
    format.dwMask = PFM_STARTINDENT;
    format.dxStartIndent = twips;
    m_editDisplay.SetParaFormat(format);
}

void CChatDlg::ScrollDisplayToEnd() { m_editDisplay.PostMessage(WM_VSCROLL, SB_BOTTOM); }

// ---------------------------------------------------------------- the log

void CChatDlg::InsertChatLog(const CString& text, const CString& name, const CString& time) {
    const strUserInfo* colleague = Colleague();
    const strWebInfo* visitor = Visitor();
    if (!colleague && !visitor) return;
    const std::wstring uid = colleague ? std::to_wstring(colleague->userId)
                                       : CUtility::Instance()->CToW(std::string_view(
                                             visitor->visitorId, strnlen(visitor->visitorId, VISITOR_KEY_BYTES)));
    // A visitor's line is dated when its frame came, however long it waits
    // for the file (the operator's own line: when it is sent).
    const std::wstring logTime = colleague ? time.str() : ChatLineHeader::DateTime(CMsgProc::Instance()->FrameArrival());
    CUserDatabase::Instance()->InsertChatLine({uid, text.str(), logTime, name.str()});
}
