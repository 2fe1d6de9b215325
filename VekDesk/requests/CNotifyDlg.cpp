/*
 * Shows a desktop toast. The Set methods fill its title, line and content for a leave word, a
 * bulletin, a new message or a call request, and the click and button handlers act on kind_ and
 * record_. Four timers drive its life: TIMER_LIFE ends it, TIMER_FADE lowers its alpha and the
 * countdown, TIMER_HOVER holds a call request open under the pointer, and TIMER_CLOSE runs the
 * final Close. Close tells the owner with WM_NOTIFY_CLOSED before the window is destroyed.
 */
#include "requests/CNotifyDlg.h"

#include <algorithm>
#include <ctime>

#include "CInfoMgr.h"
#include "common/PayloadText.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "main/LocalMessageStore.h"
#include "main/VekDeskMessages.h"
#include "requests/BulletinKey.h"

namespace {

// A new-bulletin payload starts with the sender id as 4 bytes, lowest byte first.
constexpr int kNotifySenderIdBytes = 4;
constexpr int kSystemSender = 10000;
constexpr UINT kNotifyCloseMs = 20;
// Twenty seconds after the toast is shown it closes, unless hovering has killed this timer.
constexpr UINT kLifeMs = 20000;
constexpr UINT kFadeMs = 1000;
constexpr UINT kHoverMs = 100;
// The alpha lost on each one-second fade tick; SetAlpha stops it at 0.
constexpr int kFadeStep = 10;
constexpr int kCountdownWidth = 250;
constexpr COLORREF kNotifyTitleColour = RGB(27, 27, 27);
constexpr COLORREF kNotifyLineColour = RGB(7, 7, 7);
constexpr COLORREF kContentColour = RGB(39, 148, 241);
constexpr COLORREF kDetailsColour = RGB(80, 91, 113);

const bool registeredCNotifyDlg = DialogTemplates::Register(DialogTemplate{
    CNotifyDlg::IDD, CNotifyDlg::WIDTH, CNotifyDlg::HEIGHT, WS_POPUP, WS_EX_TOOLWINDOW, L"",
    {
        {CNotifyDlg::IDC_TITLE, L"Static", {28, 11, 298, 27}, WS_VISIBLE | SS_NOPREFIX, L""},
        {CNotifyDlg::IDC_LINE, L"Static", {28, 30, 280, 46}, WS_VISIBLE | SS_NOPREFIX, L""},
        {CNotifyDlg::IDC_CONTENT, L"Edit", {28, 48, 270, 116}, WS_VISIBLE | ES_MULTILINE | ES_READONLY, L""},
        {CNotifyDlg::IDC_COUNTDOWN, L"Static", {28, 77, 278, 99}, SS_NOPREFIX, L""},
        {CNotifyDlg::IDC_ACCEPT, L"Button", {174, 117, 218, 131}, BS_PUSHBUTTON, L"接受"},
        {CNotifyDlg::IDC_REFUSE, L"Button", {229, 117, 273, 131}, BS_PUSHBUTTON, L"拒绝"},
        {CNotifyDlg::IDC_DETAILS, L"Button", {186, 119, 286, 130}, WS_VISIBLE | BS_PUSHBUTTON, L"查看详细信息..."},
        {CNotifyDlg::IDC_CLOSE, L"Button", {289, 6, 304, 21}, WS_VISIBLE | BS_PUSHBUTTON, L""},
    }});

// Formats the local time. A result longer than the 64-character buffer makes wcsftime return 0,
// which gives an empty string.
CString FormatTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[64];
    const std::size_t length = std::wcsftime(text, std::size(text), CString(format).GetString(), &local);
    return CString(std::wstring(text, length));
}

CString Now() { return FormatTime("%Y-%m-%d %H:%M:%S"); }

// The text of a payload ends at its first NUL, if any.
std::string_view UpToNul(std::string_view payload) { return payload.substr(0, payload.find('\0')); }

