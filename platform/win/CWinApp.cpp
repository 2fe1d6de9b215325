/*
 * Keeps the single application object in a function-local static and serves icons from a cache.
 * The constructor sets the static, and the destructor clears it only if it still points at this
 * object.
 */
#include "CWinApp.h"

#include <QIcon>
#include <map>

namespace {

CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

}  // namespace

CWinApp::CWinApp() { TheApp() = this; }

CWinApp::~CWinApp() {
    if (TheApp() == this) TheApp() = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

HICON CWinApp::LoadIcon(UINT id) const {
    // Found icons stay cached for the whole run, and the returned HICON points at the map entry.
    // An id with no icon is not cached.
    static std::map<UINT, QIcon> icons;
    auto found = icons.find(id);
    if (found == icons.end()) {
        QIcon icon(QStringLiteral(":/ICON/%1").arg(id));
        if (icon.isNull() || icon.availableSizes().isEmpty()) return nullptr;
        found = icons.emplace(id, icon).first;
    }
    return reinterpret_cast<HICON>(&found->second);
}

void CWinApp::SetCommandLine(std::string arguments) {
    commandLine_ = std::move(arguments);
    // m_lpCmdLine points into commandLine_, so it stays valid until the next call.
    m_lpCmdLine = commandLine_.c_str();
}

CWinApp* AfxGetApp() { return TheApp(); }
