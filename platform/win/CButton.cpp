/*
 * Gives a CButton the Qt button matching the BS_ type in its style, and reproduces Windows click
 * behaviour on top of it. OnAttached wires the widget's clicked signal to OnClicked once.
 * OnClicked adjusts the check state by kind, unchecks the rest of an automatic radio group, and
 * sends BN_CLICKED to the parent. Check state and text are read and written on the Qt button, and
 * the BM_ messages are answered from the same calls.
 */
#include "CButton.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "HandleTable.h"
#include "WndWidget.h"

namespace {
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }
}  // namespace

// Any kind other than the radio and check kinds, BS_GROUPBOX included, gets a push button.
QWidget* CButton::CreateWidget(QWidget* parent, DWORD style) {
    const DWORD kind = style & BS_TYPEMASK;
    if (IsRadio(kind)) return new WndWidget<QRadioButton>(parent);
    if (IsCheck(kind)) return new WndWidget<QCheckBox>(parent);
    return new WndWidget<QPushButton>(parent);
}

void CButton::OnAttached() {
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    // The property marks a widget already wired, so attaching it again adds no second connection.
    if (!button || button->property("vek_button_wired").toBool()) return;
    button->setProperty("vek_button_wired", true);
    // Windows groups radio buttons by WS_GROUP; the group logic is ours.
    button->setAutoExclusive(false);
    if (IsRadio(ButtonKind()) || IsCheck(ButtonKind())) button->setCheckable(true);
    const HWND self = m_hWnd;
    // The lambda captures the handle, not this object, and looks the window up on every click.
    QObject::connect(button, &QAbstractButton::clicked, button, [self] {
        if (auto* window = HandleTable::FindAs<CButton>(self)) window->OnClicked();
    });
}

void CButton::OnClicked() {
    const DWORD kind = ButtonKind();
    // Plain (not automatic) check and radio buttons change only when told to.
    if (kind == BS_CHECKBOX || kind == BS_RADIOBUTTON) SetCheck(GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    if (kind == BS_RADIOBUTTON) SetCheck(BST_CHECKED), SetCheck(BST_UNCHECKED);
    if (kind == BS_AUTORADIOBUTTON) {
        // Re-checks the button, since Qt's toggle would otherwise uncheck an automatic radio
        // button clicked while checked.
        SetCheck(BST_CHECKED);
        UncheckGroupSiblings();
    }
    NotifyParent(BN_CLICKED);
}

// With children A (WS_GROUP), B, this, D (WS_GROUP) and E, the group is A, B and this, and only
// its BS_AUTORADIOBUTTON members are collected. The walk stops at D.
void CButton::UncheckGroupSiblings() {
    CWnd* parent = GetParent();
    if (!parent) return;
    // The group runs from the sibling with WS_GROUP before this one to the
    // next sibling with WS_GROUP.
    std::vector<CButton*> group;
    bool mine = false;
    for (CWnd* sibling : parent->GetChildren()) {
        if ((sibling->GetStyle() & WS_GROUP) && sibling != this) {
            if (mine) break;
            group.clear();
        }
        if (sibling == this) mine = true;
        if (auto* button = dynamic_cast<CButton*>(sibling); button && button->ButtonKind() == BS_AUTORADIOBUTTON)
            group.push_back(button);
    }
    for (CButton* button : group)
        if (button != this) button->SetCheck(BST_UNCHECKED);
}

// A missing widget reads as unchecked.
int CButton::GetCheck() const {
    const auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Makes the button checkable first, so even a push button can hold a check. Any value other than
// BST_CHECKED unchecks.
void CButton::SetCheck(int check) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget())) {
        button->setCheckable(true);
        button->setChecked(check == BST_CHECKED);
    }
}

void CButton::Click() {
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget())) button->click();
}

// A null text sets an empty label.
void CButton::SetWindowText(LPCTSTR text) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget()))
        button->setText(QString::fromWCharArray(text ? text : L""));
}

void CButton::GetWindowText(CString& text) const {
    const auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    text = button ? CString(button->text().toStdWString()) : CString();
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case BM_GETCHECK: return GetCheck();
        case BM_SETCHECK: SetCheck(static_cast<int>(wParam)); return 0;
        case BM_CLICK: Click(); return 0;
        default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
