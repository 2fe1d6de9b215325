// VekDeskDlg: the window's controls and skins, its tab row and panes, its
// size and painting.
#include <algorithm>
#include <string>

#include "CBrush.h"
#include "CInfoMgr.h"
#include "common/CDataDlg.h"
#include "common/CTextInfo.h"
#include "common/GradientLine.h"
#include "conversations/CIntegratedDlg.h"
#include "CPaintDC.h"
#include "CRgn.h"
#include "CUtility.h"
#include "main/DeskLayout.h"
#include "main/VekDeskDlg.h"
#include "WebAddress.h"
#include "WinApi.h"

namespace {

struct TabPaneRow {
    int tabId;
    // [Web] key of the client ini; null for the conversation area.
    const char* addressKey;
    COLORREF colours[strTabPaneInfo::COLOUR_COUNT];
    bool administratorsOnly;
};

// In the order of the tab row.
constexpr TabPaneRow kTabPaneRows[DeskLayout::TAB_COUNT] = {
    {VekDeskDlg::IDC_TAB_TALK, nullptr, {0xF29E56, 0xFAE4D2, 0xD9753A, 0xF5DBCD}, false},
    {VekDeskDlg::IDC_TAB_CRM, "CrmUrl", {0x49D3FD, 0xF0FCFE, 0x3977FE, 0xEEF9FD}, false},
    {VekDeskDlg::IDC_TAB_DATA, "DataUrl", {0x58D27E, 0xD3F2D3, 0x56A94D, 0xD2E6CF}, false},
    {VekDeskDlg::IDC_TAB_SEAT, "SeatUrl", {0xEA73B8, 0xFBEBF6, 0xD24699, 0xF6E6F1}, true},
    {VekDeskDlg::IDC_TAB_SYS_SET, "SysSetUrl", {0xBCA242, 0xEDEECE, 0x9A9828, 0xE4E3C7}, true},
    {VekDeskDlg::IDC_TAB_SMS, "SmsUrl", {0x8246E8, 0xF6F2FD, 0x732BDB, 0xF8F3FC}, true},
    {VekDeskDlg::IDC_TAB_TEL, "TelUrl", {0x1AD1FD, 0xC3F7FE, 0x3ADDFE, 0xC0F5FF}, true},
};

const TabPaneRow* RowOf(UINT tabId) {
    const auto row = std::find_if(std::begin(kTabPaneRows), std::end(kTabPaneRows),
                                  [tabId](const TabPaneRow& r) { return static_cast<UINT>(r.tabId) == tabId; });
    return row == std::end(kTabPaneRows) ? nullptr : row;
}

struct SkinnedButtonRow {
    int id;
    const wchar_t* skin;
    int mode;
    int textOffset;
    const wchar_t* caption;
    const wchar_t* toolTip;
};

// The pictures carry no text: the tabs get their captions here.
constexpr SkinnedButtonRow kSkinnedButtons[] = {
    {VekDeskDlg::IDC_TAB_TALK, L"butTalk", 0, 0, L"对话", nullptr},
    {VekDeskDlg::IDC_TAB_CRM, L"butCrm", 0, 0, L"客户管理", nullptr},
    {VekDeskDlg::IDC_TAB_DATA, L"butData", 0, 0, L"数据统计", nullptr},
    {VekDeskDlg::IDC_TAB_SEAT, L"butSeat", 0, 0, L"坐席管理", nullptr},
    {VekDeskDlg::IDC_TAB_SYS_SET, L"butSysSet", 0, 0, L"系统设置", nullptr},
    {VekDeskDlg::IDC_TAB_SMS, L"butSms", 0, 0, L"短信平台", nullptr},
    {VekDeskDlg::IDC_TAB_TEL, L"butTel", 0, 0, L"电话", nullptr},
    {VekDeskDlg::IDC_MIN, L"butMin", 0, 0, nullptr, L"最小化"},
    {VekDeskDlg::IDC_MAX, L"butMax", 0, 0, nullptr, nullptr},
    {VekDeskDlg::IDC_CLOSE, L"butClose", 0, 0, nullptr, L"关闭"},
    {VekDeskDlg::IDC_HELP, L"butHelp", 0, 0, nullptr, L"帮助文档"},
    {VekDeskDlg::IDC_BULLETIN, L"butNotice", 1, 20, nullptr, L"最新公告"},
    {VekDeskDlg::IDC_LEAVE_WORD, L"butMessage", 1, 20, nullptr, L"最新留言"},
    {VekDeskDlg::IDC_MENU, L"butMenu", 0, 0, nullptr, nullptr},
    {VekDeskDlg::IDC_CHANGE, L"butChange", 0, 0, nullptr, L"经典模式"},
    {VekDeskDlg::IDC_OPTIONS, L"ButPre", 0, 0, nullptr, nullptr},
    {VekDeskDlg::IDC_NOTICE_BUTTON, L"butIcon", 0, 0, nullptr, nullptr},
};

const SkinEdges kBackgroundEdges{28, 240, 136, 26};
constexpr int kCornerSize = 9;
constexpr COLORREF kBoxBorder = 0xAFACA8;
constexpr COLORREF kHeaderGround = 0xF9F3EE;
constexpr COLORREF kHeaderText = 0x454545;
constexpr COLORREF kTitleText = 0x454545;
constexpr COLORREF kOwnNameText = 0xA33801;
constexpr COLORREF kNoticeButtonText = 0xC27457;
constexpr COLORREF kNoticeStripGround = 0xD2F6FE;
constexpr int kHeaderTextIndent = 8;
const wchar_t* const kTreeHeader = L"联系人列表";
const wchar_t* const kListHeader = L"呼叫队列";

void PlaceWindow(CWnd* window, const CRect& rect) { window->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

void VekDeskDlg::BindSkinnedButtons(CDataExchange* dx) {
    static_assert(std::size(kSkinnedButtons) == std::tuple_size_v<decltype(skinnedButtons_)>);
    for (std::size_t i = 0; i < std::size(kSkinnedButtons); ++i) DDX_Control(dx, kSkinnedButtons[i].id, skinnedButtons_[i]);
}

// The window fits the work area: on a small screen the least size the tabs
// and the right column need is cut rather than hang off the screen.
CSize VekDeskDlg::PlaceFirstTime() {
    RECT area{};
    GetWorkArea(&area);
    const CRect workArea(area);
    const CSize wanted = DeskLayout::WindowSize(workArea, GetSystemMetrics(SM_CYSCREEN));
    CRect window;
    GetWindowRect(&window);
    const CRect placed = DeskLayout::FitIntoWorkArea(CRect(window.TopLeft(), wanted), workArea);
    if (placed.Size() != wanted) {
        const std::string line = "VekDeskDlg: the work area " + std::to_string(workArea.Width()) + "x" +
                                 std::to_string(workArea.Height()) + " is smaller than " + std::to_string(wanted.cx) +
                                 "x" + std::to_string(wanted.cy) + "; the window is cut to fit it";
        CUtility::Instance()->WriteToLog(line.c_str());
    }
    MoveWindow(&placed);
    return placed.Size();
}

void VekDeskDlg::CreateBrowserPanes(const DeskLayout& layout) {
    const CString password = StoredPassword();
    for (const TabPaneRow& row : kTabPaneRows) {
        if (!row.addressKey) continue;
        auto pane = std::make_unique<CDataDlg>(this);
        pane->Create(CDataDlg::IDD, this);
        PlaceWindow(pane.get(), layout.BrowserPane());
        pane->ShowWindow(SW_HIDE);
        AddTabPane(row.tabId, pane.get(), WebAddress::FromClientIni(row.addressKey, {OwnUserId(), password}));
        browserPanes_.push_back(std::move(pane));
    }
}

void VekDeskDlg::AddTabPane(int tabId, CWnd* pane, const CString& address) {
    strTabPaneInfo entry;
    entry.tabId = tabId;
    entry.pane = pane;
    std::copy(std::begin(RowOf(tabId)->colours), std::end(RowOf(tabId)->colours), entry.colours);
    entry.address = address;
    tabPanes_.push_back(entry);
}

// Until the posted command shows the first tab, the lines under the tab row
// have the conversation tab's colours.
void VekDeskDlg::ShowFirstTab() {
    std::copy(std::begin(kTabPaneRows[0].colours), std::end(kTabPaneRows[0].colours), tabColours_.begin());
    PostMessage(WM_COMMAND, showDlgId_);
    PressTabButton(showDlgId_);
}

void VekDeskDlg::SetSkin() {
    for (std::size_t i = 0; i < std::size(kSkinnedButtons); ++i) {
        const SkinnedButtonRow& row = kSkinnedButtons[i];
        CDefaultButton& button = skinnedButtons_[i];
        button.SetSkin(row.skin, row.mode, row.textOffset);
        if (row.caption) button.SetWindowText(row.caption);
        if (row.toolTip) button.SetToolTipText(row.toolTip);
        button.SetCursor(handCursor_);
    }
    autoAccept_.SetSkin(L"check", 1, 18);
    title_.SetTextColor(kTitleText);
    ownName_.SetTextColor(kOwnNameText);
    static_cast<CDefaultButton*>(GetDlgItem(IDC_NOTICE_BUTTON))->SetTextColor(kNoticeButtonText);
    background_.Load(L"Skin\\Default\\BK.bmp");
    headerFont_.CreatePointFont(90, L"宋体");
}

void VekDeskDlg::SetTabUI() {
    const bool administrator = CUtility::Instance()->IsAdmin(OwnUserId());
    for (const TabPaneRow& row : kTabPaneRows) {
        if (row.administratorsOnly && !administrator) GetDlgItem(row.tabId)->ShowWindow(SW_HIDE);
    }
    PlaceWindow(GetDlgItem(IDC_OPTIONS), DeskLayout::OptionsButton(administrator));
}

DeskLayout VekDeskDlg::Layout() const {
    CRect client;
    GetClientRect(&client);
    return DeskLayout(client.Size(), treeBottom_);
}

void VekDeskDlg::PlaceControls() {
    CRect client;
    GetClientRect(&client);
    treeBottom_ = DeskLayout::FirstTreeBottom(client.Height());
    const DeskLayout layout = Layout();
    for (int i = 0; i < DeskLayout::TAB_COUNT; ++i) PlaceWindow(GetDlgItem(kTabPaneRows[i].tabId), DeskLayout::TabButton(i));
    PlaceWindow(GetDlgItem(IDC_OPTIONS), DeskLayout::OptionsButton(true));
    const std::pair<int, CRect> places[] = {
        {IDC_CLOSE, layout.CloseButton()},         {IDC_MAX, layout.MaxButton()},
        {IDC_MIN, layout.MinButton()},             {IDC_CHANGE, layout.ChangeButton()},
        {IDC_MENU, layout.MenuButton()},           {IDC_HEAD, layout.HeadPicture()},
        {IDC_OWN_NAME, layout.OwnName()},          {IDC_TITLE, layout.Title()},
        {IDC_HELP, layout.HelpButton()},           {IDC_BULLETIN, layout.BulletinButton()},
        {IDC_LEAVE_WORD, layout.LeaveWordButton()}, {IDC_NOTICE_BUTTON, layout.NoticeButton()},
        {IDC_NOTICE_LINE, layout.NoticeLine()},    {IDC_AUTO_ACCEPT, layout.AutoAccept()},
    };
    for (const auto& [id, rect] : places) GetDlgItem(id)->MoveWindow(&rect);
    divider_.SetGripImage(L"BK_size.bmp");
    divider_.Create(WS_CHILD | WS_VISIBLE, layout.Divider(), this, IDC_DIVIDER);
    divider_.SetRange(treeBottom_ - layout.MinTreeBottom(), layout.MaxTreeBottom() - treeBottom_);
    PlaceSideColumn(layout);
    SetDrawRect(false);
    SetWindowRegion();
}

void VekDeskDlg::PlaceSideColumn(const DeskLayout& layout) {
    PlaceWindow(&tree_, layout.Tree(noticeStripShown_));
    PlaceWindow(&divider_, layout.Divider());
    PlaceWindow(&visitors_, layout.VisitorList());
}

void VekDeskDlg::SetWindowRegion() {
    CRect client;
    GetClientRect(&client);
    CRgn region;
    region.CreateRoundRectRgn(0, 0, client.Width() + 1, client.Height() + 1, kCornerSize, kCornerSize);
    SetWindowRgn(region, TRUE);
}

void VekDeskDlg::OnTabCommand(UINT tabId) {
    if (RowOf(tabId)->administratorsOnly && !CUtility::Instance()->IsAdmin(OwnUserId())) {
        ShowBox(CTextInfo::Instance()->Get(CTextInfo::MT0003), MB_ICONEXCLAMATION);
        PressTabButton(currentTab_);
        return;
    }
    ShowDlg(tabId);
}

// A page loads again each time its tab comes to the front. The tab already
// in front keeps its page, and so does a pane whose own page asks for its tab
// while another is in front (its supervision showed the conversations):
// loading would end the page that asked, and a page that asks as it loads
// would load for ever. An id that names no tab changes nothing, so the
// window never ends up with no pane at all.
void VekDeskDlg::ShowDlg(UINT tabId) {
    const TabPaneRow* row = RowOf(tabId);
    if (!row) return;
    for (const strTabPaneInfo& entry : tabPanes_) {
        if (static_cast<UINT>(entry.tabId) != tabId) entry.pane->ShowWindow(SW_HIDE);
    }
    for (const strTabPaneInfo& entry : tabPanes_) {
        if (static_cast<UINT>(entry.tabId) != tabId) continue;
        const bool inFront = (entry.pane->GetStyle() & WS_VISIBLE) != 0;
        entry.pane->ShowWindow(SW_SHOW);
        if (inFront || entry.address.IsEmpty()) continue;
        auto* browserPane = static_cast<CDataDlg*>(entry.pane);
        if (!browserPane->IsPageCalling()) browserPane->Navigate(entry.address);
    }
    currentTab_ = tabId;
    std::copy(std::begin(row->colours), std::end(row->colours), tabColours_.begin());
    const DeskLayout layout = Layout();
    CRect lines = layout.TabLine(0);
    lines.bottom = layout.TabLine(1).bottom;
    InvalidateRect(&lines, FALSE);
}

void VekDeskDlg::PressTabButton(UINT tabId) {
    for (const TabPaneRow& row : kTabPaneRows) CheckDlgButton(row.tabId, static_cast<UINT>(row.tabId) == tabId);
}

void VekDeskDlg::SetDrawRect(bool noticeStripShown) {
    noticeStripShown_ = noticeStripShown;
    const int show = noticeStripShown ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_NOTICE_BUTTON)->ShowWindow(show);
    GetDlgItem(IDC_NOTICE_LINE)->ShowWindow(show);
    const DeskLayout layout = Layout();
    PlaceWindow(&tree_, layout.Tree(noticeStripShown));
    const CRect strip = layout.NoticeStrip();
    InvalidateRect(&strip, FALSE);
}

void VekDeskDlg::DoResize(int delta) {
    const DeskLayout before = Layout();
    treeBottom_ = std::clamp(treeBottom_ + delta, before.MinTreeBottom(), before.MaxTreeBottom());
    PlaceSideColumn(Layout());
    Invalidate(FALSE);
}

void VekDeskDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    background_.DrawNinePart(dc, client, CRect(CPoint(0, 0), background_.GetSize()), kBackgroundEdges);
    const DeskLayout layout = Layout();
    const CRect strip = layout.NoticeStrip();
    if (noticeStripShown_) dc.FillSolidRect(&strip, kNoticeStripGround);
    PaintHeaderBox(dc, layout.TreeBox(), layout.TreeHeader(), kTreeHeader);
    PaintHeaderBox(dc, layout.ListBox(), layout.ListHeader(), kListHeader);
    GradientLine::Draw(dc, layout.TabLine(0), tabColours_[0], tabColours_[1]);
    GradientLine::Draw(dc, layout.TabLine(1), tabColours_[2], tabColours_[3]);
}

void VekDeskDlg::PaintHeaderBox(CDC& dc, const CRect& box, const CRect& header, const wchar_t* text) {
    CBrush border(kBoxBorder);
    dc.FrameRect(&box, &border);
    dc.FillSolidRect(&header, kHeaderGround);
    dc.FillSolidRect(header.left, header.bottom - 1, header.Width(), 1, kBoxBorder);
    CRect textRect = header;
    textRect.left += kHeaderTextIndent;
    CFont* previous = dc.SelectObject(&headerFont_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kHeaderText);
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(previous);
}

BOOL VekDeskDlg::PreTranslateMessage(MSG* msg) {
    // The move stops here, before the control sees it.
    if (msg->message == WM_MOUSEMOVE && ShowsHandOver(msg->hwnd)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool VekDeskDlg::ShowsHandOver(HWND window) const {
    const CWnd* head = GetDlgItem(IDC_HEAD);
    if (head && window == head->m_hWnd) return true;
    return window == visitors_.m_hWnd && visitors_.GetItemCount() > 0;
}
