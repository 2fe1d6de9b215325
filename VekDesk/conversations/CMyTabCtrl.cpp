#include "conversations/CMyTabCtrl.h"

#include <algorithm>

#include "chat/ChatPane.h"
#include "common/CTextInfo.h"
#include "CPaintDC.h"
#include "HandleTable.h"
#include "common/SkinColours.h"
#include "main/VekDeskMessages.h"

namespace {

const wchar_t kGroupCaption[] = L"多人对话";
const wchar_t kCloseTip[] = L"关闭";
constexpr COLORREF kEmptyBackground = RGB(233, 236, 241);
constexpr COLORREF kTipText = RGB(0, 0, 255);
constexpr UINT kTipDelayMs = 150;
constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kTabFontFamily = 0x20;

// Three parts of the tab button picture from source column `from`: 5 pixels,
// a stretched middle, 5 pixels.
// A part of a skin picture stretched over `destination`; nothing when the
// picture is missing.
void StretchPicture(CDC& dc, const SkinPicture& picture, const CRect& destination, const CRect& source) {
    if (picture.IsLoaded()) picture.DrawNinePart(dc, destination, source, SkinEdges{});
}

// Three parts of the tab button picture from source column `from`: 5 pixels,
// a stretched middle, 5 pixels.
void DrawButtonParts(CDC& dc, const SkinPicture& button, const CRect& tab, int from) {
    const int height = tab.Height();
    StretchPicture(dc, button, CRect(tab.left + 1, tab.top, tab.left + 6, tab.bottom), CRect(from, 2, from + 5, 2 + height));
    StretchPicture(dc, button, CRect(tab.left + 5, tab.top, tab.right - 5, tab.bottom), CRect(from + 5, 2, from + 15, 2 + height));
    StretchPicture(dc, button, CRect(tab.right - 5, tab.top, tab.right, tab.bottom), CRect(from + 15, 2, from + 20, 2 + height));
}

CString SupervisionCaption(const supUser& supervised) {
    if (supervised.mode == 0) return L"监控";
    if (supervised.mode == 1) return L"插入";
    return L"";
}

}  // namespace

CMyTabCtrl::~CMyTabCtrl() { RemoveAll(); }

void CMyTabCtrl::OnAttached() {
    CTabCtrl::OnAttached();
    EnableToolTips(TRUE);
    m_tip.Create(this, TTS_ALWAYSTIP);
    m_tip.SetTipTextColor(kTipText);
    m_tip.SetDelayTime(kTipDelayMs);
    m_tip.Activate(TRUE);
    m_font.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, kAnsiCharset, 0, 0, 0, kTabFontFamily, L"宋体");
    SetFont(&m_font);
}

// ------------------------------------------------------------------ items

CWnd* CMyTabCtrl::PaneOf(const strChatTabInfo& item) { return CWnd::FromHandlePermanent(item.pane); }

ChatPane* CMyTabCtrl::ChatOf(const strChatTabInfo& item) { return dynamic_cast<ChatPane*>(PaneOf(item)); }

const strChatTabInfo* CMyTabCtrl::GetTabInfo(int index) const {
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].get() : nullptr;
}

int CMyTabCtrl::IndexOf(const strPeerInfo* peer) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->peer == peer) return static_cast<int>(i);
    return -1;
}

int CMyTabCtrl::IndexOf(const CWnd* pane) const { return pane ? IndexOf(pane->m_hWnd) : -1; }

int CMyTabCtrl::IndexOf(HWND pane) const {
    if (!pane) return -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->pane == pane) return static_cast<int>(i);
    return -1;
}

CString CMyTabCtrl::CaptionOf(const strPeerInfo* peer) {
    if (!peer) return L"";
    switch (peer->kind) {
        case PeerKind::User: return static_cast<const strUserInfo*>(peer)->name.c_str();
        case PeerKind::Web: return static_cast<const strWebInfo*>(peer)->displayName.c_str();
        case PeerKind::Group: return CTextInfo::Instance()->Get(CTextInfo::GroupTitle);
        case PeerKind::SupUser: return SupervisionCaption(*static_cast<const supUser*>(peer));
    }
    return L"";
}

