// CChatDlg: skins, layout, side panel, header labels, information pages and painting.
#include <cstdlib>
#include <cstring>

#include "chat/CChatDlg.h"
#include "chat/CFileDlg.h"
#include "chat/ChatMessages.h"
#include "chat/CRobotDlg.h"
#include "chat/CSCtrlDlg.h"
#include "chat/CVideoDlg.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "WebAddress.h"
#include "common/SkinColours.h"

namespace {

// The header's height, also the top of the side-tab row; kSideTop is this plus kChatTabHeight (76
// + 25 = 101), the top of every side panel.
constexpr int kHeaderHeight = 76;
constexpr int kSideTop = 101;
// Side tab k sits at the side panel's left edge plus 55 * k.
constexpr int kChatTabWidth = 55;
constexpr int kChatTabHeight = 25;
constexpr int kFileStripHeight = 45;

// Shown by the page's own choice, whether the page shows now or not: a page on
// a background tab or in a hidden frame lays out as it will show.
bool Shown(const CWnd& control) { return (control.GetStyle() & WS_VISIBLE) != 0; }

// Holds a pointer to member, so one table can skin every button in a loop; a null tip leaves the
// button without a tool tip.
struct ChatButtonSkin {
    CDefaultButton CChatDlg::*button;
    const wchar_t* name;
    const wchar_t* tip;
};

const wchar_t* const kInfoTab = L"信息";
const wchar_t* const kTrackTab = L"足迹";
const wchar_t* const kNotesTab = L"备注";
const wchar_t* const kMembersTabTitle = L"参与者";
const wchar_t* const kVideoTab = L"视频聊天";
const wchar_t* const kAudioTab = L"音频聊天";

// Reads at most VISITOR_KEY_BYTES bytes, so a key with no terminator within that length is cut
// there.
CString KeyText(const char* key) {
    return CUtility::Instance()->CToW(std::string_view(key, strnlen(key, VISITOR_KEY_BYTES))).c_str();
}

}  // namespace

// ---------------------------------------------------------------- skins

void CChatDlg::SkinControls() {
    const ChatButtonSkin skins[] = {
        {&CChatDlg::m_btnEnd, L"chatButClose", L"中止本次通话"},
        {&CChatDlg::m_btnBlock, L"chatButCheck", L"阻止24小时"},
        {&CChatDlg::m_btnMail, L"chatButEmail", L"发邮件"},
        {&CChatDlg::m_btnDivert, L"chatButDivert", L"对话转接"},
        {&CChatDlg::m_btnPersonalInfo, L"chatButPerInfo", L"个人信息"},
        {&CChatDlg::m_btnAddGroup, L"chatButGroup", L"添加多人对话"},
        {&CChatDlg::m_btnUpload, L"ChatButUpLoadFile", L"上传聊天记录"},
        {&CChatDlg::m_btnFace, L"chatButFace", L"表情"},
        {&CChatDlg::m_btnSendFile, L"chatButSendFile", L"发送文件"},
        {&CChatDlg::m_btnVideo, L"chatButVidoe", L"视频聊天"},
        {&CChatDlg::m_btnCapture, L"chatButCut", L"截图"},
        {&CChatDlg::m_btnRemote, L"chatButRemote", L"远程协助"},
        {&CChatDlg::m_btnCalculator, L"chatButCalc", L"计算器"},
        {&CChatDlg::m_btnPhrase, L"chatButPharse", L"常用语"},
        {&CChatDlg::m_btnRobot, L"chatCheckRobot", L"机器人"},
        {&CChatDlg::m_btnHistory, L"chatButHistory", nullptr},
        {&CChatDlg::m_btnSend, L"chatButSend", nullptr},
        {&CChatDlg::m_btnSendKey, L"butKey", nullptr},
        {&CChatDlg::m_btnSideToggle, L"butHideInfoLeft", L"隐藏侧边"},
        {&CChatDlg::m_btnTyping, L"ico_in", nullptr},
    };
    for (const ChatButtonSkin& skin : skins) {
        CDefaultButton& button = this->*skin.button;
        button.SetSkin(skin.name);
        if (skin.tip) button.SetToolTipText(skin.tip);
    }
    for (CDefaultButton& tab : m_btnSideTabs) {
        tab.SetSkin(L"chatTab");
        tab.SetCursor(LoadCursor(nullptr, IDC_HAND));
    }
    m_btnSideToggle.SetCursor(LoadCursor(nullptr, IDC_HAND));
    m_btnTyping.SetTextColor(0xAC5E2D);
    m_btnHistory.SetWindowText(CTextInfo::Instance()->Get(CTextInfo::History));
    m_stcHeaderFirst.SetTextColor(0x979797);
    m_stcHeaderSecond.SetTextColor(0xB17575);
    m_stcRobotState.SetTextColor(0xC8);
    m_stcRobotLine.SetTextColor(0x969696);
    // The header bitmap's load result is not checked here; PaintHeader draws nothing while it has
    // no handle.
    m_bmpHeader.LoadFromFile(L"Skin\\Resource\\9046.bmp");
    if (m_bmpHeadIcon.LoadFromFile(L"Skin\\Default\\head_nor.bmp")) m_stcHeaderIcon.SetBitmap(m_bmpHeadIcon);
    if (m_bmpRobotIcon.LoadFromFile(L"Skin\\Default\\ico_i.bmp")) m_stcRobotIcon.SetBitmap(m_bmpRobotIcon);
}

