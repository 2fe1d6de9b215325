// The exported entry points of VekParcel. A panel loads the module by path
// and asks DllGetClassObject; nothing registers it.
#include "CParcelFactory.h"
#include "ComServerExports.h"
#include "VekParcel.h"

namespace {

CParcelFactory factory;

}  // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_VekParcel) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() { return S_OK; }

HRESULT DllCanUnloadNow() { return factory.CanUnloadNow() ? S_OK : S_FALSE; }
