/*
 * Builds and runs the options window. A registered template gives it caption buttons and six radio
 * tabs; OnInitDialog skins them and creates one page per tab, and clicking a tab shows its page
 * and hides the others. Pages send server requests through SendRequest, which counts each code
 * sent, and OnRead accepts a reply only while that count is above zero, then hands it to the page
 * or store concerned. Closing always goes through a timer: OnTimer keeps the window alive but
 * hidden while the password page still awaits its answer, and ReadPasswordChange then completes
 * the close.
 */
#include "options/CSetSystemDlg.h"

#include <string>

#include "CBrush.h"
#include "CFrameReader.h"
#include "CInfoMgr.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "MsgCodes.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "common/TemplateControls.h"
#include "main/VekDeskMessages.h"
#include "options/CBasicSetDlg.h"
#include "options/CPerSetDlg.h"
#include "options/CPwdSetDlg.h"
#include "options/CReplyDlg.h"
#include "options/CRobotSetDlg.h"
#include "options/CSelectLoginDLg.h"

namespace {

constexpr COLORREF kOptionsFrameColour = 0xB6ACA5;
constexpr COLORREF kPageColour = 0xF8F6F5;
constexpr COLORREF kTabTextColour = 0x797777;
constexpr int kOptionsTabWidth = 146;
constexpr int kOptionsTabHeight = 36;
constexpr int kDividerX = 146;

struct Tab {
    int id;
    const wchar_t* text;
    int top;
};

// In tab order; the index is the page number of WM_OPEN_SYSTEM_SET.
constexpr Tab kTabs[CSetSystemDlg::PAGE_COUNT] = {
    {CSetSystemDlg::IDC_TAB_PERSONAL, L"个人设置", 30}, {CSetSystemDlg::IDC_TAB_REPLY, L"自动回复", 69},
    {CSetSystemDlg::IDC_TAB_BASIC, L"基本设置", 108},   {CSetSystemDlg::IDC_TAB_PASSWORD, L"安全设置", 147},
    {CSetSystemDlg::IDC_TAB_ROBOT, L"机器人设置", 186}, {CSetSystemDlg::IDC_TAB_GENERAL, L"常规设置", 225},
};

// Controls get no place in the template; SkinControls moves the caption buttons and tabs once the
// client size is known.
ControlTemplate WindowButton(int id, DWORD style) { return TemplateControls::Unplaced(id, L"Button", style); }

DialogTemplate WindowTemplate() {
    DialogTemplate window{CSetSystemDlg::IDD, CSetSystemDlg::WIDTH, CSetSystemDlg::HEIGHT, WS_POPUP | DS_CENTER, 0,
                          L"选项设置", {}};
    window.controls = {WindowButton(CSetSystemDlg::IDC_MINIMIZE, WS_VISIBLE | BS_PUSHBUTTON),
                       WindowButton(CSetSystemDlg::IDC_MAXIMIZE, WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON),
                       WindowButton(ToolWindow::IDC_CLOSE, WS_VISIBLE | BS_PUSHBUTTON)};
    for (const Tab& tab : kTabs) {
        // Only the first tab starts a group, so the six auto radio buttons form one group and
        // clicking one clears the rest.
        const DWORD group = &tab == &kTabs[0] ? WS_GROUP : 0;
        window.controls.push_back(WindowButton(tab.id, WS_VISIBLE | BS_AUTORADIOBUTTON | group));
    }
    return window;
}

const bool registeredCSetSystemDlg = DialogTemplates::Register(WindowTemplate());

}  // namespace

CSetSystemDlg::CSetSystemDlg() : ToolWindow(IDD, WM_OPEN_SYSTEM_SET) {}

// The window owns every page made in CreatePages and frees them here.
CSetSystemDlg::~CSetSystemDlg() {
    for (strTabPaneInfo& page : m_pages) delete page.pane;
}

// Maps a page number to its tab id, e.g. 4 gives IDC_TAB_ROBOT; any number outside 0..PAGE_COUNT-1
// gives 0.
int CSetSystemDlg::TabOf(int page) { return page >= 0 && page < PAGE_COUNT ? kTabs[page].id : 0; }

// The first visible page names the tab; the result is 0 when no page is shown.
int CSetSystemDlg::ShownTab() const {
    for (const strTabPaneInfo& page : m_pages) {
        if (page.pane->IsWindowVisible()) return page.tabId;
    }
    return 0;
}