CString SenderName(int senderId) {
    const CInfoMgr& store = *CInfoMgr::Instance();
    if (senderId == kSystemSender) return L"系统消息";
    const strUserInfo* me = store.GetMyInfo();
    if (me && senderId == store.GetUserId()) return CString(me->name);
    const strUserInfo* colleague = store.FindUser(senderId);
    // An unknown sender gives an empty name, so the line reads " - " followed by the time.
    return colleague ? CString(colleague->name) : CString();
}

CString Wide(std::string_view gbk) { return CString(PayloadText::Wide(gbk)); }

}  // namespace

CNotifyDlg::CNotifyDlg(CWnd* parent) : CDialog(IDD, parent) { handCursor_ = LoadCursor(nullptr, IDC_HAND); }

void CNotifyDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CONTENT, content_);
    DDX_Control(dx, IDC_LINE, line_);
    DDX_Control(dx, IDC_TITLE, title_);
    DDX_Control(dx, IDC_COUNTDOWN, countdown_);
    DDX_Control(dx, IDC_ACCEPT, accept_);
    DDX_Control(dx, IDC_REFUSE, refuse_);
    DDX_Control(dx, IDC_DETAILS, details_);
    DDX_Control(dx, IDC_CLOSE, close_);
}

// Shown without activation and on top, from the work area's own corner, so
// that a task bar on the left or at the top does not push it off its place.
BOOL CNotifyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Strips every extended style the template gave and sets WS_EX_TOOLWINDOW alone, which keeps
    // the toast off the task bar. WS_EX_LAYERED is what lets SetAlpha work.
    ModifyStyleEx(GetExStyle(), WS_EX_TOOLWINDOW);
    ModifyStyleEx(0, WS_EX_LAYERED | WS_EX_NOACTIVATE);
    RECT area{};
    GetWorkArea(&area);
    // The toast's top left sits COLUMN_WIDTH to the left of and ROW_HEIGHT above the work area's
    // bottom right.
    SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOPMOST), area.right - COLUMN_WIDTH, area.bottom - ROW_HEIGHT,
                 WIDTH, HEIGHT, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    LayOut();
    SetTimer(TIMER_LIFE, kLifeMs);
    SetTimer(TIMER_FADE, kFadeMs);
    return TRUE;
}

void CNotifyDlg::LayOut() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    accept_.ShowWindow(SW_HIDE);
    refuse_.ShowWindow(SW_HIDE);
    countdown_.ShowWindow(SW_HIDE);
    accept_.SetCursor(handCursor_);
    refuse_.SetCursor(handCursor_);
    title_.MoveWindow(28, 11, w - 42, 16);
    title_.SetTextColor(kNotifyTitleColour);
    line_.MoveWindow(28, 30, w - 60, 16);
    line_.SetFont(&CInfoMgr::Instance()->BoldFont);
    line_.SetTextColor(kNotifyLineColour);
    content_.MoveWindow(28, 48, w - 70, h - 78);
    content_.SetFont(&CInfoMgr::Instance()->BoldFont);
    content_.SetTextColor(kContentColour);
    content_.SetHandCursor(true);
    details_.MoveWindow(w - 126, h - 27, 100, 11);
    details_.SetTextColor(kDetailsColour);
    details_.SetCursor(handCursor_);
    close_.MoveWindow(w - 23, 6, 15, 15);
    close_.SetSkin(L"butNotify");
    close_.SetToolTipText(L"关闭");
    close_.SetCursor(handCursor_);
    // If the bitmap fails to load, OnPaint draws nothing behind the controls.
    background_.LoadFromFile(L"Skin\\Default\\BK_Notify.bmp");
}

void CNotifyDlg::OnPaint() {
    CPaintDC dc(this);
    if (background_.GetSafeHandle()) dc.DrawBitmap(background_, 0, 0);
}

// ------------------------------------------------------------- contents

