/*
 * CreateBrowser makes the browser from the static control, then ExposeTo creates an in-process
 * Comm object and registers it with the browser under the name "Comm".
 */
#include "common/PageBridge.h"

#include "CHtmlCtrl.h"
#include "ComRuntime.h"
#include "CUtility.h"
#include "vekcommon.h"

BOOL PageBridge::CreateBrowser(CHtmlCtrl& browser, UINT id, CWnd* parent) {
    if (!browser.CreateFromStatic(id, parent)) return FALSE;
    // ExposeTo's result is not checked: a bridge failure still yields TRUE.
    ExposeTo(browser);
    return TRUE;
}

bool PageBridge::ExposeTo(CHtmlCtrl& browser) {
    IDispatch* comm = nullptr;
    const HRESULT hr =
        CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&comm));
    if (FAILED(hr)) {
        CUtility::Instance()->WriteToLog("PageBridge: Comm could not be created; the browser's pages see no bridge");
        return false;
    }
    browser.ExposeDispatch("Comm", comm);
    // Drops the reference that CoCreateInstance gave this function.
    comm->Release();
    return true;
}
