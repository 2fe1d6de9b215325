#pragma once
// Plays the operator at each login window the host opens: types the next
// password and presses the login button, after noting what the window showed.
#include <QTimer>

#include <vector>

#include "CString.h"

class CWnd;

class LoginOperator {
public:
    explicit LoginOperator(std::vector<CString> passwords);

    struct Shown {
        CString user;
        CString password;
    };
    const std::vector<Shown>& ShownWindows() const { return shown_; }

private:
    void ActOnLoginWindow();
    static CString TextOf(CWnd* window, int id);

    std::vector<CString> passwords_;
    std::vector<Shown> shown_;
    QTimer poll_;
};