void CNotifyDlg::SetContent(const int& kind, std::string_view payload) {
    switch (kind) {
    // Leave words and stored bulletins are text and are cut at their first NUL. A new bulletin
    // starts with binary id bytes that may hold NUL, so it is cut only past them.
    case KIND_LEAVE_WORD: SetLeaveWord(UpToNul(payload)); break;
    case KIND_BULLETIN: SetStoredBulletin(UpToNul(payload)); break;
    case KIND_NEW_BULLETIN: SetNewBulletin(payload); break;
    default: break;
    }
}

// Date, name, e-mail, telephone, content. With fewer fields only the title shows.
void CNotifyDlg::SetLeaveWord(std::string_view text) {
    kind_ = KIND_LEAVE_WORD;
    title_.SetWindowText(L"留言信息来自");
    const std::vector<std::string_view> fields = PayloadText::Fields(text);
    if (fields.size() < LocalMessageStore::kLeaveWordFields) return;
    // The line reads name - date, from the second and first fields; the content is the fifth
    // field.
    ShowLine(Wide(fields[1]), Wide(fields[0]));
    ShowContent(Wide(fields[4]));
}

// Sender id as decimal text, content, time.
void CNotifyDlg::SetStoredBulletin(std::string_view text) {
    kind_ = KIND_BULLETIN;
    title_.SetWindowText(L"公告信息来自");
    const std::vector<std::string_view> fields = PayloadText::Fields(text);
    // Anything but exactly kStoredBulletinFields fields leaves only the title and looks up no
    // bulletin.
    if (fields.size() != LocalMessageStore::kStoredBulletinFields) return;
    const int senderId = PayloadText::Decimal(fields[0]);
    const CString content = Wide(fields[1]);
    const CString time = Wide(fields[2]);
    ShowLine(SenderName(senderId), time);
    ShowContent(content);
    // The time text as received is both shown and used as the key, so the row is found only if it
    // equals the stored BTime.
    bulletinId_ = BulletinKey::OfStored(senderId, time.str(), content.str());
}

// The sender's int32 id, then one or two fields of which the first is the content.
void CNotifyDlg::SetNewBulletin(std::string_view payload) {
    kind_ = KIND_BULLETIN;
    title_.SetWindowText(L"公告信息来自");
    if (payload.size() < kNotifySenderIdBytes) return;
    const std::vector<std::string_view> fields = PayloadText::Fields(UpToNul(payload.substr(kNotifySenderIdBytes)));
    // More than two fields leaves only the title and looks up no bulletin.
    if (fields.size() > 2) return;
    std::int32_t senderId = 0;
    // Bytes 3 down to 0 are shifted in, so the first byte is the lowest: 10 27 00 00 in hex gives
    // 0x2710, which is 10000, kSystemSender.
    for (int at = kNotifySenderIdBytes - 1; at >= 0; --at) senderId = (senderId << 8) | static_cast<unsigned char>(payload[at]);
    const CString content = Wide(fields[0]);
    // The shown time is when the toast was filled, not when the bulletin was stored.
    ShowLine(SenderName(senderId), Now());
    ShowContent(content);
    bulletinId_ = BulletinKey::OfNewest(senderId, content.str());
}

void CNotifyDlg::SetNewMessage(strPeerInfo* peer, const char* line) {
    line_.SetWindowText(L"");
    title_.SetWindowText(L"");
    content_.SetWindowText(L"");
    record_ = peer;
    const CString text = Wide(line ? line : "");
    CString name;
    if (peer && peer->kind == PeerKind::User) name = CString(static_cast<strUserInfo*>(peer)->name);
    if (peer && peer->kind == PeerKind::Web) {
        const RecordText& displayName = static_cast<strWebInfo*>(peer)->displayName;
        // A visitor's display name is shown only up to its first character 0x02.
        name = CString(displayName.substr(0, displayName.find(L'\x02')));
    }
    title_.SetWindowText(L"新消息来自");
    const std::wstring& all = text.str();
    const std::size_t lineFeed = all.find(L'\n');
    // A line made of C, a time, a line feed and the content is split: C12:30:05, a line feed and
    // hello shows the time 12:30:05 and the content hello.
    if (!all.empty() && all[0] == L'C' && lineFeed != std::wstring::npos) {
        CString time(all.substr(1, lineFeed - 1));
        // A time with no blank after its first character has no date, so today's date and a blank
        // are put before it.
        if (time.str().find(L' ', 1) == std::wstring::npos) time = FormatTime("%Y-%m-%d ") + time;
        ShowLine(name, time);
        ShowContent(CString(all.substr(lineFeed + 1)));
    } else {
        // Any other line is all content, stamped with the current time.
        ShowLine(name, Now());
        ShowContent(text);
    }
    Invalidate();
}

