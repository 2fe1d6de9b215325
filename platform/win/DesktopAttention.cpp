/*
 * Passes an attention request to QApplication::alert, unless a test has installed a function,
 * which then gets the window instead.
 */
#include "DesktopAttention.h"

#include <QApplication>
#include <QWidget>

namespace {

std::function<void(QWidget*)>& TestRequest() {
    static std::function<void(QWidget*)> request;
    return request;
}

}  // namespace

void DesktopAttention::Request(QWidget* window) {
    // A null window stops here, before the test function could see it.
    if (!window) return;
    if (TestRequest()) return TestRequest()(window);
    QApplication::alert(window);
}

void DesktopAttention::SetRequestForTesting(std::function<void(QWidget*)> request) {
    TestRequest() = std::move(request);
}
