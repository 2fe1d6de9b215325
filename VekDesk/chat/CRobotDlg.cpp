/*
 * Runs the robot answer panel. MatchQuestion looks up answers for a line of text in RobotKnowledge
 * and, when it finds any, fills the list and starts the page's countdown; Reset stops the
 * countdown and HaltCountdown pauses it, both through the page. The operator's clicks, double
 * clicks and the registered right-click menu either send an answer or put it into the page's input
 * box. Layout measures the hint in its font and moves the rule and the list below it, and OnPaint
 * draws the rule at the m_ruleTop that Layout set.
 */
#include "chat/CRobotDlg.h"

#include <algorithm>

#include "chat/CChatDlg.h"
#include "chat/RobotKnowledge.h"
#include "CInfoMgr.h"
#include "CClientDC.h"
#include "CMenu.h"
#include "common/CTextInfo.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "DialogTemplate.h"
#include "MenuTemplate.h"

namespace {

// A line shorter than this, as CUtility::GetStringLen measures it, is not matched.
constexpr int kMinLineBytes = 3;
constexpr int kAnswerColumnWidth = 520;
constexpr int kHintTop = 6;
constexpr int kHintHeight = 30;
constexpr int kRuleTop = 31;
constexpr int kListTop = 32;
// A client narrower than this takes the narrow hint text, which breaks its lines at a different
// place.
constexpr int kNarrowHint = 251;
constexpr COLORREF kHintColour = 0x7B7B7B;
constexpr COLORREF kRobotFrameColour = 0xE1A97B;
constexpr COLORREF kRuleColour = 0x666666;
const wchar_t* const kNarrowHintText = L"提示：机器人默认回复第一条答案,\r\n双击直接回复,右键点击选择回复方式";
const wchar_t* const kWideHintText = L"提示：机器人默认回复第一条答案,双击直接回复,右键点\r\n击选择回复方式";

const bool registeredCRobotDlg = DialogTemplates::Register(DialogTemplate{
    CRobotDlg::IDD, CRobotDlg::WIDTH, CRobotDlg::HEIGHT, WS_CHILD, 0, L"",
    {
        {CRobotDlg::IDC_ANSWERS, L"SysListView32", {1, 32, 219, 138},
         WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, L""},
        {CRobotDlg::IDC_HINT, L"Static", {26, 6, 215, 36}, WS_VISIBLE | SS_NOPREFIX, L""},
        {CRobotDlg::IDC_HINT_ICON, L"Static", {5, 2, 25, 22}, WS_VISIBLE | SS_BITMAP, L""},
    }});

// One popup with the two reply commands; at show time their texts are replaced from CTextInfo.
const bool answerMenu = MenuTemplates::Register(MenuTemplate{
    CRobotDlg::IDR_ANSWER_MENU,
    {{0, L"", MF_POPUP,
      {{CRobotDlg::ID_SEND, L"直接发送", MF_STRING, {}}, {CRobotDlg::ID_TO_SEND_EDIT, L"到输入框", MF_STRING, {}}}}}});

}  // namespace

CRobotDlg::CRobotDlg(CChatDlg* page) : ChatPanelDlg(IDD, page), m_pPage(page) {}

void CRobotDlg::DoDataExchange(CDataExchange* dx) {
    ChatPanelDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ANSWERS, m_listAnswers);
    DDX_Control(dx, IDC_HINT, m_stcHint);
    DDX_Control(dx, IDC_HINT_ICON, m_stcHintIcon);
}

BOOL CRobotDlg::OnInitDialog() {
    ChatPanelDlg::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    m_listAnswers.InsertColumn(0, L"", LVCFMT_LEFT, kAnswerColumnWidth);
    m_listAnswers.SetExtendedStyle(m_listAnswers.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_listAnswers.EnableCellTips();
    // If the icon file does not load, the icon stays blank and the panel works without it.
    if (m_bmpHintIcon.LoadFromFile(L"Skin\\Default\\ico_!.bmp")) m_stcHintIcon.SetBitmap(m_bmpHintIcon);
    m_stcHintIcon.MoveWindow(5, 2, 20, 20);
    m_stcHint.MoveWindow(26, 6, 189, 30);
    m_stcHint.SetTextColor(kHintColour);
    return TRUE;
}

// ---------------------------------------------------------------- the matcher

void CRobotDlg::MatchQuestion(const CString& text) {
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    // Unless the operator's own state is 1, nothing changes: the old answers stay and the
    // countdown is left alone.
    if (!me || me->state != 1) return;
    // The list is emptied before the checks below, so a short or unmatched line leaves it empty
    // and stops the countdown.
    m_listAnswers.DeleteAllItems();
    const std::wstring key = RobotKnowledge::KeyOf(text.str());
    // Both limits must be met: the raw line's length and the length of the key derived from it.
    if (CUtility::Instance()->GetStringLen(text.str()) < kMinLineBytes || key.size() < RobotKnowledge::MIN_KEY_LENGTH)
        return Reset();
    for (const std::wstring& answer : RobotKnowledge::AnswersFor(key))
        m_listAnswers.InsertItem(m_listAnswers.GetItemCount(), answer.c_str());
    if (m_listAnswers.GetItemCount() == 0) return Reset();
    m_pPage->SetRobotCountdown(true);
    m_pPage->StartRobotCountdown();
}

void CRobotDlg::Reset() { m_pPage->StopRobotCountdown(); }

// The countdown stops ticking, but the page keeps the panel in its layout.
void CRobotDlg::HaltCountdown() { m_pPage->HaltRobotCountdown(); }

// ---------------------------------------------------------------- the operator's choice

BOOL CRobotDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.hwndFrom != m_listAnswers.GetSafeHwnd()) return ChatPanelDlg::OnNotify(wParam, lParam, result);
    // iItem is -1 for a click on empty space, and the row checks below skip that case.
    const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    switch (header.code) {
    // A single click only pauses the countdown and leaves the operator time to choose.
    case NM_CLICK: HaltCountdown(); break;
    case NM_DBLCLK:
        if (row >= 0) ReplyWithAnswer(row);
        break;
    case NM_RCLICK:
        HaltCountdown();
        if (row >= 0) ShowAnswerMenu();
        break;
    default: return ChatPanelDlg::OnNotify(wParam, lParam, result);
    }
    *result = 0;
    return TRUE;
}

