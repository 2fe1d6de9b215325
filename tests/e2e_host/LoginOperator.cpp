#include "LoginOperator.h"

#include <QApplication>

#include "CLoginDlg.h"
#include "MessageLoop.h"
#include "WindowProbe.h"

LoginOperator::LoginOperator(std::vector<CString> passwords) : passwords_(std::move(passwords)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { ActOnLoginWindow(); });
    poll_.start(20);
}

void LoginOperator::ActOnLoginWindow() {
    auto* login = dynamic_cast<CLoginDlg*>(MessageLoop::OwnerOf(QApplication::activeModalWidget()));
    if (!login || !login->IsWindowVisible() || shown_.size() == passwords_.size()) return;
    shown_.push_back({TextOf(login, CLoginDlg::IDC_NAME_COMBO), TextOf(login, CLoginDlg::IDC_PASSWORD)});
    login->GetDlgItem(CLoginDlg::IDC_PASSWORD)->SetWindowText(passwords_[shown_.size() - 1]);
    CWnd* button = login->GetDlgItem(CLoginDlg::IDC_LOGIN);
    CRect rect;
    button->GetClientRect(&rect);
    WindowProbe::LeftClick(button, rect.Width() / 2, rect.Height() / 2);
}

CString LoginOperator::TextOf(CWnd* window, int id) {
    CString text;
    window->GetDlgItem(id)->GetWindowText(text);
    return text;
}