bool CSetSystemDlg::SendRequest(short code, std::string_view payload) {
    // The code is counted only after Send succeeds, so a request that never went out expects no
    // reply.
    if (!Send(code, payload.data(), static_cast<short>(payload.size()))) return false;
    ++waiting_[code];
    return true;
}

// Closing is deferred to a timer so that OnTimer can choose between destroying the window and
// waiting for a password answer.
void CSetSystemDlg::CloseSoon(UINT delayMs) { SetTimer(TIMER_CLOSE, delayMs); }

// ---------------------------------------------------------------- set-up

BOOL CSetSystemDlg::OnInitDialog() {
    ToolWindow::OnInitDialog();
    // The size is forced to WIDTH by HEIGHT before SkinControls, which places the caption buttons
    // from the client width.
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowText(L"选项设置");
    SkinControls();
    CreatePages();
    return TRUE;
}

void CSetSystemDlg::SkinControls() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    // Caption buttons sit 6 pixels down, are 12 by 11, and are placed from the right edge: with w
    // = 600, minimize lands at x 546, maximize at 563 and close at 581. Maximize gets no tip and
    // stays disabled as the template made it.
    const struct {
        CDefaultButton& button;
        int id;
        const wchar_t* skin;
        const wchar_t* tip;
        int x;
    } captionButtons[] = {{m_btnMinimize, IDC_MINIMIZE, L"butMin", L"最小化", w - 54},
                          {m_btnMaximize, IDC_MAXIMIZE, L"butMax", nullptr, w - 37}};
    for (const auto& caption : captionButtons) {
        caption.button.SubclassDlgItem(caption.id, this);
        caption.button.SetSkin(caption.skin);
        if (caption.tip) caption.button.SetToolTipText(caption.tip);
        caption.button.SetCursor(LoadCursor(nullptr, IDC_HAND));
        caption.button.MoveWindow(caption.x, 6, 12, 11);
    }
    if (CWnd* close = GetDlgItem(IDC_CLOSE)) close->MoveWindow(w - 19, 6, 12, 11);
    for (int at = 0; at < PAGE_COUNT; ++at) {
        CDefaultButton& tab = m_tabs[at];
        tab.SubclassDlgItem(kTabs[at].id, this);
        tab.SetSkin(L"but", 1, 14);
        tab.SetTextColor(kTabTextColour);
        tab.SetFont(&CInfoMgr::Instance()->BoldFont);
        tab.SetWindowText(kTabs[at].text);
        tab.SetCursor(LoadCursor(nullptr, IDC_HAND));
        tab.MoveWindow(1, kTabs[at].top, kOptionsTabWidth, kOptionsTabHeight);
    }
    m_paint.SetFrameBitmap(L"Skin\\Default\\Bk_Frame.bmp");
}

void CSetSystemDlg::CreatePages() {
    m_pPerSetDlg = new CPerSetDlg();
    AddPage(m_pPerSetDlg, IDC_TAB_PERSONAL);
    m_pReplyDlg = new CReplyDlg();
    AddPage(m_pReplyDlg, IDC_TAB_REPLY);
    m_pBasicSetDlg = new CBasicSetDlg();
    AddPage(m_pBasicSetDlg, IDC_TAB_BASIC);
    m_pPwdSetDlg = new CPwdSetDlg();
    AddPage(m_pPwdSetDlg, IDC_TAB_PASSWORD);
    m_pRobotSetDlg = new CRobotSetDlg();
    AddPage(m_pRobotSetDlg, IDC_TAB_ROBOT);
    m_pSelectLoginDlg = new CSelectLoginDLg();
    AddPage(m_pSelectLoginDlg, IDC_TAB_GENERAL);
    ShowPage(IDC_TAB_PERSONAL);
}

// The entry is kept even when the page window fails, so the destructor still frees the page;
// ShowPage skips pages that have no window.
void CSetSystemDlg::AddPage(OptionsPage* page, int tabId) {
    strTabPaneInfo entry;
    entry.tabId = tabId;
    entry.pane = page;
    m_pages.push_back(entry);
    if (!page->CreateIn(*this)) CUtility::Instance()->WriteToLog("CSetSystemDlg: a page could not be created");
}

void CSetSystemDlg::ShowPage(int tabId) {
    for (strTabPaneInfo& page : m_pages) {
        if (page.pane->GetSafeHwnd()) page.pane->ShowWindow(page.tabId == tabId ? SW_SHOW : SW_HIDE);
    }
}

