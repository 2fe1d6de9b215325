#pragma once
// The class object of Comm. It makes one object per process and hands that
// same object to every creation. It lives as long as the module, so its own
// references are not counted.
#include "ComInterfaces.h"

#include <atomic>
#include <mutex>
#include <optional>

class CComm;

class CCommFactory final : public IClassFactory {
public:
    CCommFactory() = default;
    CCommFactory(const CCommFactory&) = delete;
    CCommFactory& operator=(const CCommFactory&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

    // No lock is held and nobody outside holds the object.
    bool CanUnloadNow();

private:
    // The one object, built at the first call; the same failure on every call when it could not be.
    HRESULT TheObject(CComm** comm);

    std::mutex mutex_;
    std::optional<HRESULT> built_;
    // Holds the creator's reference for the rest of the process.
    CComm* comm_ = nullptr;
    std::atomic<int> locks_{0};
};
