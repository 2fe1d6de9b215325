// The exported entry points of VekParcel. A panel loads the module by path
// and asks DllGetClassObject; nothing registers it.
#include "CParcel.h"
#include "ComServerExports.h"
#include "ObjectFactory.h"
#include "VekParcel.h"

namespace {

ObjectFactory<CParcel> factory(CLSID_VekParcel);

}  // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) { return factory.GetClassObject(clsid, iid, object); }

HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() { return S_OK; }

HRESULT DllCanUnloadNow() { return factory.CanUnloadNow(); }