// ---------------------------------------------------------------- commands

BOOL CSetSystemDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
        // The basic and reply pages reload from the store each time their tab is clicked; the
        // other pages keep what they already show.
        case IDC_TAB_BASIC:
            if (m_pBasicSetDlg) m_pBasicSetDlg->LoadSetting();
            ShowPage(id);
            return TRUE;
        case IDC_TAB_REPLY:
            if (m_pReplyDlg) m_pReplyDlg->LoadReply();
            ShowPage(id);
            return TRUE;
        case IDC_TAB_PERSONAL:
        case IDC_TAB_GENERAL:
        case IDC_TAB_PASSWORD:
        case IDC_TAB_ROBOT: ShowPage(id); return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        // Close goes through CloseSoon like every other close, so a pending password answer still
        // holds the window open.
        case IDC_CLOSE: CloseSoon(CLOSE_DELAY_MS); return TRUE;
        default: return ToolWindow::OnCommand(wParam, lParam);
    }
}

// A page number out of range only raises the window; the page asked for is
// shown as it stands. Its tab alone shows chosen, as after a click.
void CSetSystemDlg::OnOpenAgain(WPARAM page, LPARAM) {
    // Opening again cancels a close that was waiting on a password answer: both the flag and its
    // timer are cleared before the page number is checked.
    closingAfterPassword_ = false;
    KillTimer(TIMER_PASSWORD_WAIT);
    if (page >= static_cast<WPARAM>(PAGE_COUNT)) return;
    // Page 2, for example, checks IDC_TAB_BASIC and unchecks the other five.
    for (const Tab& tab : kTabs) CheckDlgButton(tab.id, tab.id == kTabs[page].id ? BST_CHECKED : BST_UNCHECKED);
    ShowPage(kTabs[page].id);
}

// The robot switch may change in a chat window as well as here.
bool CSetSystemDlg::OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ROBOT_STATE_CHANGED && m_pRobotSetDlg && m_pRobotSetDlg->GetSafeHwnd())
        m_pRobotSetDlg->RefreshState();
    return ToolWindow::OnReadWindowMsg(message, wParam, lParam);
}

// ---------------------------------------------------------------- replies

bool CSetSystemDlg::OnRead(const char* frame, const int& length) {
    const CFrameReader reply(frame, length);
    const short code = reply.Code();
    switch (code) {
        // Codes not handled here return false. An unawaited MSG_MY_INFO also returns false, while
        // unawaited replies to the other four codes are dropped but reported as handled.
        case MSG_MY_INFO:
            // The main window stores details nobody here asked for.
            if (!TakeWaiting(code)) return false;
            if (m_pPerSetDlg) m_pPerSetDlg->FillInfo(reply.TextFrom(0));
            return true;
        case MSG_SET_MY_INFO:
            if (TakeWaiting(code)) ReadSavedDetails(reply);
            return true;
        case MSG_SET_PWD:
            if (TakeWaiting(code)) ReadPasswordChange(reply);
            return true;
        case MSG_SET_AUTO_REPLY:
            if (TakeWaiting(code))
                ShowOutcome(CTextInfo::Text(reply.ByteAt(0) == 'Y' ? CTextInfo::MT0057 : CTextInfo::MT0058));
            return true;
        case MSG_SET_INPUT_PREVIEW:
            if (TakeWaiting(code)) ReadTypingPreview(reply);
            return true;
        default: return false;
    }
}

// Each reply uses up one count for its code: after two requests with the same code, a third reply
// to it is logged and refused.
bool CSetSystemDlg::TakeWaiting(short code) {
    int& waiting = waiting_[code];
    if (waiting > 0) {
        --waiting;
        return true;
    }
    CUtility::Instance()->WriteToLog(("CSetSystemDlg: a reply " + std::to_string(code) + " that nothing asked for, ignored").c_str());
    return false;
}

void CSetSystemDlg::ReadSavedDetails(const CFrameReader& reply) {
    const std::string_view details = reply.BytesFrom(0);
    // An empty reply, or one whose first byte is zero, means the server did not keep the details.
    if (details.empty() || details.front() == '\0') return ShowOutcome(CTextInfo::Text(CTextInfo::MT0082));
    ShowOutcome(CTextInfo::Text(CTextInfo::MT0098));
    // Only kept details reach the store, and WM_MY_INFO_CHANGED goes out after that so listeners
    // read the new details.
    CInfoMgr::Instance()->SetMyInfo(details.data(), static_cast<int>(details.size()));
    SendWindowMsg(WM_MY_INFO_CHANGED, 0, 0);
}

