/*
 * Builds and runs the shared part of each options page. RegisterTemplate appends the save and
 * cancel buttons to a page's control list before registering it. CreateIn makes the page a hidden
 * child of the options window at its fixed place. OnInitDialog, which runs inside Create, loads
 * the background picture and skins whichever of the two buttons the template holds. OnCommand
 * handles Enter, Escape, save and cancel before passing other ids to the page's OnPageCommand, and
 * OnPaint draws the picture, or plain white, with the labels over it.
 */
#include "options/OptionsPage.h"

#include "CEdit.h"
#include "CInfoMgr.h"
#include "CPaintDC.h"
#include "CUtility.h"
#include "common/ShowSkinMessageBox.h"
#include "common/SkinColours.h"
#include "main/OperatorInfoFile.h"
#include "options/CSetSystemDlg.h"

namespace {

// Save spans x 274 to 346 and cancel 348 to 420: a 2-pixel gap, with both ending inside the page's
// 431 width.
constexpr COLORREF kPageLabelColour = 0x4D4D4D;
constexpr int kPageButtonTop = 397;
constexpr int kPageButtonWidth = 72;
constexpr int kPageButtonHeight = 26;
constexpr int kSaveLeft = 274;
constexpr int kCancelLeft = 348;

}  // namespace

// The buttons get the same rectangles SkinButton later moves them to, so skinning never shifts
// them.
bool OptionsPage::RegisterTemplate(UINT templateId, std::vector<ControlTemplate> controls, bool saveAndCancel) {
    if (saveAndCancel) {
        controls.push_back(Control(IDC_SAVE, L"Button", BS_PUSHBUTTON,
                                   {kSaveLeft, kPageButtonTop, kSaveLeft + kPageButtonWidth, kPageButtonTop + kPageButtonHeight}));
        controls.push_back(Control(IDC_CANCEL, L"Button", BS_PUSHBUTTON,
                                   {kCancelLeft, kPageButtonTop, kCancelLeft + kPageButtonWidth, kPageButtonTop + kPageButtonHeight}));
    }
    return DialogTemplates::Register(DialogTemplate{templateId, WIDTH, HEIGHT, WS_CHILD, 0, L"", std::move(controls)});
}

ControlTemplate OptionsPage::Control(int id, const wchar_t* className, DWORD style, RECT place, const wchar_t* text) {
    // WS_VISIBLE and WS_TABSTOP are always added, so no control made here can start hidden or be
    // skipped by Tab.
    return ControlTemplate{id, className, place, WS_VISIBLE | WS_TABSTOP | style, text};
}

OptionsPage::OptionsPage(UINT templateId, const wchar_t* background, std::vector<Label> labels, UINT closeDelayMs)
    : CDialog(templateId, nullptr), background_(background), labels_(std::move(labels)), closeDelayMs_(closeDelayMs) {}

bool OptionsPage::CreateIn(CSetSystemDlg& options) {
    // OnCommand dereferences options_ with no check on cancel, so it must be set before the page
    // can receive commands.
    options_ = &options;
    if (!Create(m_nIDTemplate, &options)) return false;
    SetWindowPos(nullptr, LEFT, TOP, WIDTH, HEIGHT, SWP_NOZORDER);
    ShowWindow(SW_HIDE);
    return true;
}

BOOL OptionsPage::OnInitDialog() {
    CDialog::OnInitDialog();
    picture_.Load(CString(L"Skin\\Default\\") + background_);
    // This runs inside Create, before CreateIn moves the page into place, so only the size is set
    // here.
    SetWindowPos(nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    // A template registered without save and cancel has neither control, and the skinning is
    // skipped.
    if (GetDlgItem(IDC_SAVE)) SkinButton(m_btnSave, IDC_SAVE, L"确定", kSaveLeft);
    if (GetDlgItem(IDC_CANCEL)) SkinButton(m_btnCancel, IDC_CANCEL, L"取消", kCancelLeft);
    return TRUE;
}

void OptionsPage::SkinButton(CDefaultButton& button, int id, const wchar_t* text, int x) {
    button.SubclassDlgItem(id, this);
    button.SetSkin(L"butDefault");
    button.SetTextColor(kButtonTextColour);
    button.SetFont(&CInfoMgr::Instance()->BoldFont);
    button.SetWindowText(text);
    button.SetCursor(LoadCursor(nullptr, IDC_HAND));
    button.MoveWindow(x, kPageButtonTop, kPageButtonWidth, kPageButtonHeight);
}

BOOL OptionsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
        case IDOK:
        case IDCANCEL: return TRUE;
        case IDC_SAVE: Save(); return TRUE;
        // Each page closes the window after its own delay, given at construction.
        case IDC_CANCEL: options_->CloseSoon(closeDelayMs_); return TRUE;
        // The page sees an id first; CDialog gets only the ids it declines.
        default: return OnPageCommand(id) ? TRUE : CDialog::OnCommand(wParam, lParam);
    }
}

void OptionsPage::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // When the picture failed to load, the page is filled white instead.
    if (picture_.IsLoaded()) {
        const CSize size = picture_.GetSize();
        picture_.DrawNinePart(dc, CRect(0, 0, size.cx, size.cy), CRect(0, 0, size.cx, size.cy), SkinEdges{});
    } else {
        dc.FillSolidRect(&client, RGB(255, 255, 255));
    }
    dc.SelectObject(&CInfoMgr::Instance()->Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kPageLabelColour);
    // The labels are drawn last, in transparent mode, so they sit on top of the picture.
    for (const Label& label : labels_) dc.TextOut(label.x, label.y, label.text);
}

int OptionsPage::ShowMessage(const CString& text, UINT flags) {
    return ShowSkinMessageBox(GetSafeHwnd(), text, L"Vekora", flags, 0);
}

void OptionsPage::FocusAll(int id) {
    // This does nothing when the page has no control with that id.
    auto* field = static_cast<CEdit*>(GetDlgItem(id));
    if (!field) return;
    field->SetFocus();
    field->SetSel(0, field->GetWindowTextLength());
}

CString OptionsPage::FieldText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

CString OptionsPage::TrimmedText(int id) const { return FieldText(id).Trim(); }

// The length is counted by CUtility's GetStringLen rather than CString::GetLength, so every page
// checks its limits by the same count.
int OptionsPage::Length(const CString& text) { return CUtility::Instance()->GetStringLen(text.GetString()); }

void OptionsPage::Enable(int id, bool enabled) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled);
}

std::string OptionsPage::InfoFileName() {
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    // When the operator's own record is not available, the user id from CInfoMgr names the file
    // instead.
    return OperatorInfoFile(me ? me->userId : CInfoMgr::Instance()->GetUserId()).File();
}