int CMyTabCtrl::AddPane(CWnd* pane, strPeerInfo* peer, int newMessage) {
    auto item = std::make_unique<strChatTabInfo>();
    item->pane = pane ? pane->m_hWnd : nullptr;
    item->peer = peer;
    item->newMessage = newMessage;
    m_items.push_back(std::move(item));
    const int selected = GetCurSel();
    InsertItem(GetItemCount(), CaptionOf(peer));
    if (selected >= 0) SetCurSel(selected);
    PlaceSpin();
    Invalidate();
    return 1;
}

CWnd* CMyTabCtrl::GetPane(const strPeerInfo* peer) const {
    const int index = IndexOf(peer);
    return index < 0 ? nullptr : PaneOf(*m_items[index]);
}

void CMyTabCtrl::SelectPane(CWnd* pane) {
    const int index = IndexOf(pane);
    if (index < 0) return;
    SetCurSel(index);
    Show(index);
}

void CMyTabCtrl::SetNewMessage(const strPeerInfo* peer) {
    for (auto& item : m_items)
        if (item->peer == peer) item->newMessage = 1;
    Invalidate();
}

bool CMyTabCtrl::IsCurrent(const strPeerInfo* peer) const {
    const strChatTabInfo* selected = GetTabInfo(GetCurSel());
    return selected && selected->peer == peer;
}

void CMyTabCtrl::UpdateCaption(const strPeerInfo* peer) {
    const int index = IndexOf(peer);
    if (index < 0) return;
    CString caption = CaptionOf(peer);
    TCITEM text;
    text.mask = TCIF_TEXT;
    text.pszText = const_cast<LPWSTR>(caption.GetString());
    SetItem(index, &text);
    if (CWnd* pane = PaneOf(*m_items[index])) pane->Invalidate();
    Invalidate();
}

void CMyTabCtrl::SetTabImages(const CString& button, const CString& barBackground, const CString& icons,
                              const CString& close) {
    const std::pair<SkinPicture*, const CString*> pictures[] = {
        {&m_button, &button}, {&m_barBackground, &barBackground}, {&m_icons, &icons}, {&m_close, &close}};
    for (const auto& [picture, path] : pictures) picture->Load(*path);
    Invalidate();
}

// -------------------------------------------------------- show and remove

void CMyTabCtrl::TellParent(UINT message, const strPeerInfo* peer) {
    if (CWnd* parent = GetParent()) parent->SendMessage(message, 0, reinterpret_cast<LPARAM>(peer));
}

void CMyTabCtrl::Show(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    const HWND self = m_hWnd;
    m_items[index]->newMessage = 0;
    TellParent(WM_TAB_CHANGED, m_items[index]->peer);
    if (!HandleTable::IsLive(self) || index >= static_cast<int>(m_items.size())) return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (CWnd* pane = PaneOf(*m_items[i])) pane->ShowWindow(static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
    }
    Invalidate();
}

void CMyTabCtrl::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    const HWND self = m_hWnd;
    // CloseChat may ask the operator in a modal loop, during which the items
    // can be freed or replaced: only the pane's handle, never reused, is kept.
    const HWND paneHandle = m_items[index]->pane;
    if (ChatPane* chat = ChatOf(*m_items[index]); chat && !chat->CloseChat()) return;
    if (!HandleTable::IsLive(self)) return;
    if (CWnd* pane = CWnd::FromHandlePermanent(paneHandle)) {
        pane->ShowWindow(SW_HIDE);
        pane->DestroyWindow();
    }
    if (!HandleTable::IsLive(self)) return;
    index = IndexOf(paneHandle);
    if (index < 0) return;
    m_items.erase(m_items.begin() + index);
    DeleteItem(index);
    const int count = static_cast<int>(m_items.size());
    const int next = std::min(index, count - 1);
    if (next >= 0) SetCurSel(next);
    Show(next);
    if (!HandleTable::IsLive(self)) return;
    if (count == 0) TellParent(WM_TAB_CLOSED, nullptr);
    if (!HandleTable::IsLive(self)) return;
    LayoutPanes();
    PlaceSpin();
    Invalidate();
}

