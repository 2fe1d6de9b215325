/*
 * Shows Windows-style message boxes with QMessageBox, or hands back answers that tests queued
 * beforehand. Show records the text and caption and counts the box before it looks at the queue,
 * so a queued answer still shows up in LastText, LastCaption and ShownCount. For a real box the
 * type's icon bits pick the icon and its button bits pick the buttons, each button paired with the
 * result it returns.
 */
#include "SystemMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "CWnd.h"
#include "HandleTable.h"

namespace {
CString lastText, lastCaption;
int shown = 0;

QMessageBox::Icon IconOf(UINT type) {
    // Only the icon bits of the type take part; any value not listed shows no icon.
    switch (type & 0xF0) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}
}  // namespace

std::deque<int>& SystemMessageBox::Answers() {
    static std::deque<int> answers;
    return answers;
}

void SystemMessageBox::AnswerNext(int result) { Answers().push_back(result); }
CString SystemMessageBox::LastText() { return lastText; }
CString SystemMessageBox::LastCaption() { return lastCaption; }
int SystemMessageBox::ShownCount() { return shown; }

int SystemMessageBox::Show(CWnd* owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    lastText = text ? text : L"";
    lastCaption = caption ? caption : L"";
    ++shown;
    // Answers come out in the order they were queued, one for each box.
    if (!Answers().empty()) {
        const int answer = Answers().front();
        Answers().pop_front();
        return answer;
    }
    QMessageBox box(IconOf(type), QString::fromStdWString(lastCaption.str()), QString::fromStdWString(lastText.str()),
                    QMessageBox::NoButton, owner ? owner->GetWidget() : nullptr);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    auto add = [&](const QString& label, QMessageBox::ButtonRole role, int result) {
        buttons.emplace_back(box.addButton(label, role), result);
    };
    switch (type & 0x0F) {
        case MB_YESNO:
            add(QStringLiteral("是(&Y)"), QMessageBox::YesRole, IDYES);
            add(QStringLiteral("否(&N)"), QMessageBox::NoRole, IDNO);
            break;
        case MB_YESNOCANCEL:
            add(QStringLiteral("是(&Y)"), QMessageBox::YesRole, IDYES);
            add(QStringLiteral("否(&N)"), QMessageBox::NoRole, IDNO);
            add(QStringLiteral("取消"), QMessageBox::RejectRole, IDCANCEL);
            break;
        case MB_OKCANCEL:
            add(QStringLiteral("确定"), QMessageBox::AcceptRole, IDOK);
            add(QStringLiteral("取消"), QMessageBox::RejectRole, IDCANCEL);
            break;
        default: add(QStringLiteral("确定"), QMessageBox::AcceptRole, IDOK); break;
    }
    if (type & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // A box closed without a button gives IDOK for MB_OK and IDCANCEL for every other type,
    // MB_YESNO included.
    for (const auto& [button, result] : buttons)
        if (box.clickedButton() == button) return result;
    return (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

// AfxMessageBox has no owner and an empty caption.
int AfxMessageBox(LPCTSTR text, UINT type) { return SystemMessageBox::Show(nullptr, text, L"", type); }

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    return SystemMessageBox::Show(HandleTable::Find(owner), text, caption, type);
}
