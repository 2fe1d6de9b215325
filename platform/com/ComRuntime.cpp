/*
 * Implements the in-process runtime calls. A module path is either given by the caller or read
 * from the registration file, which is reloaded on every call. The module is loaded through
 * ComModule and asked for a class object, registration or unregistration. CoCreateInstance chains
 * the steps in order: registry lookup, absolute-path check, load, class factory, instance, release
 * of the factory.
 */
#include "ComRuntime.h"

#include "ComModule.h"
#include "ComPaths.h"
#include "ProgramFolder.h"
#include "ComRegistry.h"

#include <QString>
#include <QtGlobal>

namespace {

// Kept per thread, so one thread's CoInitialize does not turn another thread's first call into
// S_FALSE.
thread_local int initializeCount = 0;

std::filesystem::path ResolvedModulePath(LPCOLESTR path) {
    const auto given = com_paths::FromWide(path);
    // A bare name such as "libx.so" resolves against the executable's folder, while "lib/x.so"
    // goes through absolute() and so resolves against the current working folder.
    if (!given.has_parent_path()) return sys::ProgramFolder::ExecutableFolder() / given;
    return std::filesystem::absolute(given);
}

HRESULT LoadModule(LPCOLESTR path, const ComModule** module) {
    *module = nullptr;
    // The module pointer is cleared before this check, so a caller sees a usable module only when
    // the result is a success.
    if (!path || !*path) return E_INVALIDARG;
    return ComModule::Load(ResolvedModulePath(path), module);
}

}  // namespace

HRESULT CoInitialize(void* reserved) {
    return ++initializeCount == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // Stops at zero, so an unmatched CoUninitialize cannot make the thread's next CoInitialize
    // answer S_FALSE.
    if (initializeCount > 0) --initializeCount;
}

HRESULT CoGetClassObjectFromModule(LPCOLESTR path, REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    const ComModule* module = nullptr;
    const HRESULT loaded = LoadModule(path, &module);
    return FAILED(loaded) ? loaded : module->GetClassObject(clsid, iid, object);
}

HRESULT RegisterServerModule(LPCOLESTR path) {
    const ComModule* module = nullptr;
    const HRESULT loaded = LoadModule(path, &module);
    return FAILED(loaded) ? loaded : module->RegisterServer();
}

HRESULT UnregisterServerModule(LPCOLESTR path) {
    const ComModule* module = nullptr;
    const HRESULT loaded = LoadModule(path, &module);
    return FAILED(loaded) ? loaded : module->UnregisterServer();
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    // The file is reread on each lookup, so a registration saved since the last call is seen.
    const auto found = ComRegistry::Load().ClassOfProgId(QString::fromWCharArray(progId).toStdString());
    if (!found) return CO_E_CLASSSTRING;
    *clsid = *found;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // CLSCTX_LOCAL_SERVER alone (0x4) is refused here, while CLSCTX_ALL (0x17) contains the 0x1
    // bit and proceeds.
    if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    const auto modulePath = ComRegistry::Load().ModuleOf(clsid);
    if (!modulePath) return REGDB_E_CLASSNOTREG;
    // Only the file named there is loaded; a path that would be searched for is refused.
    if (!modulePath->is_absolute()) {
        qWarning("COM class %s: module path %s is not absolute", GuidToString(clsid).c_str(), modulePath->c_str());
        return CO_E_DLLNOTFOUND;
    }
    const ComModule* module = nullptr;
    HRESULT hr = ComModule::Load(*modulePath, &module);
    if (FAILED(hr)) return hr;
    IClassFactory* factory = nullptr;
    hr = module->GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    if (!factory) return E_FAIL;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory reference from GetClassObject is dropped whatever CreateInstance returned; a
    // created object holds its own reference.
    factory->Release();
    return hr;
}