void CNotifyDlg::ShowCallButtons() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    details_.ShowWindow(SW_HIDE);
    accept_.ShowWindow(SW_SHOW);
    refuse_.ShowWindow(SW_SHOW);
    countdown_.ShowWindow(SW_SHOW);
    // The content shrinks to a single row 12 high so that the countdown and the two buttons fit
    // below it. Details is hidden because a call request opens nothing through it.
    content_.MoveWindow(28, 48, w - 70, 12);
    countdown_.MoveWindow(28, 77, kCountdownWidth, 22);
    accept_.MoveWindow(w - 138, h - 29, 44, 14);
    accept_.SetSkin(L"NotifyOk", 1, 20);
    accept_.SetCursor(handCursor_);
    refuse_.MoveWindow(w - 83, h - 29, 44, 14);
    refuse_.SetSkin(L"NotifyDel", 1, 20);
    refuse_.SetCursor(handCursor_);
}

void CNotifyDlg::SetCallRequest(strWebInfo* visitor) {
    if (!visitor) return;
    record_ = visitor;
    // Only call requests arm the hover check, so only they stay open under the pointer.
    SetTimer(TIMER_HOVER, kHoverMs);
    kind_ = KIND_CALL_REQUEST;
    // A click on a call request's text opens nothing, so the text shows no hand.
    content_.SetHandCursor(false);
    title_.SetWindowText(L"呼叫请求来自");
    ShowLine(CString(visitor->requestField2), CString(visitor->displayName));
    ShowContent(CString(visitor->displayName));
}

void CNotifyDlg::ShowLine(const CString& name, const CString& time) {
    CString line;
    line.Format(L"%s - %s", name.GetString(), time.GetString());
    line_.SetWindowText(line);
}

void CNotifyDlg::ShowContent(const CString& content) { content_.SetWindowText(content); }

void CNotifyDlg::SetAlpha(int alpha) {
    // Once alpha_ falls below 0 the clamp keeps the toast fully transparent.
    SetLayeredWindowAttributes(0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_ALPHA);
}

// ------------------------------------------------------------- actions

BOOL CNotifyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_CLOSE:
    case IDC_REFUSE: StartClosing(); return TRUE;
    case IDC_ACCEPT: OnAccept(); return TRUE;
    case IDC_DETAILS: OpenWhatItAnnounces(); return TRUE;
    case IDC_CONTENT:
        // The content edit reports clicks as STN_CLICKED through CNotifyContent.
        if (HIWORD(wParam) == STN_CLICKED) OpenWhatItAnnounces();
        return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

// A toast that is already going opens nothing a second time. What it announced
// may be gone by now: a visitor who left opens no conversation, a deleted
// bulletin opens the bulletin window without a bulletin.
void CNotifyDlg::OpenWhatItAnnounces() {
    if (kind_ == KIND_CALL_REQUEST || closing_) return;
    switch (kind_) {
    case KIND_LEAVE_WORD: SendWindowMsg(WM_OPEN_LEAVE_WORD, 0, 0); break;
    case KIND_BULLETIN:
        // A Bid that is 0, or no longer in the database, is sent as 0.
        SendWindowMsg(WM_OPEN_BULLETIN, BulletinKey::Exists(bulletinId_) ? static_cast<WPARAM>(bulletinId_) : 0, 0);
        break;
    default:
        // A new-message toast opens the chat only while its peer is still present.
        if (PeerIsPresent()) SendWindowMsg(WM_OPEN_CHAT, reinterpret_cast<WPARAM>(record_), 0);
        break;
    }
    StartClosing();
}