// Fixed client coordinates that do not depend on the window's size.
void CChatDlg::PlaceFixedControls() {
    m_stcHeaderIcon.MoveWindow(12, 5, 46, 46);
    m_stcHeaderFirst.MoveWindow(74, 13, 200, 18);
    m_stcHeaderSecond.MoveWindow(74, 34, 200, 20);
    m_stcRobotIcon.MoveWindow(5, 77, 24, 19);
    m_stcRobotState.MoveWindow(39, 82, 150, 19);
    m_stcRobotLine.MoveWindow(339, 82, 150, 19);
}

// ---------------------------------------------------------------- layout

void CChatDlg::DoResize() {
    // m_rcLayout is stored first because every placement method below reads it, and LayoutIsStale
    // compares against it. The tool rows are laid out later through the posted WM_LAYOUT_TOOLS.
    // With a client of 800 by 600, Send sits at (722, 540) and the send-key button at (775, 540).
    GetClientRect(&m_rcLayout);
    const int w = m_rcLayout.Width();
    const int h = m_rcLayout.Height();
    PostMessage(WM_LAYOUT_TOOLS);
    m_btnHistory.MoveWindow(w - 85, h - 97, 80, 20);
    m_btnSend.MoveWindow(w - 78, h - 60, 53, 47);
    m_btnSendKey.MoveWindow(w - 25, h - 60, 16, 47);
    PlaceInputBox();
    m_btnTyping.MoveWindow(1, h - 20, w - 100, 18);
    // With w 800 and a side width of 300, the tabs start at x 499, 554, 609 and 664.
    for (int k = 0; k < 4; ++k)
        m_btnSideTabs[k].MoveWindow(w - m_nSidePanelWidth - 1 + kChatTabWidth * k, kHeaderHeight, kChatTabWidth, kChatTabHeight);
    LayoutSidePanel();
}

// True when the client rectangle has changed since the last DoResize.
bool CChatDlg::LayoutIsStale() const {
    CRect client;
    GetClientRect(&client);
    return client != m_rcLayout;
}

void CChatDlg::LayoutTools(int) {
    HideByKindAndRights();
    PlaceHeaderButtons();
    PlaceToolRow();
    Invalidate();
}

// Buttons go right to left from w - 60 in steps of 50; a hidden button takes no slot. With w 800,
// the first shown button sits at 740 and the second at 690.
void CChatDlg::PlaceHeaderButtons() {
    int x = m_rcLayout.Width() - 60;
    for (CDefaultButton* button :
         {&m_btnEnd, &m_btnBlock, &m_btnMail, &m_btnDivert, &m_btnAddGroup, &m_btnPersonalInfo, &m_btnUpload}) {
        if (!Shown(*button)) continue;
        button->MoveWindow(x, 15, 40, 40);
        x -= 50;
    }
}

// Buttons go left to right from x 5, each keeping its own width with a 5-pixel gap, on the same
// row as the history button (h - 97).
void CChatDlg::PlaceToolRow() {
    const int y = m_rcLayout.Height() - 97;
    int x = 5;
    for (CDefaultButton* button : {&m_btnFace, &m_btnSendFile, &m_btnVideo, &m_btnCapture, &m_btnRemote,
                                   &m_btnCalculator, &m_btnPhrase, &m_btnRobot}) {
        if (!Shown(*button)) continue;
        CRect place;
        button->GetWindowRect(&place);
        button->MoveWindow(x, y, place.Width(), 20);
        x += place.Width() + 5;
    }
}

