#include "conversations/CClassicFrameDlg.h"

#include "chat/ChatPane.h"
#include "CMsg.h"
#include "common/CaptionHitTest.h"
#include "common/DialogButtons.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"

namespace {

const bool registeredCClassicFrameDlg = DialogTemplates::Register(DialogTemplate{
    CClassicFrameDlg::IDD, CClassicFrameDlg::kWidth, CClassicFrameDlg::kHeight, WS_POPUP | WS_SYSMENU, 0, L"",
    {{CClassicFrameDlg::IDC_MINIMIZE, L"Button", {739, 8, 751, 19}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, L""},
     {CClassicFrameDlg::IDC_MAXIMIZE, L"Button", {759, 8, 771, 19}, WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON,
      L""},
     {CClassicFrameDlg::IDC_CLOSE, L"Button", {779, 8, 791, 19}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, L""},
     {CClassicFrameDlg::IDC_TAB_STRIP, L"SysTabControl32", {1, 25, 798, 657},
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_BOTTOM, L""}}});

const wchar_t kCaptionSuffix[] = L" - 对话";
// A new chat window's own idea of its place, before the frame sizes it.
const CRect kPanePlacement(0, 0, 799, 605);

}  // namespace

CClassicFrameDlg::CClassicFrameDlg(CMsg* mainWindow)
    : CDialog(IDD, nullptr), m_pMainWindow(mainWindow), m_paneMaker(ChatPaneMaker::MakeChatDlg) {}

CClassicFrameDlg::~CClassicFrameDlg() = default;

bool CClassicFrameDlg::CreateOnDesktop() { return Create(IDD, nullptr); }

void CClassicFrameDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MINIMIZE, m_btnMinimize);
    DDX_Control(dx, IDC_MAXIMIZE, m_btnMaximize);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_TAB_STRIP, m_tabStrip);
}

// ------------------------------------------------------------------ set-up

BOOL CClassicFrameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    SetSkin();
    return TRUE;
}

void CClassicFrameDlg::SetSkin() {
    CRect client;
    GetClientRect(&client);
    DialogButtons::LayCaptionButtons(client.Width(), m_btnMinimize, m_btnMaximize, m_btnClose);
    m_paint.SetFrameBitmap(L"Skin\\Default\\BK_Window.bmp");
    m_tabStrip.MoveWindow(1, 25, client.Width() - 2, client.Height() - 27);
    m_tabStrip.SetMinTabWidth(CMyTabCtrl::kMinTabWidth);
    m_tabStrip.SetItemSize(CSize(100, 27));
    m_tabStrip.SetTabImages(L"Skin\\Default\\button.bmp", L"Skin\\Default\\tabbar_background.bmp",
                            L"Skin\\Default\\buttonIco.bmp", L"Skin\\Default\\buttonClose.png");
}

// All of the strip the painter writes the caption in, from its left edge: a
// narrower band leaves the head of the old caption under the new one.
CRect CClassicFrameDlg::TitleBand() const {
    CRect client;
    GetClientRect(&client);
    return CPaint::TitleTextRect(client);
}

// --------------------------------------------------------------- painting

void CClassicFrameDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_paint.SetDlgMode(this);
    m_paint.DrawWindowBitmap(&dc, client);
    m_paint.DrawTitleText(&dc, this);
}

LRESULT CClassicFrameDlg::OnNcHitTest(CPoint point) {
    return CaptionHitTest::IsInCaption(*this, point) ? HTCAPTION : CDialog::OnNcHitTest(point);
}

void CClassicFrameDlg::SetCaptionText(const CString& text) {
    SetWindowText(text);
    const CRect band = TitleBand();
    InvalidateRect(&band, TRUE);
}

void CClassicFrameDlg::SetCaptionFor(const strPeerInfo* peer) {
    SetCaptionText(CMyTabCtrl::CaptionOf(peer) + kCaptionSuffix);
}

// ---------------------------------------------------------------- messages

