// The exported entry points of vekcommon.
#include "CCommFactory.h"
#include "ComRegistration.h"
#include "ComServerExports.h"
#include "vekcommon.h"

namespace {

constexpr char kProgId[] = "vekcommon.Comm.1";
constexpr char kVersionIndependentProgId[] = "vekcommon.Comm";

// One factory serves for the whole life of the module, and its address is handed out without
// counting.
CCommFactory factory;

}  // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Only CLSID_Comm is served.
    if (clsid != CLSID_Comm) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

HRESULT DllRegisterServer() {
    // Finds the module's own file from the address of a function inside it. An empty path makes
    // registration fail.
    const auto module = ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (module.empty()) return E_FAIL;
    return RegisterClassEntry(CLSID_Comm, kProgId, module, kVersionIndependentProgId);
}

HRESULT DllUnregisterServer() { return UnregisterClassEntry(CLSID_Comm); }

HRESULT DllCanUnloadNow() { return factory.CanUnloadNow() ? S_OK : S_FALSE; }