void CSetSystemDlg::ReadPasswordChange(const CFrameReader& reply) {
    const std::optional<char> low = reply.ByteAt(0);
    const std::optional<char> high = reply.ByteAt(1);
    // The result is a little-endian 16-bit value. Bytes 0x02 0x00 give 2 and MT0099, and 0x00 0x00
    // give 0 and success. A reply shorter than two bytes gives -1 and the general failure message.
    const int result = low && high ? (static_cast<unsigned char>(*low) | static_cast<unsigned char>(*high) << 8) : -1;
    if (m_pPwdSetDlg) m_pPwdSetDlg->OnChangeAnswered(result == 0);
    const CTextInfo::Key text = result == 0 ? CTextInfo::MT0098 : result == 2 ? CTextInfo::MT0099 : CTextInfo::MT0082;
    ShowOutcome(CTextInfo::Text(text));
    // If OnTimer hid the window to wait for this answer, the close now happens at once, unless the
    // password page is still waiting for another answer.
    if (closingAfterPassword_ && m_pPwdSetDlg && !m_pPwdSetDlg->IsWaiting()) CloseSoon(0);
}

void CSetSystemDlg::ReadTypingPreview(const CFrameReader& reply) {
    // Any first byte other than 'Y', or no byte at all, leaves the stored preview setting
    // unchanged.
    if (reply.ByteAt(0) != 'Y') return ShowOutcome(CTextInfo::Text(CTextInfo::MT0058));
    strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    if (me && m_pBasicSetDlg) me->typingPreview = m_pBasicSetDlg->TypingPreviewChecked() ? 1 : 0;
    ShowOutcome(CTextInfo::Text(CTextInfo::MT0057));
}

// SendMessage is synchronous, so the address of the local text stays valid while WindowProc shows
// it.
void CSetSystemDlg::ShowOutcome(CString text) { SendMessage(WM_SHOW_MESSAGE, reinterpret_cast<WPARAM>(&text)); }

// ---------------------------------------------------------------- window

LRESULT CSetSystemDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TITLE_CHANGED: SendWindowMsg(WM_TITLE_CHANGED, 0, 0); return 0;
        case WM_SHOW_MESSAGE:
            // A null wParam shows nothing.
            if (wParam) ShowSkinMessageBox(GetSafeHwnd(), *reinterpret_cast<const CString*>(wParam), L"Vekora",
                                           MB_ICONEXCLAMATION, 0);
            return 0;
        default: return ToolWindow::WindowProc(message, wParam, lParam);
    }
}

// Every timer of this window closes it. The answer to a password change
// decides the password of the next logon, so while one waits the window only
// goes out of sight until it comes or the wait ends.
void CSetSystemDlg::OnTimer(UINT_PTR id) {
    // The timer that fired is stopped first, so each timer fires only once.
    KillTimer(id);
    // A close timer that fires while the password page waits only hides the window and starts
    // PASSWORD_WAIT_MS. The window is destroyed when that wait timer fires or when the answer
    // arrives.
    if (id != TIMER_PASSWORD_WAIT && m_pPwdSetDlg && m_pPwdSetDlg->IsWaiting()) {
        ShowWindow(SW_HIDE);
        closingAfterPassword_ = true;
        SetTimer(TIMER_PASSWORD_WAIT, PASSWORD_WAIT_MS);
        return;
    }
    // TIMER_CLOSE is stopped as well, so a close still pending cannot fire on the destroyed
    // window.
    KillTimer(TIMER_CLOSE);
    DestroyWindow();
}

void CSetSystemDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    CBrush frame(kOptionsFrameColour);
    // The page frame starts 25 pixels down and is h - 71 tall, and the fill sits one pixel inside
    // it. With h = 500, the frame covers rows 25..453 and the fill covers rows 26..452 (427 rows).
    const CRect pageFrame(0, 25, w, 25 + h - 71);
    dc.FrameRect(&pageFrame, &frame);
    dc.FillSolidRect(1, 26, w - 2, h - 73, kPageColour);
    // A one-pixel line at x = kDividerX, the same value as each tab's width, separates the tab
    // column from the page.
    dc.FillSolidRect(kDividerX, 26, 1, h - 73, kOptionsFrameColour);
    // The frame bitmap and the title are drawn after the fills so they sit on top.
    m_paint.DrawFrameBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
}