LRESULT CClassicFrameDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PEER_MESSAGE:
            OnPeerMessage(reinterpret_cast<strPeerInfo*>(wParam), reinterpret_cast<const strPeerFrame*>(lParam));
            return 0;
        case WM_OPEN_CHAT: OpenPane(reinterpret_cast<strPeerInfo*>(wParam)); return 0;
        case WM_LEAVE_CONVERSATIONS: LeaveAll(); return 0;
        case WM_SET_FRAME_TEXT:
            if (wParam) SetCaptionText(reinterpret_cast<const wchar_t*>(wParam));
            return 0;
        case WM_SET_FRAME_NAME:
            if (wParam) SetCaptionText(CString(reinterpret_cast<const wchar_t*>(wParam)) + kCaptionSuffix);
            return 0;
        case WM_TAB_CHANGED: SetCaptionFor(reinterpret_cast<const strPeerInfo*>(lParam)); return 0;
        case WM_PEER_UPDATED: {
            const auto* peer = reinterpret_cast<const strPeerInfo*>(wParam);
            SetCaptionFor(peer);
            m_tabStrip.UpdateCaption(peer);
            return 0;
        }
        case WM_TAB_CLOSED: ShowWindow(SW_HIDE); return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

// The window manager's close (its close button, Alt+F4) is the close button's.
void CClassicFrameDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == SC_CLOSE) return CloseAll();
    CDialog::OnSysCommand(id, lParam);
}

BOOL CClassicFrameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_CLOSE: CloseAll(); return TRUE;
        case IDC_MINIMIZE: ShowWindow(SW_MINIMIZE); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CClassicFrameDlg::CloseAll() {
    m_tabStrip.RemoveAll();
    ShowWindow(SW_HIDE);
}

void CClassicFrameDlg::LeaveAll() {
    m_tabStrip.LeaveAll();
    ShowWindow(SW_HIDE);
}

// ------------------------------------------------------- the chat windows

CWnd* CClassicFrameDlg::GetOrCreatePane(strPeerInfo* peer) {
    if (!peer) return nullptr;
    if (CWnd* pane = m_tabStrip.GetPane(peer)) return pane;
    CWnd* pane = m_paneMaker(m_tabStrip, peer, kPanePlacement);
    if (!pane || !pane->GetSafeHwnd()) return nullptr;
    m_tabStrip.AddPane(pane, peer, 0);
    pane->SetWindowPos(nullptr, 0, 0, kPaneWidth, kPaneHeight, SWP_NOZORDER);
    // A page opened behind the selected tab waits hidden until its tab is
    // chosen: the page shown, its caption and the input typed into stay the
    // selected conversation's.
    const bool selected = m_tabStrip.IsCurrent(peer);
    pane->ShowWindow(selected ? SW_SHOW : SW_HIDE);
    if (selected) SetCaptionFor(peer);
    ShowWindow(SW_SHOW);
    return pane;
}

void CClassicFrameDlg::OnPeerMessage(strPeerInfo* peer, const strPeerFrame* frame) {
    if (!peer || !frame) return;
    auto* chat = dynamic_cast<ChatPane*>(GetOrCreatePane(peer));
    if (!chat) {
        CUtility::Instance()->WriteToLog("chat frame: no chat window for a peer's frame");
        return;
    }
    chat->HandleForwardedMsg(frame->codeField, frame->length);
    AskForDetails(peer);
}

void CClassicFrameDlg::OpenPane(strPeerInfo* peer) {
    if (!peer) return;
    ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow();
    if (CWnd* pane = GetOrCreatePane(peer)) m_tabStrip.SelectPane(pane);
    SetCaptionFor(peer);
    AskForDetails(peer);
}

// Asked each time until the page marks the details as arrived.
void CClassicFrameDlg::AskForDetails(const strPeerInfo* peer) {
    if (peer->kind != PeerKind::Web || !m_pMainWindow) return;
    const auto* visitor = static_cast<const strWebInfo*>(peer);
    if (!visitor->shownFlag) m_pMainWindow->Send(MSG_WEB_INFO, visitor->visitorId, VISITOR_KEY_BYTES);
}

void CClassicFrameDlg::PostNcDestroy() { delete this; }
