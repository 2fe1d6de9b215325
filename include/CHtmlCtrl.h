#pragma once
// The browser control: a web view, usually made in place of a static control
// of a dialog. It tells its parent when the top-level page finished loading
// or failed to load (WM_NOTIFY with an NMHTMLCTRL; frames inside a page say
// nothing), and it can show one object to the scripts of the server's own
// pages through Qt WebChannel.
#include <QString>

#include "CWnd.h"

class QObject;
class QWebEngineLoadingInfo;
struct IDispatch;
class QWebEngineView;

// WM_NOTIFY codes of the browser control, numbered after the browser events
// they stand for.
constexpr UINT HTMLN_DOCUMENTCOMPLETE = 259;
constexpr UINT HTMLN_NAVIGATEERROR = 271;

struct NMHTMLCTRL {
    NMHDR hdr;
    // The page's address; valid while the notification is handled.
    LPCWSTR url = nullptr;
    // HTMLN_NAVIGATEERROR: the HTTP status or the network error code.
    int statusCode = 0;
};

class CHtmlCtrl : public CWnd {
public:
    // The window class that names the control in a dialog template.
    static constexpr const wchar_t* kClassName = L"VekHtmlCtrl";

    // Takes the place of the parent's static control `id`: same id, same
    // rectangle, visible; the static goes.
    BOOL CreateFromStatic(UINT id, CWnd* parent);
    void Navigate2(const CString& url);
    void Refresh();
    CString GetLocationURL() const;
    // Shows `object` as `name` to the scripts of pages whose origin (scheme,
    // host and port) is that of a server page of the client ini's [Web]
    // section; pages from anywhere else do not see it. The object stays the
    // caller's and must outlive the control.
    void ExposeObject(const QString& name, QObject* object);
    // Shows the automation object `object` as `name` to the same pages:
    // scripts call its methods by name through call(name, [arguments]). The
    // control keeps a reference to it while its view lives.
    void ExposeDispatch(const QString& name, IDispatch* object);

    QWebEngineView* View() const;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    bool ErasesBackground() const override { return false; }

private:
    static void ConnectLoading(QWebEngineView* view);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void NotifyParentOfPage(UINT code, const CString& url, int statusCode);
};
