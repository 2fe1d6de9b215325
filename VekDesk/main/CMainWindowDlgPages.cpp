// CMainWindowDlg: the page callbacks. Scripts of the server's pages reach the
// main window through the bridge; their texts are outside input.
#include <cstdlib>
#include <cwchar>
#include <string>

#include "CInfoMgr.h"
#include "common/CHtmlDlg.h"
#include "common/PageNumber.h"
#include "CUtility.h"
#include "Gbk.h"
#include "main/PageCallPayloads.h"
#include "main/CMainWindowDlg.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "requests/CDivertDlg.h"
#include "WebAddress.h"

namespace {

// The mode goes into supUser.mode and into each MSG_SUPERVISE_USER payload; a join can replace a
// supervision on an existing record, never the reverse.
constexpr int kModeSupervise = 0;
constexpr int kModeJoin = 1;
// The pop-up closes itself on this timer, so it goes only after the current page callback has
// returned.
constexpr UINT kPopupCloseMs = 20;
// Pixel sizes, passed to CHtmlDlg::Open as a CSize.
constexpr int kReviseWidth = 750;
constexpr int kReviseHeight = 499;
constexpr int kKnowledgeWidth = 806;
constexpr int kPageKnowledgeHeight = 600;

// A null BSTR is read as an empty string, so the callers can compare and convert without null
// checks.
const wchar_t* TextOrEmpty(BSTR text) { return text ? text : L""; }

// A visitor key from a page: 8-bit, at most 32 bytes.
std::string VisitorKey(BSTR visitorId) {
    // The wide key is converted to 8-bit text, then cut by Gbk::CutToBytes to at most
    // VISITOR_KEY_BYTES.
    return sys::Gbk::CutToBytes(CUtility::Instance()->WToC(TextOrEmpty(visitorId)), VISITOR_KEY_BYTES);
}

}  // namespace

// Accepted and ignored, so the page's script sees success.
HRESULT CMainWindowDlg::Fire_ChangeTab(LONG, LONG, LONG) { return S_OK; }

HRESULT CMainWindowDlg::Fire_ShowKBDetail(BSTR, BSTR, LONG, LONG) { return S_OK; }

HRESULT CMainWindowDlg::Fire_CallVisitor(BSTR, BSTR, BSTR, BSTR, BSTR) { return S_OK; }

// ------------------------------------------------------ supervise and join

HRESULT CMainWindowDlg::Fire_SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Supervise(visitorId, userId, managerId, chatId, webId, kModeSupervise);
}

HRESULT CMainWindowDlg::Fire_InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) {
    return Supervise(visitorId, userId, managerId, chatId, webId, kModeJoin);
}

// A page may only make the operator himself the manager: one that names
// another manager is refused.
HRESULT CMainWindowDlg::Supervise(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId, int mode) {
    // Equal strings, including two null or empty ones, are refused before any parsing.
    if (std::wcscmp(TextOrEmpty(userId), TextOrEmpty(managerId)) == 0) return S_FALSE;
    const std::optional<std::int32_t> user = PageNumber::Parse(userId, "the user id");
    const std::optional<std::int32_t> manager = PageNumber::Parse(managerId, "the manager id");
    const std::optional<std::int32_t> web = PageNumber::Parse(webId, "the web id");
    // Any one number that fails to parse refuses the whole call.
    if (!user || !manager || !web) return S_FALSE;
    if (*manager != OwnUserId()) {
        CUtility::Instance()->WriteToLog("page call refused: the manager id is not the operator's own");
        return S_FALSE;
    }
    CInfoMgr& store = *CInfoMgr::Instance();
    const RecordText chat = TextOrEmpty(chatId);
    // The chat id keys the store's supervision record.
    supUser* record = store.FindSupUser(chat);
    // A first request makes, stores and sends the record; a join on an existing record raises its
    // mode and sends again; a supervision on an existing record sends nothing and only reopens the
    // chat.
    if (!record) {
        record = MakeSupervision(visitorId, chatId, *user, *manager, *web, mode);
        SendSupervise(*record);
    } else if (mode == kModeJoin) {
        record->mode = kModeJoin;
        store.UpdateSupUser(chat, kModeJoin);
        SendSupervise(*record);
    }
    // Every accepted call opens the record's conversation.
    OpenChat(record);
    return S_OK;
}

supUser* CMainWindowDlg::MakeSupervision(BSTR visitorId, BSTR chatId, std::int32_t userId, std::int32_t managerId,
                                     std::int32_t webId, int mode) {
    auto* record = new supUser();
    const std::string key = VisitorKey(visitorId);
    // The cut key holds at most VISITOR_KEY_BYTES, so copy fills at most that many bytes of the
    // record's field.
    key.copy(record->visitorId, VISITOR_KEY_BYTES);
    record->userId = userId;
    record->managerId = managerId;
    record->webId = webId;
    record->chatId = TextOrEmpty(chatId);
    record->mode = mode;
    // The store receives the new record's pointer, and the record is returned for sending and for
    // OpenChat.
    CInfoMgr::Instance()->InsertSupUser(record);
    return record;
}

