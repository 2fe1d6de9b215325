/*
 * Loads server libraries with dlopen, once per canonical path, and keeps them for the life of the
 * process. It calls their exported entry points, which dlsym looks up by name on each call. A
 * missing entry point gives CO_E_ERRORINDLL.
 */
#include "ComModule.h"

#include "ComServerExports.h"

#include <QtGlobal>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

using GetClassObjectEntry = decltype(&DllGetClassObject);
using ServerEntry = decltype(&DllRegisterServer);

}  // namespace

HRESULT ComModule::Load(const std::filesystem::path& path, const ComModule** module) {
    static std::mutex mutex;
    // Function-local statics own the modules for the whole process, and no handle is ever
    // dlclosed.
    static std::map<std::filesystem::path, std::unique_ptr<ComModule>> loaded;
    *module = nullptr;
    std::error_code error;
    // A canonical path makes different spellings of the same file, such as relative paths or
    // symlinks, share one load; a file that does not exist fails here.
    const auto canonical = std::filesystem::canonical(path, error);
    if (error) {
        qWarning("COM module %s: %s", path.c_str(), error.message().c_str());
        return CO_E_DLLNOTFOUND;
    }
    std::lock_guard lock(mutex);
    // operator[] inserts an empty slot. The slot is erased again on failure, so a later call tries
    // the load anew.
    auto& slot = loaded[canonical];
    if (!slot) {
        // RTLD_NOW resolves every symbol at load time, so unresolved symbols fail here. RTLD_LOCAL
        // keeps the module's symbols out of the global namespace, so identical export names in
        // several modules do not clash.
        void* handle = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qWarning("COM module %s: %s", canonical.c_str(), dlerror());
            loaded.erase(canonical);
            return CO_E_DLLNOTFOUND;
        }
        slot = std::make_unique<ComModule>(handle);
    }
    *module = slot.get();
    return S_OK;
}

ComModule::ComModule(void* handle) : handle_(handle) {}

HRESULT ComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) const {
    // The entry point types come from the declarations in ComServerExports.h, so the cast matches
    // the exported signature.
    auto entry = reinterpret_cast<GetClassObjectEntry>(EntryPoint("DllGetClassObject"));
    return entry ? entry(clsid, iid, object) : CO_E_ERRORINDLL;
}

HRESULT ComModule::RegisterServer() const {
    auto entry = reinterpret_cast<ServerEntry>(EntryPoint("DllRegisterServer"));
    return entry ? entry() : CO_E_ERRORINDLL;
}

HRESULT ComModule::UnregisterServer() const {
    auto entry = reinterpret_cast<ServerEntry>(EntryPoint("DllUnregisterServer"));
    return entry ? entry() : CO_E_ERRORINDLL;
}

void* ComModule::EntryPoint(const char* name) const {
    void* entry = dlsym(handle_, name);
    if (!entry) qWarning("COM module has no %s", name);
    return entry;
}
