// The exported entry points of the test server module.
#include "ComRegistration.h"
#include "ComServerExports.h"
#include "Counter.h"
#include "CounterFactory.h"

namespace {

// The module's only class factory, alive as long as the module is loaded.
CounterFactory factory;

}  // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Only the Counter's class id is served. Any other id, even IID_ICounter, gives
    // CLASS_E_CLASSNOTAVAILABLE.
    if (clsid != CLSID_Counter) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

HRESULT DllRegisterServer() {
    // The address of a function inside this module locates the file it was loaded from. So the
    // entry records the server's own path, however it was loaded.
    const auto module = ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    return RegisterClassEntry(CLSID_Counter, kCounterProgId, module, kCounterCurrentProgId);
}

HRESULT DllUnregisterServer() { return UnregisterClassEntry(CLSID_Counter); }

// The module may be unloaded only while no Counter object exists.
HRESULT DllCanUnloadNow() { return Counter::LiveObjects() == 0 ? S_OK : S_FALSE; }
