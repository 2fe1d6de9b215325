#include "conversations/CIntegratedDlg.h"

#include "chat/ChatPane.h"
#include "CInfoMgr.h"
#include "CMsg.h"
#include "common/CDataDlg.h"
#include "conversations/CKnwledgeDlg.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "phrases/CPharseDlg.h"
#include "WebAddress.h"

namespace {

const bool registeredCIntegratedDlg = DialogTemplates::Register(DialogTemplate{
    CIntegratedDlg::IDD, 700, 600, WS_CHILD, 0, L"",
    {{CIntegratedDlg::IDC_TAB_STRIP, L"SysTabControl32", {0, 0, 400, 300},
      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_BOTTOM, L""}}});

constexpr COLORREF kIntegratedBackground = RGB(233, 236, 241);
constexpr COLORREF kFrame = RGB(165, 172, 182);
constexpr int kLeftColumnX = 10;
constexpr int kLeftColumnWidth = 200;
constexpr int kIntegratedKnowledgeHeight = 348;
constexpr int kPhraseTop = 362;
constexpr int kTabSpace = 30;  // left under a chat window for the tabs

// The operator's id, the stored form of his password and his company.
struct Operator {
    int userId = 0;
    CString password;
    int companyId = 0;
};

Operator LoggedOn() {
    CInfoMgr& store = *CInfoMgr::Instance();
    Operator self;
    self.userId = store.GetUserId();
    if (const strLogonInfo* logon = store.GetLogonInfo())
        self.password = CUtility::Instance()->CToW(logon->password).c_str();
    self.companyId = CUtility::Instance()->GetComId(self.userId);
    return self;
}

std::unique_ptr<CDataDlg> MakePage(CWnd* area, const CRect& place, const CString& address) {
    auto page = std::make_unique<CDataDlg>(area);
    page->m_framed = 1;
    page->Create(CDataDlg::IDD, area);
    page->MoveWindow(&place);
    page->ShowWindow(SW_SHOW);
    page->Navigate(address);
    return page;
}

}  // namespace

CIntegratedDlg::CIntegratedDlg(CWnd* parent) : CDialog(IDD, parent), m_paneMaker(ChatPaneMaker::MakeChatDlg) {}

CIntegratedDlg::~CIntegratedDlg() = default;

void CIntegratedDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TAB_STRIP, m_tabStrip);
}

CDragDivider& CIntegratedDlg::GetDivider(int id) {
    if (id == IDC_DIVIDER_LEFT) return m_dividerLeft;
    if (id == IDC_DIVIDER_RIGHT) return m_dividerRight;
    return m_dividerColumns;
}

// ------------------------------------------------------------------ set-up

BOOL CIntegratedDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_rcRightColumn = CRect(222, 5, Width() - 5, Height() - 7);
    CreatePages();
    m_stripPicture.LoadFromFile(L"Skin\\Default\\BK_End.bmp");
    LayOutStrip();
    CreateDividers();
    return TRUE;
}

void CIntegratedDlg::CreatePages() {
    const Operator self = LoggedOn();
    m_pKnowledgePage = MakePage(this, CRect(CPoint(kLeftColumnX, 5), CSize(kLeftColumnWidth, kIntegratedKnowledgeHeight)),
                                WebAddress::FromClientIni("KnowUrl", {self.userId, self.password, CString(L"kbsearch"),
                                                                      self.companyId, 1, 10}));
    m_pKnowledgePopup = std::make_unique<CKnwledgeDlg>(this);
    m_pKnowledgePopup->Create(CKnwledgeDlg::IDD, this);
    m_pKnowledgePopup->ShowWindow(SW_HIDE);

    const int phraseHeight = Height() - 369;
    m_pPhrasePicker = std::make_unique<CPharseDlg>(this);
    m_pPhrasePicker->m_width = kLeftColumnWidth;
    m_pPhrasePicker->m_height = phraseHeight;
    m_pPhrasePicker->Create(CPharseDlg::IDD, this);
    m_pPhrasePicker->MoveWindow(kLeftColumnX, kPhraseTop, kLeftColumnWidth, phraseHeight);
    m_pPhrasePicker->ShowWindow(SW_SHOW);

    m_pVisitorPage = MakePage(this, CRect(CPoint(222, 5), CSize(Width() - 227, (Height() - 12) / 2 - 115)),
                              WebAddress::FromClientIni("VisitorUrl", {self.userId, self.password, self.companyId,
                                                                       1440, 1, 50}));
}

void CIntegratedDlg::LayOutStrip() {
    const int top = (Height() - 12) / 2 - 101;
    m_tabStrip.MoveWindow(223, top, Width() - 229, Height() - 8 - top);
    m_tabStrip.SetMinTabWidth(CMyTabCtrl::kMinTabWidth);
    m_tabStrip.SetItemSize(CSize(100, 27));
    m_tabStrip.SetTabImages(L"Skin\\Default\\button.bmp", L"Skin\\Default\\tabbar_background.bmp",
                            L"Skin\\Default\\buttonIco.bmp", L"Skin\\Default\\buttonClose.png");
}