// The served operator's client first, then the visitor's side.
void CMainWindowDlg::SendSupervise(const supUser& record) {
    const std::string chatId = CUtility::Instance()->WToC(record.chatId);
    // Two frames go out with the same key, chat id and mode: the first to userId, the second to
    // webId.
    for (const std::int32_t addressee : {record.userId, record.webId}) {
        const std::string payload = PageCallPayloads::Supervise(addressee, record.visitorId, chatId, record.mode);
        Send(MSG_SUPERVISE_USER, payload.data(), static_cast<short>(payload.size()));
    }
}

HRESULT CMainWindowDlg::Fire_InterruptDialog(BSTR visitorId, BSTR userId, BSTR, BSTR chatId, BSTR webId) {
    // Only the web id is parsed; the user id and the chat id pass on as 8-bit text.
    const std::optional<std::int32_t> web = PageNumber::Parse(webId, "the web id");
    if (!web) return S_FALSE;
    CUtility& utility = *CUtility::Instance();
    const std::string key = VisitorKey(visitorId);
    const std::string payload =
        PageCallPayloads::Interrupt(*web, key.c_str(), utility.WToC(TextOrEmpty(userId)), utility.WToC(TextOrEmpty(chatId)));
    Send(MSG_INTERRUPT_DIALOG, payload.data(), static_cast<short>(payload.size()));
    return S_OK;
}

// The page passes the conversation's number as its user-id argument.
HRESULT CMainWindowDlg::Fire_TurnDialog(BSTR visitorId, BSTR userId, BSTR, BSTR, BSTR) {
    const std::optional<std::int32_t> number = PageNumber::Parse(userId, "the conversation number");
    if (!number) return S_FALSE;
    const std::string key = CUtility::Instance()->WToC(TextOrEmpty(visitorId));
    // One target dialog per visitor: a second request raises the first.
    if (const HWND open = handOvers_.DialogOf(key); ::IsWindow(open)) {
        RaisePopup(open);
        return S_OK;
    }
    // Keep stores the key and the conversation number under a tag, and the dialog receives that
    // tag to return with its choice.
    const LPARAM tag = handOvers_.Keep(key, *number);
    auto* dialog = new CDivertDlg(this, tag);
    // A dialog that fails to create is deleted, and the page still gets S_OK.
    if (!dialog->Create(CDivertDlg::IDD, this)) {
        delete dialog;
        return S_OK;
    }
    // The handle is recorded under the tag, so a second request for the same visitor raises this
    // dialog.
    handOvers_.SetDialog(tag, dialog->GetSafeHwnd());
    dialog->ShowWindow(SW_SHOW);
    return S_OK;
}

HRESULT CMainWindowDlg::Fire_MessageBoxEx(BSTR text, BSTR caption, LONG type) {
    // The page's type is used directly as the MessageBox flags; the button pressed is not
    // returned.
    MessageBox(TextOrEmpty(text), TextOrEmpty(caption), static_cast<UINT>(type));
    return S_OK;
}

// ------------------------------------------------------- visitor details

HRESULT CMainWindowDlg::Fire_ReviseVisitorInfo(BSTR webId) {
    // Only one revise pop-up at a time: a repeated call brings the open one to the front.
    if (::IsWindow(revisePopup_)) {
        RaisePopup(revisePopup_);
        return S_OK;
    }
    const CString address =
        WebAddress::FromClientIni("ChangeInfoUrl", {CString(TextOrEmpty(webId)), OwnUserId(), StoredPassword(), std::rand()});
    // The handle is null when the pop-up could not be made, so the next call tries again.
    revisePopup_ = OpenPagePopup(kReviseWidth, kReviseHeight, L"添加/修改 客户信息", address);
    return S_OK;
}

// A web id the store does not know renames nothing and tells nobody.
HRESULT CMainWindowDlg::Fire_RevisedVisitorInfo(BSTR webId, BSTR webName) {
    // An empty name renames nothing, but the pop-up below still closes.
    if (*TextOrEmpty(webName) != L'\0') {
        // The web id is cut the same way as a visitor key before the lookup.
        strWebInfo* visitor = CInfoMgr::Instance()->FindWeb(VisitorKey(webId).c_str());
        if (visitor) {
            visitor->displayName = TextOrEmpty(webName);
            // The bus hears of the new name first; then the shown row and the container's page are
            // refreshed through the visitor's strPeerInfo base.
            SendWindowMsg(WM_WEB_INFO_REVISED, reinterpret_cast<WPARAM>(visitor), 0);
            SetShowInfo(visitor);
            if (CWnd* conversations = Conversations())
                conversations->SendMessage(WM_PEER_UPDATED, reinterpret_cast<WPARAM>(static_cast<strPeerInfo*>(visitor)));
        } else {
            CUtility::Instance()->WriteToLog("page call: a revised name for a visitor the client does not know");
        }
    }
    CloseRevisePopup();
    return S_OK;
}

