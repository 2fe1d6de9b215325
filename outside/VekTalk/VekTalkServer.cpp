// The exported entry points of VekTalk. A chat page and a remote panel load the
// module by path and ask DllGetClassObject; nothing registers it.
#include "CTalk.h"
#include "ComServerExports.h"
#include "ObjectFactory.h"
#include "VekTalk.h"

namespace {

ObjectFactory<CTalk> factory(CLSID_VekTalk);

}  // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) { return factory.GetClassObject(clsid, iid, object); }

HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() { return S_OK; }

HRESULT DllCanUnloadNow() { return factory.CanUnloadNow(); }