void CMyTabCtrl::DestroyPanes(bool endConversations) {
    for (const auto& item : m_items) {
        if (ChatPane* chat = ChatOf(*item); chat && endConversations) chat->CloseChatNow();
        if (CWnd* pane = PaneOf(*item)) {
            pane->ShowWindow(SW_HIDE);
            pane->DestroyWindow();
        }
    }
}

void CMyTabCtrl::RemoveAll() { RemovePanes(true); }

void CMyTabCtrl::LeaveAll() { RemovePanes(false); }

void CMyTabCtrl::RemovePanes(bool endConversations) {
    DestroyPanes(endConversations);
    m_items.clear();
    if (m_hWnd) DeleteAllItems();
    m_firstVisible = 0;
}

void CMyTabCtrl::OnDestroy() {
    // The chat windows are children: they end their conversations before they go.
    DestroyPanes(true);
    CTabCtrl::OnDestroy();
}

void CMyTabCtrl::ReKey(strPeerInfo* newPeer, const strPeerInfo* oldPeer) {
    const int index = IndexOf(oldPeer);
    if (index < 0) return;
    m_items[index]->peer = newPeer;
    TCITEM text;
    text.mask = TCIF_TEXT;
    text.pszText = const_cast<LPWSTR>(kGroupCaption);
    SetItem(index, &text);
    Invalidate();
    TellParent(WM_TAB_CHANGED, newPeer);
}

// --------------------------------------------------------------- messages

LRESULT CMyTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHANGE_PANE_ID) {
        ReKey(reinterpret_cast<strPeerInfo*>(wParam), reinterpret_cast<const strPeerInfo*>(lParam));
        return 0;
    }
    if (message == WM_HSCROLL && m_spinSubclassed && reinterpret_cast<HWND>(lParam) == m_spin.m_hWnd) {
        m_firstVisible = HIWORD(wParam);
        Invalidate();
        return 0;
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}

BOOL CMyTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message != WM_NOTIFY || !header || header->code != TCN_SELCHANGE)
        return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
    Show(GetCurSel());
    *result = 0;
    return TRUE;
}

int CMyTabCtrl::TabAt(CPoint point) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetTabRect(i).PtInRect(point)) return i;
    return -1;
}

void CMyTabCtrl::OnLButtonDown(UINT flags, CPoint point) {
    const HWND self = m_hWnd;
    const int selected = GetCurSel();
    if (selected >= 0 && CloseGlyphRect(GetTabRect(selected)).PtInRect(point))
        Remove(selected);
    else
        Show(selected);
    if (!HandleTable::IsLive(self)) return;
    // The tab control hit-tests its own, unscrolled row: hand it the middle of
    // the tab under the pointer.
    const int clicked = TabAt(point);
    CRect own;
    if (clicked < 0 || !GetItemRect(clicked, &own)) return;
    const CPoint middle = own.CenterPoint();
    DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(static_cast<WORD>(middle.x), static_cast<WORD>(middle.y)));
}

void CMyTabCtrl::OnMouseMove(UINT flags, CPoint point) {
    const int selected = GetCurSel();
    CString tip;
    if (selected >= 0 && CloseGlyphRect(GetTabRect(selected)).PtInRect(point))
        tip = kCloseTip;
    else if (const strChatTabInfo* item = GetTabInfo(TabAt(point)))
        tip = CaptionOf(item->peer);
    m_tip.UpdateTipText(tip, this);
    MSG move{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)), 0, point};
    ClientToScreen(&move.pt);
    m_tip.RelayEvent(&move);
    CTabCtrl::OnMouseMove(flags, point);
}

// ------------------------------------------------------------------ layout

void CMyTabCtrl::OnSize(UINT type, int cx, int cy) {
    CTabCtrl::OnSize(type, cx, cy);
    LayoutPanes();
    PlaceSpin();
}

void CMyTabCtrl::LayoutPanes() {
    CRect client;
    GetClientRect(&client);
    for (const auto& item : m_items) {
        CWnd* pane = PaneOf(*item);
        if (!pane) continue;
        pane->MoveWindow(0, 0, client.Width(), client.Height() - kBarHeight);
        if (ChatPane* chat = ChatOf(*item)) chat->DoResize();
    }
}