void CMainWindowDlg::CloseRevisePopup() {
    // Nothing happens when no revise pop-up is open.
    if (CWnd* popup = ::IsWindow(revisePopup_) ? CWnd::FromHandle(revisePopup_) : nullptr)
        popup->SetTimer(CHtmlDlg::TIMER_OWNER_CLOSE, kPopupCloseMs);
}

// ---------------------------------------------------------- knowledge base

HRESULT CMainWindowDlg::Chat2KnowBase(LONG* userId, BSTR* fromName, BSTR* toName, BSTR* content) {
    // A null out-pointer fails with E_POINTER before the hand-off is touched.
    if (!userId || !fromName || !toName || !content) return E_POINTER;
    // TakePending is called before any of the four values is read.
    knowledgeHandOff_.TakePending();
    *userId = knowledgeHandOff_.UserId();
    *fromName = const_cast<BSTR>(knowledgeHandOff_.FromName().GetString());
    *toName = const_cast<BSTR>(knowledgeHandOff_.ToName().GetString());
    *content = const_cast<BSTR>(knowledgeHandOff_.Content().GetString());
    return S_OK;
}

HRESULT CMainWindowDlg::OpenChat2KnowBaseWin(LONG userId, BSTR fromName, BSTR toName, BSTR content) {
    // The values are kept even when the editor is already open; only its window is not opened
    // again.
    knowledgeHandOff_.Keep(userId, CString(TextOrEmpty(fromName)), CString(TextOrEmpty(toName)), CString(TextOrEmpty(content)));
    if (::IsWindow(editorPopup_)) return S_OK;
    const CString address = WebAddress::FromClientIni("CreateTerm", {OwnUserId(), StoredPassword()});
    editorPopup_ = OpenPagePopup(kKnowledgeWidth, kPageKnowledgeHeight, L"上传编辑器", address);
    return S_OK;
}

HRESULT CMainWindowDlg::OpenViewChat2KnowBaseWin(LONG knowledgeId) {
    // While the view pop-up is open, any request, whatever its knowledge id, does nothing.
    if (::IsWindow(viewPopup_)) return S_OK;
    const CString address =
        WebAddress::FromClientIni("SeeTerm", {OwnUserId(), StoredPassword(), static_cast<int>(knowledgeId)});
    viewPopup_ = OpenPagePopup(kKnowledgeWidth, kPageKnowledgeHeight, L"查看", address);
    return S_OK;
}

// The page that asks is in the pop-up in front, whichever window opened it
// (this one, a chat page, the record manager). A window in front that is no
// page pop-up, this one above all, is left alone.
HRESULT CMainWindowDlg::CloseChat2KnowBaseWin() {
    const HWND front = ::GetForegroundWindow();
    // FromHandlePermanent returns only a window with a permanent MFC object, and the cast fails
    // for anything but a CHtmlDlg, so only a page pop-up is closed.
    if (front && dynamic_cast<CHtmlDlg*>(CWnd::FromHandlePermanent(front))) ::SendMessage(front, WM_CLOSE, 0, 0);
    return S_OK;
}

// ------------------------------------------------------------------ pop-ups

HWND CMainWindowDlg::OpenPagePopup(int width, int height, const wchar_t* caption, const CString& address) {
    CHtmlDlg* popup = CHtmlDlg::Open(this, CSize(width, height), caption, address, this);
    // Null when CHtmlDlg::Open made no pop-up.
    return popup ? popup->GetSafeHwnd() : nullptr;
}

// Shows a hidden pop-up and brings it to the front.
void CMainWindowDlg::RaisePopup(HWND popup) {
    ::ShowWindow(popup, SW_SHOW);
    ::SetForegroundWindow(popup);
}

void CMainWindowDlg::OnPopupClosed() {
    // The closing of any pop-up clears all three handles.
    revisePopup_ = nullptr;
    editorPopup_ = nullptr;
    viewPopup_ = nullptr;
    // Whether this window returns to the front is decided by the form.
    if (form_.raisedByClosedPopup) SetForegroundWindow();
}

CString CMainWindowDlg::StoredPassword() const {
    // Without logon info the password is an empty CString.
    const strLogonInfo* logon = CInfoMgr::Instance()->GetLogonInfo();
    return logon ? CString(CUtility::Instance()->CToW(logon->password).c_str()) : CString();
}
