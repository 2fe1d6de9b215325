/*
 * Checks registration entries and writes them to the shared registry file. Every change loads the
 * whole file, edits it in memory and saves it under one mutex, so concurrent registrations in this
 * process do not lose each other's changes.
 */
#include "ComRegistration.h"

#include "ComRegistry.h"

#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace {

// Registrations read, change and rewrite the whole file.
std::mutex registryMutex;

bool IsWritableProgId(std::string_view progId) {
    // These characters would break the line-based file: '=' splits key from value, brackets mark
    // sections, and control characters such as a newline would end the line early.
    return !progId.empty() && std::ranges::none_of(progId, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']';
    });
}

bool IsWritableModulePath(const std::filesystem::path& path) {
    // A carriage return or newline in the path would cut the Module= line short.
    return path.is_absolute() && path.native().find_first_of("\r\n") == std::string::npos;
}

}  // namespace

std::filesystem::path ModulePathOf(const void* address) {
    Dl_info info{};
    // dladdr fails, or gives no file name, when the address is in no loaded module.
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    std::error_code error;
    auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : path;
}

HRESULT RegisterClassEntry(const CLSID& clsid, std::string_view progId, const std::filesystem::path& modulePath,
                           std::string_view versionIndependentProgId) {
    if (!IsWritableModulePath(modulePath) || !IsWritableProgId(progId)) return E_INVALIDARG;
    if (!versionIndependentProgId.empty() && !IsWritableProgId(versionIndependentProgId)) return E_INVALIDARG;
    std::lock_guard lock(registryMutex);
    ComRegistry registry = ComRegistry::Load();
    registry.SetClass(clsid, {std::string(progId), std::string(versionIndependentProgId), modulePath});
    return registry.Save();
}

HRESULT UnregisterClassEntry(const CLSID& clsid) {
    std::lock_guard lock(registryMutex);
    ComRegistry registry = ComRegistry::Load();
    // RemoveClass reports whether anything was there; if nothing was, the file is left untouched.
    return registry.RemoveClass(clsid) ? registry.Save() : S_FALSE;
}
