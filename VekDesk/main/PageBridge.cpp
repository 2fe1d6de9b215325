#include "main/PageBridge.h"

#include "CHtmlCtrl.h"
#include "ComRuntime.h"
#include "CUtility.h"
#include "vekcommon.h"

bool PageBridge::ExposeTo(CHtmlCtrl& browser) {
    IDispatch* comm = nullptr;
    const HRESULT hr =
        CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&comm));
    if (FAILED(hr)) {
        CUtility::Instance()->WriteToLog("PageBridge: Comm could not be created; the pane's pages see no bridge");
        return false;
    }
    browser.ExposeDispatch("Comm", comm);
    comm->Release();
    return true;
}
