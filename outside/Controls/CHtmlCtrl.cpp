#include "CHtmlCtrl.h"

#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include "BrowserEngine.h"
#include "ControlFactory.h"
#include "DispatchChannelObject.h"
#include "GatedWebPage.h"
#include "MessageLoop.h"
#include "ServerPageOrigins.h"
#include "WndWidget.h"

namespace {

const bool htmlCtrlRegistered = ControlFactory::Register<CHtmlCtrl>(CHtmlCtrl::kClassName);

GatedWebPage* PageOf(const CHtmlCtrl& control) {
    QWebEngineView* view = control.View();
    return view ? static_cast<GatedWebPage*>(view->page()) : nullptr;
}

}  // namespace

QWidget* CHtmlCtrl::CreateWidget(QWidget* parent, DWORD) {
    BrowserEngine::ShareProcessesPerSite();
    BrowserEngine::StartHelpersInTheirOwnSession();
    auto* view = new WndWidget<QWebEngineView>(parent);
    view->setPage(new GatedWebPage(view));
    ConnectLoading(view);
    return view;
}

// The window that owns the view may change (a template's control taken over
// by a member), so each event finds its owner afresh.
void CHtmlCtrl::ConnectLoading(QWebEngineView* view) {
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view,
                     [view](const QWebEngineLoadingInfo& info) {
                         if (auto* control = dynamic_cast<CHtmlCtrl*>(MessageLoop::OwnerOf(view)))
                             control->OnLoadingChanged(info);
                     });
}

BOOL CHtmlCtrl::CreateFromStatic(UINT id, CWnd* parent) {
    CWnd* placeholder = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (!placeholder) return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    placeholder->DestroyWindow();
    return Create(kClassName, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

QWebEngineView* CHtmlCtrl::View() const { return qobject_cast<QWebEngineView*>(GetWidget()); }

void CHtmlCtrl::Navigate2(const CString& url) {
    QWebEngineView* view = View();
    if (!view) return;
    // Like the browser control, it takes a file's path as well as an address.
    const QString address = QString::fromWCharArray(url.GetString());
    view->load(address.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(address) : QUrl(address));
}

void CHtmlCtrl::Refresh() {
    if (QWebEngineView* view = View()) view->reload();
}

CString CHtmlCtrl::GetLocationURL() const {
    QWebEngineView* view = View();
    return view ? CString(view->url().toString().toStdWString()) : CString();
}

void CHtmlCtrl::ExposeObject(const QString& name, QObject* object) {
    if (GatedWebPage* page = PageOf(*this)) page->Expose(name, object, ServerPageOrigins::FromClientIni());
}

void CHtmlCtrl::ExposeDispatch(const QString& name, IDispatch* object) {
    if (QWebEngineView* view = View()) ExposeObject(name, new DispatchChannelObject(object, view));
}

void CHtmlCtrl::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    const CString url(info.url().toString().toStdWString());
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        NotifyParentOfPage(HTMLN_DOCUMENTCOMPLETE, url, 0);
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
        NotifyParentOfPage(HTMLN_NAVIGATEERROR, url, info.errorCode());
}

void CHtmlCtrl::NotifyParentOfPage(UINT code, const CString& url, int statusCode) {
    CWnd* parent = GetParent();
    if (!parent) return;
    NMHTMLCTRL notification;
    notification.hdr.hwndFrom = m_hWnd;
    notification.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notification.hdr.code = code;
    notification.url = url.GetString();
    notification.statusCode = statusCode;
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notification));
}