// The call and remote panels are placed and shown by their state first; the kind-specific layout
// runs after and may hide them again. Any other kind gets a display of w - 10. The file strip is
// placed after the display because it reads the display's rectangle, and the checked tab's page is
// loaded last.
void CChatDlg::LayoutSidePanel() {
    const int w = m_rcLayout.Width();
    const int h = m_rcLayout.Height();
    const int s = m_nSidePanelWidth;
    m_pVideoDlg->MoveWindow(w - s - 1, kSideTop, s, h - 203);
    m_pRemoteDlg->MoveWindow(w - s - 1, kSideTop, s, h - 203);
    Show(*m_pVideoDlg, m_bTalkActive);
    Show(*m_pRemoteDlg, m_nRemoteActive);
    switch (Kind()) {
    case PeerKind::User: LayoutColleagueSide(); break;
    case PeerKind::Web: LayoutVisitorSide(); break;
    case PeerKind::Group: LayoutGroupSide(); break;
    default: PlaceDisplay(w - 10); break;
    }
    if (Kind() != PeerKind::SupUser) PlaceSideToggle();
    PlaceFileStrip();
    NavigateCheckedTab();
}

// Tab 1 shows the information page, if it is shown, and hides the call and remote panels; tabs 2
// and 3 hide it while their panel runs. With neither the toggle nor side content the display fills
// the width. When hidden, every tab and all four panels are hidden. Otherwise the current tab's
// panel shows and the display narrows to w - s - 10.
void CChatDlg::LayoutColleagueSide() {
    const int w = m_rcLayout.Width();
    const int s = m_nSidePanelWidth;
    m_htmlInfo.MoveWindow(w - s - 1, kSideTop, s, m_rcLayout.Height() - 202);
    if (m_nCurrentSideTab == 1) {
        Show(m_htmlInfo, m_nInfoPageShown);
        Show(*m_pVideoDlg, false);
        Show(*m_pRemoteDlg, false);
    }
    if (m_nCurrentSideTab == 2 && m_bTalkActive) Show(m_htmlInfo, false);
    if (m_nCurrentSideTab == 3 && m_nRemoteActive) Show(m_htmlInfo, false);
    if (!Shown(m_btnSideToggle) && !m_nSideContentShown) return PlaceDisplay(m_nSidePanelHidden ? w - 10 : w - 2);
    if (m_nSidePanelHidden) {
        ShowSideTabs(false);
        for (CWnd* side : {static_cast<CWnd*>(&m_htmlInfo), static_cast<CWnd*>(m_pVideoDlg),
                           static_cast<CWnd*>(m_pRemoteDlg), static_cast<CWnd*>(&m_listMembers)})
            Show(*side, false);
        return PlaceDisplay(w - 10);
    }
    CWnd* const panels[] = {&m_htmlInfo, m_pVideoDlg, m_pRemoteDlg, &m_listMembers};
    if (m_nCurrentSideTab >= 1 && m_nCurrentSideTab <= 4) Show(*panels[m_nCurrentSideTab - 1], true);
    PlaceDisplay(w - s - 10);
}

// Three states: hidden, countdown (the robot dialog takes the side's place), or the normal side.
// The fourth tab shows only while a call or remote assistance runs, and the toggle is left alone
// while hidden.
void CChatDlg::LayoutVisitorSide() {
    const int w = m_rcLayout.Width();
    const int h = m_rcLayout.Height();
    const int s = m_nSidePanelWidth;
    m_htmlInfo.MoveWindow(w - s - 1, kSideTop, s, h - 202);
    const bool hidden = m_nSidePanelHidden != 0;
    const bool countdown = !hidden && m_bCountdownActive;
    const bool side = !hidden && !countdown;
    for (int k = 0; k < 3; ++k) Show(m_btnSideTabs[k], side);
    Show(m_btnSideTabs[3], side && (m_bTalkActive || m_nRemoteActive));
    if (!hidden) Show(m_btnSideToggle, !countdown);
    // A running panel shows while its tab is the chosen one.
    const bool video = side && m_bTalkActive && m_nCurrentSideTab == 2;
    const bool remote = side && m_nRemoteActive && m_nCurrentSideTab == 3;
    Show(*m_pVideoDlg, video);
    Show(*m_pRemoteDlg, remote);
    Show(m_htmlInfo, side && !video && !remote);
    Show(*m_pRobotDlg, countdown);
    // The robot dialog is 9 pixels wider than the side and starts 9 pixels further left, covering
    // the gap beside the display.
    if (countdown) m_pRobotDlg->MoveWindow(w - s - 9, kHeaderHeight + 1, s + 9, h - 177);
    // The display starts at 107 while the robot is on, otherwise at 77.
    PlaceDisplay(hidden ? w - 10 : w - s - 10, RobotOn() ? 107 : 77);
}