void CIntegratedDlg::CreateDividers() {
    struct Placed {
        CDragDivider& divider;
        int id;
        CRect place;
        const wchar_t* grip;
        int below;
        int above;
    };
    const int rightTop = (Height() - 12) / 2 - 109;
    const Placed dividers[] = {
        {m_dividerLeft, IDC_DIVIDER_LEFT, CRect(CPoint(10, 354), CSize(200, 6)), L"BK_size.bmp", 50, 100},
        {m_dividerRight, IDC_DIVIDER_RIGHT, CRect(CPoint(223, rightTop), CSize(Width() - 229, 6)), L"BK_size.bmp", 200,
         50},
        {m_dividerColumns, IDC_DIVIDER_COLUMNS, CRect(CPoint(211, 0), CSize(9, Height())), L"BK_size1.bmp", 0, 60},
    };
    for (const Placed& placed : dividers) {
        placed.divider.Create(WS_CHILD | WS_VISIBLE, placed.place, this, static_cast<UINT>(placed.id));
        placed.divider.SetGripImage(placed.grip);
        placed.divider.SetRange(placed.below, placed.above, -1);
    }
}

// --------------------------------------------------------------- painting

void CIntegratedDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kIntegratedBackground);
    dc.Draw3dRect(&m_rcRightColumn, kFrame, kFrame);
    if (m_stripPicture.GetSafeHandle()) {
        const CSize picture = m_stripPicture.GetSize();
        dc.DrawBitmap(m_stripPicture,
                      CRect(CPoint(m_rcRightColumn.left + 1, m_rcRightColumn.bottom - 28),
                            CSize(m_rcRightColumn.Width() - 2, 27)),
                      CRect(0, 0, picture.cx, picture.cy));
    }
}

// ---------------------------------------------------------------- messages

LRESULT CIntegratedDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PEER_MESSAGE:
            OnPeerMessage(reinterpret_cast<strPeerInfo*>(wParam), reinterpret_cast<const strPeerFrame*>(lParam));
            return 0;
        case WM_OPEN_CHAT: OnOpenChat(reinterpret_cast<strPeerInfo*>(wParam)); return 0;
        case WM_LEAVE_CONVERSATIONS: m_tabStrip.LeaveAll(); return 0;
        case WM_SPLITTER_MOVED: {
            const auto* move = reinterpret_cast<const NMDIVIDERMOVE*>(lParam);
            if (move) OnDividerMoved(static_cast<int>(wParam), move->delta);
            return 0;
        }
        case WM_SIDE_PANEL_CHANGED: OnSidePanelChanged(wParam); return 0;
        case WM_PEER_UPDATED: m_tabStrip.UpdateCaption(reinterpret_cast<const strPeerInfo*>(wParam)); return 0;
        case WM_INSERT_PHRASE: InsertPhrase(reinterpret_cast<const CString*>(wParam)); return 0;
        case WM_CHANGE_PANE_ID:
        case 0x4F1:
        case 0x4F9:
        case 0x532: return 0;
        default: return CDialog::WindowProc(message, wParam, lParam);
    }
}

BOOL CIntegratedDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Enter and Escape never end the area.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// ------------------------------------------------------- the chat windows

CWnd* CIntegratedDlg::FindOrMakePane(strPeerInfo* peer) {
    if (!peer) return nullptr;
    if (CWnd* pane = m_tabStrip.GetPane(peer)) return pane;
    CRect place;
    m_tabStrip.GetClientRect(&place);
    place.bottom -= kTabSpace;
    CWnd* pane = m_paneMaker(m_tabStrip, peer, place);
    if (!pane || !pane->GetSafeHwnd()) return nullptr;
    m_tabStrip.AddPane(pane, peer, 0);
    pane->MoveWindow(&place);
    // A window opened behind the selected tab waits hidden until its tab is
    // chosen, so what is typed goes to the conversation selected.
    pane->ShowWindow(m_tabStrip.IsCurrent(peer) ? SW_SHOW : SW_HIDE);
    return pane;
}

void CIntegratedDlg::OnPeerMessage(strPeerInfo* peer, const strPeerFrame* frame) {
    if (!peer || !frame) return;
    CWnd* pane = FindOrMakePane(peer);
    auto* chat = dynamic_cast<ChatPane*>(pane);
    if (!chat) {
        CUtility::Instance()->WriteToLog("conversation area: no chat window for a peer's frame");
        return;
    }
    chat->HandleForwardedMsg(frame->codeField, frame->length);
    AskForCard(peer);
}

// Asked with each of the visitor's messages until the chat window has the
// card, so a request or reply that was lost is made good by the next line.
void CIntegratedDlg::AskForCard(const strPeerInfo* peer) {
    if (peer->kind != PeerKind::Web) return;
    const auto* visitor = static_cast<const strWebInfo*>(peer);
    auto* mainWindow = dynamic_cast<CMsg*>(GetParent());
    if (!visitor->shownFlag && mainWindow) mainWindow->Send(MSG_WEB_INFO, visitor->visitorId, VISITOR_KEY_BYTES);
}