void CNotifyDlg::OnAccept() {
    if (closing_) return;
    // Accept forwards the visitor only for a call request whose visitor is present; in every case
    // the toast then closes.
    if (kind_ == KIND_CALL_REQUEST && PeerIsPresent()) {
        SendWindowMsg(WM_NOTIFY_ACCEPT, reinterpret_cast<WPARAM>(record_), 0);
    }
    StartClosing();
}

bool CNotifyDlg::PeerIsPresent() const {
    if (!record_) return false;
    const CInfoMgr& store = *CInfoMgr::Instance();
    if (record_->kind == PeerKind::Web) {
        const auto* visitor = static_cast<const strWebInfo*>(record_);
        // Present means still active and still the very object the store returns for its id, so a
        // record replaced under the same id does not count.
        return visitor->state != 0 && store.FindWeb(visitor->visitorId) == visitor;
    }
    if (record_->kind == PeerKind::User) {
        const auto* colleague = static_cast<const strUserInfo*>(record_);
        return store.FindUser(colleague->userId) == colleague;
    }
    return true;
}

// The hover check would arm the close again for the seconds left while the
// pointer rests on the button that was just pressed.
void CNotifyDlg::StartClosing() {
    closing_ = true;
    KillTimer(TIMER_HOVER);
    SetTimer(TIMER_CLOSE, kNotifyCloseMs);
}

// ------------------------------------------------------------- timers

LRESULT CNotifyDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // WM_CLOSE does not go to the base class; it takes the same delayed path as the close
        // button.
        StartClosing();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CNotifyDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_CLOSE: Close(); break;
    case TIMER_LIFE:
        // When its life is over the toast stops the fade, life and hover timers and closes at
        // once, without StartClosing.
        KillTimer(TIMER_FADE);
        KillTimer(TIMER_LIFE);
        KillTimer(TIMER_HOVER);
        Close();
        break;
    case TIMER_FADE: Fade(); break;
    case TIMER_HOVER: CheckHover(); break;
    default: CDialog::OnTimer(id);
    }
}

// The window goes and the object deletes itself: nothing may touch it after.
void CNotifyDlg::Close() {
    KillTimer(TIMER_CLOSE);
    KillTimer(TIMER_FADE);
    KillTimer(TIMER_HOVER);
    // WM_NOTIFY_CLOSED carries this pointer, so the receiver can tell which toast closed.
    SendWindowMsg(WM_NOTIFY_CLOSED, reinterpret_cast<WPARAM>(this), 0);
    DestroyWindow();
}

void CNotifyDlg::Fade() {
    alpha_ -= kFadeStep;
    // Each tick takes one second off the countdown and kFadeStep off the alpha.
    --seconds_;
    SetAlpha(alpha_);
    CString text;
    text.Format(L"%d 秒", seconds_);
    // The bar is the share of LIFE_SECONDS still left, out of 250 pixels: with half the seconds
    // left it is 125 wide.
    countdown_.SetBar(seconds_ * kCountdownWidth / LIFE_SECONDS, text);
}

// While the pointer rests on the toast both the fade and the close start
// again every tick, so neither ever comes; once it leaves, the fade goes on
// and the toast closes after the seconds it had left.
void CNotifyDlg::CheckHover() {
    if (closing_) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(cursor)) {
        KillTimer(TIMER_LIFE);
        KillTimer(TIMER_FADE);
        hovering_ = true;
    }
    if (!hovering_) return;
    // The close is re-armed for the seconds left and never below 0. With 7 left and the pointer
    // inside, each 100 ms tick sets it to 7000 ms again, so it comes 7 s after the pointer leaves.
    SetTimer(TIMER_CLOSE, static_cast<UINT>(std::max(seconds_, 0)) * 1000);
    SetTimer(TIMER_FADE, kFadeMs);
    hovering_ = false;
}
