/*
 * Builds a dialog from the DialogTemplate found by its id: the window, then one control per
 * template entry, then placement, then WM_INITDIALOG. A nested QEventLoop gives modality, and
 * EndDialog quits it, with result_ and ended_ carrying the outcome. Enter and Escape become
 * WM_COMMAND messages in IsDialogMessage, and OnCommand passes IDOK and IDCANCEL to OnOK and
 * OnCancel.
 */
#include "CDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include "ControlFactory.h"
#include "HandleTable.h"
#include "WinApi.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // Quits a running modal loop so it does not wait on a dialog being destroyed.
    if (loop_) loop_->quit();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    // A null parent keeps the one given earlier. An unknown template id returns FALSE.
    if (parent) m_pParentWnd = parent;
    const DialogTemplate* dialogTemplate = DialogTemplates::Find(templateId);
    return dialogTemplate ? CreateFromTemplate(*dialogTemplate, m_pParentWnd) : FALSE;
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* parent) {
    // Clears any earlier EndDialog so it does not end this run.
    ended_ = false;
    // The window starts hidden while controls are built and OnInitDialog runs. The template's
    // WS_VISIBLE is applied afterwards.
    const DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    if (!CreateEx(dialogTemplate.exStyle, L"#32770", dialogTemplate.caption.c_str(), style,
                  CRect(0, 0, dialogTemplate.width, dialogTemplate.height), parent, 0))
        return FALSE;
    // Before OnInitDialog: a dialog that shows itself there would otherwise show modeless, since
    // modality set on a shown window takes effect only when it is shown again.
    if (modalRunning_) GetWidget()->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    const HWND self = m_hWnd;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        // The factory picks the window class by name, and the dialog owns the control objects.
        std::unique_ptr<CWnd> window = ControlFactory::Make(control.className);
        // Controls of a template are visible unless the dialog hides them, as
        // a resource script makes them.
        window->Create(control.className.c_str(), control.text.c_str(), control.style | WS_CHILD | WS_VISIBLE, control.rect, this,
                       static_cast<UINT>(control.id));
        templateControls_.push_back(std::move(window));
    }
    // Placement comes before WM_INITDIALOG, so OnInitDialog sees and can change the final
    // position.
    PlaceInitially(dialogTemplate, parent);
    Dispatch(WM_INITDIALOG, 0, 0);
    // OnInitDialog may destroy the dialog, and the handle check catches that.
    if (!HandleTable::IsLive(self)) return FALSE;
    if ((dialogTemplate.style & WS_VISIBLE) && !ended_) ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::PlaceInitially(const DialogTemplate& dialogTemplate, CWnd* parent) {
    if (dialogTemplate.style & WS_CHILD) return;
    CRect area;
    CWnd* owner = parent ? parent->GetTopLevelParent() : nullptr;
    if (owner && owner->IsWindowVisible() && !(dialogTemplate.style & DS_CENTER))
        owner->GetWindowRect(&area);
    else
        GetWorkArea(&area);
    // A 300-wide dialog over an owner from 100 to 900 is placed at left 100 + (800 - 300) / 2 =
    // 350.
    MoveWindow(area.left + (area.Width() - dialogTemplate.width) / 2, area.top + (area.Height() - dialogTemplate.height) / 2,
               dialogTemplate.width, dialogTemplate.height, FALSE);
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* dialogTemplate = DialogTemplates::Find(m_nIDTemplate);
    if (!dialogTemplate) return -1;
    // Set before creation so CreateFromTemplate makes the window modal before OnInitDialog can
    // show it.
    modalRunning_ = true;
    QEventLoop loop;
    loop_ = &loop;
    if (!CreateFromTemplate(*dialogTemplate, m_pParentWnd)) {
        loop_ = nullptr;
        modalRunning_ = false;
        // A dialog ended inside OnInitDialog reports its result even though creation failed.
        return ended_ ? result_ : -1;
    }
    // A dialog ended during OnInitDialog is never shown, and no loop runs.
    if (!ended_) {
        ShowWindow(SW_SHOW);
        loop.exec(QEventLoop::DialogExec);
    }
    loop_ = nullptr;
    modalRunning_ = false;
    const int result = result_;
    // Unlike RunModalLoop, DoModal destroys the window before returning.
    DestroyWindow();
    return result;
}

// Runs the loop for a dialog already created, returning at once if it has already ended, and
// leaves the window alive.
INT_PTR CDialog::RunModalLoop() {
    if (!m_hWnd) return -1;
    if (!ended_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    return result_;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // UpdateData here always succeeds, so OK always ends the dialog unless OnOK is overridden.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    if (loop_) loop_->quit();
    // The dialog is hidden, not destroyed, and quitting the loop makes exec return.
    ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // Only clicks are handled. Other notifications return FALSE so the base handling can see them.
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK: OnOK(); return TRUE;
        case IDCANCEL: OnCancel(); return TRUE;
        default: return FALSE;
    }
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        const BOOL r = OnInitDialog();
        // OnInitDialog's result becomes the message's result.
        if (result) *result = r;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A dialog closes as its cancel command does.
    if (message == WM_CLOSE) {
        // Closing goes through the IDCANCEL command, so an overridden OnCommand or OnCancel runs
        // as for the cancel button.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return IsDialogMessage(msg); }

BOOL CDialog::IsDialogMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN) return FALSE;
    QWidget* focus = QApplication::focusWidget();
    if (msg->wParam == VK_RETURN) {
        // Multi-line edits take Enter themselves; a focused button is pressed.
        if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return FALSE;
        if (auto* button = qobject_cast<QPushButton*>(focus); button && GetWidget()->isAncestorOf(button)) {
            button->click();
            return TRUE;
        }
        // Enter is always consumed. A disabled default button gets no command, and a missing one
        // still gets its command, with a zero lParam.
        CWnd* defaultButton = GetDlgItem(static_cast<int>(defaultId_));
        const LPARAM from = defaultButton ? reinterpret_cast<LPARAM>(defaultButton->m_hWnd) : 0;
        if (!defaultButton || defaultButton->IsWindowEnabled())
            SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(defaultId_), BN_CLICKED), from);
        return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        const LPARAM from = cancel ? reinterpret_cast<LPARAM>(cancel->m_hWnd) : 0;
        // Escape sends IDCANCEL even when there is no cancel button, with a zero lParam.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), from);
        return TRUE;
    }
    return FALSE;
}