// A group's side has one tab and the member list, both shown or hidden with the panel.
void CChatDlg::LayoutGroupSide() {
    const int w = m_rcLayout.Width();
    const int s = m_nSidePanelWidth;
    const bool shown = !m_nSidePanelHidden;
    Show(m_btnSideTabs[0], shown);
    Show(m_listMembers, shown);
    if (shown) m_listMembers.MoveWindow(w - s - 1, kSideTop, s, m_rcLayout.Height() - 202);
    PlaceDisplay(shown ? w - s - 10 : w - 10);
}

// The display below the header; its top moves down while the robot is on.
void CChatDlg::PlaceDisplay(int width, int top) {
    // The height shrinks by as much as the top moves down from 77: with top 107 it is
    // DisplayHeight() - 30.
    m_editDisplay.MoveWindow(1, top, width, DisplayHeight() - (top - 77));
}

// Height left for the display: with a client height of 600 it is 422, or 372 while the file strip
// shows.
int CChatDlg::DisplayHeight() const { return m_rcLayout.Height() - (m_bFileStripShown ? 228 : 178); }

// The toggle is centred on the display's height, (h - 178) / 2 + 77, at the side panel's left
// edge, or at the window's right edge while the side is hidden.
void CChatDlg::PlaceSideToggle() {
    const int w = m_rcLayout.Width();
    const int x = m_nSidePanelHidden ? w - 6 : w - m_nSidePanelWidth - 6;
    m_btnSideToggle.MoveWindow(x, (m_rcLayout.Height() - 178) / 2 + 77, 4, 7);
}

// The strip sits right under the display's client area. On a colleague's or visitor's page with
// the side shown or hidden it matches the display's width; otherwise it spans the window less 4
// pixels.
void CChatDlg::PlaceFileStrip() {
    CRect display;
    m_editDisplay.GetWindowRect(&display);
    CRect client;
    m_editDisplay.GetClientRect(&client);
    const bool besideSide = (Colleague() || Visitor()) && (SidePanelShown() || m_nSidePanelHidden);
    const int width = besideSide ? display.Width() - 2 : m_rcLayout.Width() - 4;
    m_pFileDlg->MoveWindow(2, 77 + client.Height(), width, kFileStripHeight);
    Show(*m_pFileDlg, m_bFileStripShown);
}

// False whenever the side is hidden; otherwise visitors and groups always have it, and a colleague
// only while the toggle or side content is shown.
bool CChatDlg::SidePanelShown() const {
    return !m_nSidePanelHidden && (Visitor() || Group() || Shown(m_btnSideToggle) || m_nSideContentShown);
}

// Loads the page of the checked tab; a page already shown is not loaded again.
void CChatDlg::NavigateCheckedTab() {
    // Only the first checked tab among the first three that has an address counts, and it stops
    // there even when the page is already loaded; the fourth tab never loads a page.
    for (int k = 0; k < 3; ++k) {
        if (!m_btnSideTabs[k].GetCheck() || m_strInfoUrls[k].IsEmpty()) continue;
        if (m_htmlInfo.GetLocationURL() != m_strInfoUrls[k]) m_htmlInfo.Navigate2(m_strInfoUrls[k]);
        return;
    }
}

