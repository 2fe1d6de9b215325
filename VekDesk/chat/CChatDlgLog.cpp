// CChatDlg: the visitor's card, the day's transcript from the log, and the
// upload of the conversation to the knowledge base.
#include <cstring>

#include "CFrameReader.h"
#include "chat/CChatDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatLineHeader.h"
#include "chat/ChatPayloads.h"
#include "chat/UploadBuffer.h"
#include "CInfoMgr.h"
#include "common/CHtmlDlg.h"
#include "common/CUserDatabase.h"
#include "common/ShowSkinMessageBox.h"
#include "CUtility.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "WebAddress.h"

namespace {

constexpr int kCardTextOffset = VISITOR_KEY_BYTES;
constexpr std::size_t kCardFields = 12;
constexpr int kTranscriptRows = 200;
constexpr int kLogEditorWidth = 806;
constexpr int kLogEditorHeight = 600;

std::wstring FieldText(_RecordsetPtr& rows, const wchar_t* name) {
    const _variant_t value = rows->GetCollect(name);
    return value.IsNull() ? std::wstring() : static_cast<std::wstring>(value);
}

}  // namespace

// ---------------------------------------------------------------- the card

bool CChatDlg::OnWebInfo(const CFrameReader& frame) {
    strWebInfo* visitor = Visitor();
    char key[VISITOR_KEY_SIZE];
    if (!visitor || !frame.KeyAt(0, key) || strncmp(key, visitor->visitorId, VISITOR_KEY_BYTES) != 0) return false;
    const std::vector<std::string_view> fields = CFrameReader::Split(frame.TextFrom(kCardTextOffset), FIELD_SEPARATOR);
    if (fields.size() != kCardFields) {
        CUtility::Instance()->WriteToLog("CChatDlg::OnWebInfo: a visitor card without its 12 fields was dropped");
        return false;
    }
    visitor->shownFlag = true;
    const std::wstring name = CUtility::Instance()->CToW(fields[0]);
    if (name == visitor->displayName) return true;
    visitor->displayName = name;
    m_stcHeaderFirst.SetWindowText(name.c_str());
    SendWindowMsg(WM_PEER_UPDATED, reinterpret_cast<WPARAM>(m_pPeer), 0);
    SendWindowMsg(WM_SHOW_INFO, reinterpret_cast<WPARAM>(m_pPeer), 0);
    return true;
}

// ---------------------------------------------------------------- the transcript

// The visitor's rows of today, newest first, each "name time\r\ncontent\r\n";
// the operator's own rows carry his name.
std::vector<std::string> CChatDlg::LoadTodayTranscript() {
    std::vector<std::string> rows;
    const strWebInfo* visitor = Visitor();
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!visitor || !database.PrepareCommand("SELECT TOP %d [Content],[Time],[UName] FROM Chat WHERE UId=? AND "
                                             "[Time]>=? ORDER BY [Time] DESC",
                                             kTranscriptRows))
        return rows;
    CUtility& utility = *CUtility::Instance();
    const std::wstring key = utility.CToW(ChatPayloads::Key(visitor->visitorId));
    const std::wstring dayStart = ChatLineHeader::LogTime(L"00:00:00", ChatClock::Now());
    database.AddParameter("UId", key, static_cast<long>(key.size()), adVarChar, adParamInput);
    database.AddParameter("Time", dayStart, static_cast<long>(dayStart.size()), adVarChar, adParamInput);
    _RecordsetPtr found;
    database.ExecuteQuery(found);
    if (!found) return rows;
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    const std::wstring ownName = me ? me->name : std::wstring();
    for (; !found->EndOfFile(); found->MoveNext()) {
        std::wstring name = FieldText(found, L"UName");
        if (name.empty()) name = ownName;
        rows.push_back(utility.WToC(name + L" " + FieldText(found, L"Time") + L"\r\n" + FieldText(found, L"Content") +
                                    L"\r\n"));
    }
    return rows;
}

CString CChatDlg::DisplayWholeText() const {
    CString text;
    m_editDisplay.GetWindowText(text);
    return text;
}

// ---------------------------------------------------------------- the upload

void CChatDlg::UploadChatRecord() {
    const CString conversation = DisplayWholeText();
    if (conversation.IsEmpty()) {
        ShowSkinMessageBox(m_hWnd, L"对不起，聊天记录不能为空！", kMessageCaption, MB_ICONEXCLAMATION, 0);
        return;
    }
    CUtility& utility = *CUtility::Instance();
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    UploadBuffer::Made buffer =
        UploadBuffer::Make(CInfoMgr::Instance()->GetUserId(), utility.WToC(me ? me->name : std::wstring()),
                           utility.WToC(PeerName().str()), utility.WToC(conversation.str()));
    // The main window takes the buffer over and frees it.
    SendWindowMsg(WM_SET_CHAT2KNOWBASE, reinterpret_cast<WPARAM>(buffer.bytes.release()), 0);
    OpenUploadEditor();
}

void CChatDlg::OpenUploadEditor() {
    if (m_pPopup) {
        m_pPopup->ShowWindow(SW_SHOW);
        m_pPopup->SetForegroundWindow();
        return;
    }
    CInfoMgr& store = *CInfoMgr::Instance();
    const strLogonInfo* logon = store.GetLogonInfo();
    const CString password = logon ? CString(CUtility::Instance()->CToW(logon->password)) : CString();
    m_pPopup = CHtmlDlg::Open(this, CSize(kLogEditorWidth, kLogEditorHeight), L"上传编辑器",
                              WebAddress::FromClientIni("CreateTerm", {store.GetUserId(), password}));
}
