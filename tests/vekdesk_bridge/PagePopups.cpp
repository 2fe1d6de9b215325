#include "PagePopups.h"

#include <QApplication>
#include <QWebEngineView>
#include <QWidget>

#include "common/CHtmlDlg.h"
#include "MessageLoop.h"

std::vector<CHtmlDlg*> PagePopups::Shown(const wchar_t* caption) {
    std::vector<CHtmlDlg*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popup = dynamic_cast<CHtmlDlg*>(MessageLoop::WindowOf(widget));
        if (popup && widget->isVisible() && widget->windowTitle() == QString::fromWCharArray(caption))
            found.push_back(popup);
    }
    return found;
}

QUrl PagePopups::AddressOf(CHtmlDlg* popup) { return popup->m_browser.View()->url(); }

void PagePopups::CloseAll(std::initializer_list<const wchar_t*> captions) {
    for (const wchar_t* caption : captions)
        for (CHtmlDlg* popup : Shown(caption)) popup->DestroyWindow();
}