CRect CMyTabCtrl::GetTabRect(int index) const {
    CRect tab;
    if (!GetItemRect(index, &tab)) return CRect();
    CRect first;
    CRect lead;
    if (m_firstVisible > 0 && GetItemRect(0, &first) && GetItemRect(m_firstVisible, &lead))
        tab.OffsetRect(first.left - lead.left, 0);
    return tab;
}

CRect CMyTabCtrl::CloseGlyphRect(const CRect& tab) {
    return CRect(tab.right - 20, tab.top + 6, tab.right - 4, tab.bottom - 6);
}

int CMyTabCtrl::LastFirstTab(int rowWidth) const {
    const int count = GetItemCount();
    CRect last;
    if (count == 0 || !GetItemRect(count - 1, &last)) return 0;
    for (int first = 0; first < count; ++first) {
        CRect lead;
        if (GetItemRect(first, &lead) && last.right - lead.left <= rowWidth) return first;
    }
    return count - 1;
}

void CMyTabCtrl::PlaceSpin() {
    CRect client;
    GetClientRect(&client);
    const int lastFirst = LastFirstTab(client.Width());
    if (lastFirst == 0) {
        m_firstVisible = 0;
        if (m_spinSubclassed) m_spin.ShowWindow(SW_HIDE);
        return;
    }
    m_spinPlace = CRect(client.Width() - 65, client.Height() - kBarHeight, client.Width() - 1, client.Height());
    if (!m_spinSubclassed) {
        m_spin.Create(WS_CHILD | UDS_HORZ, m_spinPlace, this, kSpinId);
        m_spin.SetBitmaps(L"Skin\\Default\\TabButtonLeft.bmp", L"Skin\\Default\\TabButtonRight.bmp",
                          L"Skin\\Default\\Spingnd.bmp");
        m_spinSubclassed = 1;
    }
    // The arrows cover the row's end: the last tab must end before them.
    const int scrollTo = LastFirstTab(m_spinPlace.left);
    m_firstVisible = std::min(m_firstVisible, scrollTo);
    m_spin.SetRange32(0, scrollTo);
    m_spin.SetPos32(m_firstVisible);
    m_spin.Init();
    m_spin.MoveWindow(&m_spinPlace);
    m_spin.ShowWindow(SW_SHOW);
    m_spin.Invalidate();
}

// ---------------------------------------------------------------- painting

void CMyTabCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_items.empty() ? kEmptyBackground : kWhite);
    StretchPicture(dc, m_barBackground, CRect(0, client.bottom - kBarHeight, client.right, client.bottom), CRect(0, 0, 15, 28));
    dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < GetItemCount(); ++i) PaintTab(dc, i);
}

void CMyTabCtrl::PaintTab(CDC& dc, int index) {
    CRect tab = GetTabRect(index);
    tab.DeflateRect(1, 1);
    const strChatTabInfo* item = GetTabInfo(index);
    const bool selected = index == GetCurSel();
    if (selected || (item && item->newMessage))
        DrawButtonParts(dc, m_button, tab, selected ? 0 : 42);
    else
        StretchPicture(dc, m_button, CRect(tab.left, tab.top + 1, tab.right, tab.bottom + 1), CRect(21, 2, 41, 2 + tab.Height()));
    if (selected) {
        const CSize picture = m_close.GetSize();
        StretchPicture(dc, m_close, CloseGlyphRect(tab), CRect(0, 0, picture.cx / 3, picture.cy));
    }
    const bool visitor = item && item->peer && item->peer->kind == PeerKind::Web;
    const int iconWidth = visitor ? 12 : 16;
    const int iconFrom = visitor ? 18 : 1;
    StretchPicture(dc, m_icons, CRect(tab.left + 5, tab.top + 6, tab.left + 5 + iconWidth, tab.top + 22),
            CRect(iconFrom, 0, iconFrom + iconWidth, 16));
    CRect text(tab.left + 26, tab.top + 2, tab.right - 20, tab.bottom);
    dc.DrawText(item ? CaptionOf(item->peer) : CString(), &text, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
}