void CIntegratedDlg::OnOpenChat(strPeerInfo* peer) {
    if (CWnd* mainWindow = GetParent()) {
        mainWindow->ShowWindow(SW_SHOW);
        mainWindow->SetForegroundWindow();
        if (IsWindowEnabled()) mainWindow->SendMessage(WM_SHOW_TAB, IDC_CHAT_TAB);
    }
    if (CWnd* pane = FindOrMakePane(peer)) m_tabStrip.SelectPane(pane);
}

void CIntegratedDlg::InsertPhrase(const CString* text) {
    if (!text) return;
    const strChatTabInfo* current = m_tabStrip.GetTabInfo(m_tabStrip.GetCurSel());
    auto* chat = current ? dynamic_cast<ChatPane*>(CWnd::FromHandlePermanent(current->pane)) : nullptr;
    const HWND input = chat ? chat->GetInputWindow() : nullptr;
    if (input) ::SendMessage(input, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text->GetString()));
}

// ---------------------------------------------------------------- dividers

void CIntegratedDlg::OnDividerMoved(int id, int delta) {
    if (id == IDC_DIVIDER_LEFT) {
        CDragDivider::ChangeHeight(m_pKnowledgePage.get(), delta, CDragDivider::EDGE_BOTTOM);
        CDragDivider::ChangeHeight(m_pPhrasePicker.get(), -delta, CDragDivider::EDGE_TOP);
        if (delta != 0) InvalidateRect(CRect(0, 0, m_rcRightColumn.left, Height()));
    } else if (id == IDC_DIVIDER_RIGHT) {
        CDragDivider::ChangeHeight(m_pVisitorPage.get(), delta, CDragDivider::EDGE_BOTTOM);
        CDragDivider::ChangeHeight(&m_tabStrip, -delta, CDragDivider::EDGE_TOP);
        if (delta != 0) InvalidateRect(&m_rcRightColumn);
    } else if (id == IDC_DIVIDER_COLUMNS) {
        m_rcRightColumn.left += delta;
        for (CWnd* right : {static_cast<CWnd*>(&m_tabStrip), static_cast<CWnd*>(m_pVisitorPage.get()),
                            static_cast<CWnd*>(&m_dividerRight)})
            CDragDivider::ChangeWidth(right, -delta, CDragDivider::EDGE_LEFT);
        for (CWnd* left : {static_cast<CWnd*>(m_pKnowledgePage.get()), static_cast<CWnd*>(m_pPhrasePicker.get()),
                           static_cast<CWnd*>(&m_dividerLeft)})
            CDragDivider::ChangeWidth(left, delta, CDragDivider::EDGE_RIGHT);
        if (delta != 0) {
            Invalidate();
            UpdateWindow();
        }
    }
}

// While a call's panel shows, the divider stands at the top of its range and
// the strip has the most height; after the call it goes back where it stood.
void CIntegratedDlg::OnSidePanelChanged(WPARAM change) {
    CRect divider;
    m_dividerRight.GetWindowRect(&divider);
    ScreenToClient(&divider);
    if (change != SIDE_PANEL_RELEASED) {
        if (!m_dividerBeforePanel) m_dividerBeforePanel = divider.CenterPoint().y;
        DragRightDivider(-200);
    } else if (m_dividerBeforePanel) {
        DragRightDivider(*m_dividerBeforePanel - divider.top);
        m_dividerBeforePanel.reset();
    }
}

// As the operator would: pressed, its drag point at y in its own
// coordinates (held within its range), released.
void CIntegratedDlg::DragRightDivider(int y) {
    m_dividerRight.SendMessage(WM_LBUTTONDOWN, 0, 0);
    m_dividerRight.SetPosition(100, y);
    m_dividerRight.SendMessage(WM_LBUTTONUP, 0, 0);
}

void CIntegratedDlg::ShowKBDetail(const CString& title, const CString& content, int x, int y) {
    CKnwledgeDlg* popup = m_pKnowledgePopup.get();
    if (!popup || !m_pKnowledgePage) return;
    if (!title.IsEmpty() && y != 0) {
        CRect page;
        m_pKnowledgePage->GetWindowRect(&page);
        popup->MoveWindow(page.left + x - 10, page.top + y - 5, 260, 270);
        popup->SetTitle(title);
        popup->SetContent(content);
        popup->LayoutInfo();
        popup->m_waiting = 1;
        popup->ShowWindow(SW_SHOW);
        return;
    }
    CRect shown;
    popup->GetWindowRect(&shown);
    CPoint pointer;
    ::GetCursorPos(&pointer);
    if (shown.PtInRect(pointer))
        popup->SetTimer(CKnwledgeDlg::TIMER_AUTO_HIDE, 20);
    else
        popup->HideAll();
}
