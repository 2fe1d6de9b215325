#pragma once
// A server module loaded from its file. Private to the COM layer.
#include "ComInterfaces.h"

#include <filesystem>

class ComModule {
public:
    // Loads the library at `path` once per process and keeps it loaded: objects
    // it made may be alive anywhere. CO_E_DLLNOTFOUND when it cannot be loaded.
    static HRESULT Load(const std::filesystem::path& path, const ComModule** module);

    explicit ComModule(void* handle);
    ComModule(const ComModule&) = delete;
    ComModule& operator=(const ComModule&) = delete;

    // CO_E_ERRORINDLL when the module lacks the entry point.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const;
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

private:
    void* EntryPoint(const char* name) const;

    void* const handle_;
};