void CChatDlg::Show(CWnd& control, bool show) {
    // Controls without a window are skipped, so layout can run before every child is created.
    if (control.GetSafeHwnd()) control.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CChatDlg::ShowSideTabs(bool show) {
    for (CDefaultButton& tab : m_btnSideTabs) Show(tab, show);
}

// ---------------------------------------------------------------- side panel

void CChatDlg::SelectSideTab(int tab) {
    // The toggle and the side content flag are set for every kind; EndColleagueSideTab may clear
    // them again. Any other kind gets one tab, titled for the members on a group without an
    // information page and for information otherwise, and the second tab is hidden.
    Show(m_btnSideToggle, true);
    m_nSideContentShown = 1;
    m_nCurrentSideTab = tab;
    switch (Kind()) {
    case PeerKind::Web: return SelectVisitorTab(tab);
    case PeerKind::User: return SelectColleagueTab(tab);
    default:
        PutSideTab(0, Group() && !m_nInfoPageShown ? kMembersTabTitle : kInfoTab);
        Show(m_btnSideTabs[1], false);
    }
}

// The three information pages; while a call or remote assistance runs, its
// panel has the fourth tab.
void CChatDlg::SelectVisitorTab(int tab) {
    const wchar_t* const texts[] = {kInfoTab, kTrackTab, kNotesTab};
    // The first of the three tabs is checked. A requested tab 2 or 3 whose panel runs takes the
    // fourth tab and stays current. Any other request, including a call tab that does not run,
    // hides the fourth tab and makes tab 1 current.
    for (int k = 0; k < 3; ++k) PutSideTab(k, texts[k], k == 0);
    if (tab != 1 && SideTabRuns(tab)) return PutSideTab(3, SideTabText(tab));
    Show(m_btnSideTabs[3], false);
    m_nCurrentSideTab = 1;
}

// A colleague's page has a tab for each of the information page and a
// running panel: the first on tab 9201, the one that came next beside it.
void CChatDlg::SelectColleagueTab(int tab) {
    // With the information page shown and a call starting (tab 2), the first tab still reads as
    // information, so it keeps that text unchecked and the second tab reads as the call and is
    // checked. Without both, the first tab takes the new text and the second is hidden.
    if (!SideTabRuns(tab)) return EndColleagueSideTab();
    CString first;
    m_btnSideTabs[0].GetWindowText(first);
    const bool both = m_nInfoPageShown && (m_bTalkActive || m_nRemoteActive);
    if (both && SideTabOf(first) != tab) {
        PutSideTab(0, first, false);
        PutSideTab(1, SideTabText(tab));
        return;
    }
    PutSideTab(0, SideTabText(tab));
    if (!both) Show(m_btnSideTabs[1], false);
}

// The call or remote assistance ended: the information page keeps the side
// panel, or the display takes the room.
void CChatDlg::EndColleagueSideTab() {
    // The second tab always goes; without an information page, the current tab, the content flag,
    // the toggle and the first tab are all cleared.
    Show(m_btnSideTabs[1], false);
    if (m_nInfoPageShown) {
        m_nCurrentSideTab = 1;
        return PutSideTab(0, kInfoTab);
    }
    m_nCurrentSideTab = 0;
    m_nSideContentShown = 0;
    Show(m_btnSideToggle, false);
    Show(m_btnSideTabs[0], false);
}

// Side tab k carries the text at its place in the tab row.
void CChatDlg::PutSideTab(int k, const CString& text, bool checked) {
    // The tab's place is computed again from the current side width. Only when checked is true are
    // all the other tabs unchecked.
    CDefaultButton& button = m_btnSideTabs[k];
    button.SetWindowText(text);
    button.MoveWindow(m_rcLayout.Width() - m_nSidePanelWidth - 1 + kChatTabWidth * k, kHeaderHeight, kChatTabWidth,
                      kChatTabHeight);
    Show(button, true);
    if (!checked) return;
    for (CDefaultButton& tab : m_btnSideTabs) tab.SetCheck(&tab == &button ? BST_CHECKED : BST_UNCHECKED);
}

// What a side tab shows, by its text: 1 an information page, 2 the call,
// 3 remote assistance, 4 the members; 0 for a tab without text.
int CChatDlg::SideTabOf(const CString& text) {
    // Any text not matched here, including an information page's, counts as 1.
    if (text.IsEmpty()) return 0;
    if (text == kMembersTabTitle) return 4;
    if (text == CTextInfo::Instance()->Get(CTextInfo::Remote)) return 3;
    return text == kVideoTab || text == kAudioTab ? 2 : 1;
}

// A call's tab reads as the width its panel took says.
CString CChatDlg::SideTabText(int tab) const {
    switch (tab) {
    // A side width other than the default reads as video; ShowColleagueInfo takes the width from
    // m_nPanelWidth.
    case 2: return m_nSidePanelWidth != DEFAULT_SIDE_WIDTH ? kVideoTab : kAudioTab;
    case 3: return CTextInfo::Instance()->Get(CTextInfo::Remote);
    case 4: return kMembersTabTitle;
    default: return kInfoTab;
    }
}

// Tabs other than 2 and 3 always count as running.
bool CChatDlg::SideTabRuns(int tab) const {
    if (tab == 2) return m_bTalkActive != 0;
    if (tab == 3) return m_nRemoteActive != 0;
    return true;
}

// The three information tabs show the info browser, the others the panel
// that runs.
void CChatDlg::OnSideTab(const CString& tabText) {
    // Any text that is not an information tab, the members tab's included, picks 2 while a talk is
    // active and 3 otherwise.
    m_nCurrentSideTab = SideTabOf(tabText) == 1 ? 1 : (m_bTalkActive ? 2 : 3);
    LayoutSidePanel();
}

void CChatDlg::ToggleSidePanel() {
    // The skin and tool tip follow the new state before the side is laid out again.
    m_nSidePanelHidden = !m_nSidePanelHidden;
    m_btnSideToggle.SetSkin(m_nSidePanelHidden ? L"butHideInfoRight" : L"butHideInfoLeft");
    m_btnSideToggle.SetToolTipText(m_nSidePanelHidden ? L"显示侧边" : L"隐藏侧边");
    LayoutSidePanel();
    Invalidate();
}

void CChatDlg::ShowColleagueInfo() {
    // The flag is set before SelectSideTab so the colleague's tabs count the information page. The
    // width comes from m_nPanelWidth when it is nonzero, and DoResize runs after because the width
    // may have changed.
    m_nInfoPageShown = 1;
    if (!m_strInfoUrls[0].IsEmpty()) m_htmlInfo.Navigate2(m_strInfoUrls[0]);
    m_nSidePanelWidth = m_nPanelWidth ? m_nPanelWidth : DEFAULT_SIDE_WIDTH;
    SelectSideTab(1);
    DoResize();
    Invalidate();
}

// Labels and addresses come first because the kind's setup and the final load read them. The first
// address is loaded at the end for any kind that has one.
void CChatDlg::InitInfoPanel() {
    SetHeaderLabels();
    FillInfoUrls();
    switch (Kind()) {
    case PeerKind::User: Show(m_htmlInfo, false); break;
    case PeerKind::Web:
        m_nSidePanelWidth = DEFAULT_SIDE_WIDTH;
        SelectSideTab(1);
        Show(m_htmlInfo, true);
        UpdateRobotLine();
        break;
    case PeerKind::Group:
        m_nSidePanelWidth = DEFAULT_SIDE_WIDTH;
        SelectSideTab(4);
        FillMemberRows();
        break;
    default: break;
    }
    if (!m_strInfoUrls[0].IsEmpty()) m_htmlInfo.Navigate2(m_strInfoUrls[0]);
}

// The first label defaults to the store's title. Later checks override earlier ones, so a
// supervised page's text wins; an unknown served colleague leaves his name empty.
void CChatDlg::SetHeaderLabels() {
    CInfoMgr& store = *CInfoMgr::Instance();
    const CString title = store.GetTitle();
    CString first = title;
    CString second;
    if (const strUserInfo* colleague = Colleague()) second = colleague->name.c_str();
    if (const strWebInfo* visitor = Visitor()) first = visitor->displayName.c_str();
    if (Group()) second = CTextInfo::Instance()->Get(CTextInfo::GroupTitle);
    if (const supUser* supervised = Supervised()) {
        const strUserInfo* served = store.FindUser(supervised->userId);
        second = CString(L"正在监控坐席") + (served ? served->name.c_str() : L"") + L"中...";
    }
    m_stcHeaderFirst.SetWindowText(first);
    m_stcHeaderSecond.SetWindowText(second);
}

// A colleague's page gets only the first address. A visitor's page gets all three, and std::rand()
// adds a varying number to the first one.
void CChatDlg::FillInfoUrls() {
    const int ownId = CInfoMgr::Instance()->GetUserId();
    if (const strUserInfo* colleague = Colleague()) m_strInfoUrls[0] = WebAddress::FromClientIni("UserInfoUrl", {colleague->userId});
    const strWebInfo* visitor = Visitor();
    if (!visitor) return;
    const int companyId = CUtility::Instance()->GetComId(ownId);
    const CString key = KeyText(visitor->visitorId);
    m_strInfoUrls[0] =
        WebAddress::FromClientIni("VisitorInfoUrl", {key, KeyText(visitor->secondId), ownId, std::rand()});
    m_strInfoUrls[1] = WebAddress::FromClientIni("TrackUrl", {companyId, key});
    m_strInfoUrls[2] =
        WebAddress::FromClientIni("NotesUrl", {companyId, key, ownId, CString(visitor->requestField0)});
}

// ---------------------------------------------------------------- painting

void CChatDlg::PaintPage() {
    // Drawn over a white fill: the header, separator lines at h - 75 and h - 101, the side panel
    // only with a peer and the side shown, a line at 100 while the robot is on, and the tool band
    // last.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    dc.FillSolidRect(&client, kWhite);
    PaintHeader(dc, w);
    dc.FillSolidRect(0, h - 75, w, 2, 0xE9D9CC);
    dc.FillSolidRect(0, h - 101, w, 1, 0xE9D9CD);
    if (m_pPeer && SidePanelShown()) PaintSidePanel(dc);
    if (RobotOn()) dc.FillSolidRect(0, 100, w, 1, 0xE9D9CD);
    dc.FillSolidRect(0, h - 1, w, 1, kWhite);
    PaintToolBand(dc, w, h);
}

// The band's ends are drawn as they are and its middle stretched between them.
void CChatDlg::PaintHeader(CDC& dc, int width) {
    // Bitmap columns 0 to 10 draw as the left end, columns 10 to 40 stretch to w - 10, and columns
    // 43 to 63 draw as the 20-pixel right end.
    if (!m_bmpHeader.GetSafeHandle()) return;
    dc.DrawBitmap(m_bmpHeader, CRect(0, 0, 10, kHeaderHeight), CRect(0, 0, 10, kHeaderHeight));
    dc.DrawBitmap(m_bmpHeader, CRect(10, 0, width - 10, kHeaderHeight), CRect(10, 0, 40, kHeaderHeight));
    dc.DrawBitmap(m_bmpHeader, CRect(width - 20, 0, width, kHeaderHeight), CRect(43, 0, 63, kHeaderHeight));
}

// A 6-pixel band left of the panel, a frame from the header down to h - 101, and a 25-pixel tab
// row inside it.
void CChatDlg::PaintSidePanel(CDC& dc) {
    const int w = m_rcLayout.Width();
    const int h = m_rcLayout.Height();
    const int left = w - m_nSidePanelWidth - 1;
    dc.FillSolidRect(left - 6, kHeaderHeight, 6, h - 101 - kHeaderHeight, 0xFDF9F4);
    const CRect frame(left - 1, kHeaderHeight, w, h - 101);
    dc.Draw3dRect(&frame, 0xE9D9CD, 0xE9D9CD);
    const CRect tabRow(left, kHeaderHeight, w - 1, kHeaderHeight + kChatTabHeight);
    dc.FillSolidRect(&tabRow, 0xEEEEEE);
    dc.Draw3dRect(&tabRow, kWhite, 0xDBDBDB);
}

// A vertical gradient, one line per pixel row.
void CChatDlg::PaintToolBand(CDC& dc, int width, int height) {
    // Row r gets each channel as a + (b - a) * r / 24 with truncating division, so the last row (r
    // = 23) never quite reaches the bottom colour. The low byte goes from 0xF3 to 0xF2: -1 * r /
    // 24 is 0 for every row, so it never changes. The next byte differs by 2 and drops one step
    // from row 12 on.
    const COLORREF top = 0xFAF7F3;
    const COLORREF bottom = 0xFAF5F2;
    const int rows = 24;
    for (int row = 0; row < rows; ++row) {
        const auto mix = [&](int shift) {
            const int a = (top >> shift) & 0xFF;
            const int b = (bottom >> shift) & 0xFF;
            return static_cast<COLORREF>((a + (b - a) * row / rows) & 0xFF) << shift;
        };
        dc.FillSolidRect(0, height - 99 + row, width, 1, mix(0) | mix(8) | mix(16));
    }
}