void CRobotDlg::ReplyWithAnswer(int row) {
    // The answer goes through the input box and the page's normal send path, just as typed text
    // would.
    m_pPage->InsertInputText(m_listAnswers.GetItemText(row, 0));
    m_pPage->OnSendMessage();
}

void CRobotDlg::ShowAnswerMenu() {
    CMenu menu;
    if (!menu.LoadMenu(IDR_ANSWER_MENU)) return;
    CMenu* answers = menu.GetSubMenu(0);
    const CTextInfo& texts = *CTextInfo::Instance();
    answers->ModifyMenu(ID_SEND, MF_BYCOMMAND | MF_STRING, ID_SEND, texts.Get(CTextInfo::Send));
    answers->ModifyMenu(ID_TO_SEND_EDIT, MF_BYCOMMAND | MF_STRING, ID_TO_SEND_EDIT, texts.Get(CTextInfo::ToSendEdit));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The choice comes back as WM_COMMAND to this panel; OnCommand uses the list's current
    // selection, not the row that was clicked.
    answers->TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

BOOL CRobotDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case ID_SEND:
        if (InsertSelectedAnswer()) m_pPage->OnSendMessage();
        return TRUE;
    case ID_TO_SEND_EDIT:
        // Putting the answer in the input box without sending calls SetRobotCountdown(false) on
        // the page.
        if (InsertSelectedAnswer()) m_pPage->SetRobotCountdown(false);
        return TRUE;
    default: return ChatPanelDlg::OnCommand(wParam, lParam);
    }
}

bool CRobotDlg::InsertSelectedAnswer() {
    // Searching from -1 finds the first selected row; with none selected the command does nothing.
    const int row = m_listAnswers.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return false;
    m_pPage->InsertInputText(m_listAnswers.GetItemText(row, 0));
    return true;
}

// ---------------------------------------------------------------- look

LRESULT CRobotDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // A size change while the panel is hidden is not laid out; Layout waits for a WM_SIZE that
        // comes while it is visible.
        if (IsWindowVisible()) Layout();
        return 0;
    // Erasing is skipped because OnPaint fills the whole client white.
    case WM_ERASEBKGND: return 1;
    default: return ChatPanelDlg::WindowProc(message, wParam, lParam);
    }
}

// The hint's two lines take 30 pixels in the small font the panel was drawn for; a larger UI
// font needs more, so the rule and the list move down under the hint instead of cutting it.
void CRobotDlg::Layout() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    // At w = 240, below 251, the narrow text is used and is measured in w - 28 = 212 pixels.
    const CString hint = w < kNarrowHint ? kNarrowHintText : kWideHintText;
    const int textHeight = HintHeight(hint, w - 28);
    // If the hint measures 40 pixels, the rule moves to max(31, 6 + 40 + 1) = 47 and the list to
    // 48; a hint of up to 24 pixels keeps the rule at 31.
    m_ruleTop = std::max(kRuleTop, kHintTop + textHeight + 1);
    const int listTop = m_ruleTop + (kListTop - kRuleTop);
    m_stcHint.MoveWindow(26, kHintTop, w - 28, std::max(kHintHeight, textHeight));
    m_stcHint.SetWindowText(hint);
    // The list height is clamped at 0 when the hint pushes the list below the client.
    m_listAnswers.MoveWindow(1, listTop, w - 2, std::max(client.Height() - listTop, 0));
}

int CRobotDlg::HintHeight(const CString& text, int width) {
    CClientDC dc(&m_stcHint);
    // The static's own font is selected so that the measured height matches what the static draws.
    dc.SelectObject(m_stcHint.GetFont());
    CRect bounds(0, 0, width, 0);
    // DT_CALCRECT only measures: bounds keeps its width and gets the wrapped height.
    dc.DrawText(text, &bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return bounds.Height();
}

void CRobotDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.Draw3dRect(&client, kRobotFrameColour, kRobotFrameColour);
    // A rule 1 pixel high from x = 6, 14 pixels narrower than the client, at the top that Layout
    // worked out.
    dc.FillSolidRect(6, m_ruleTop, client.Width() - 14, 1, kRuleColour);
}
