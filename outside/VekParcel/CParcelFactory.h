#pragma once
// The class object of VekParcel: a new object for every creation. One static
// instance lives as long as the module, so its references are not counted.
#include <atomic>

#include "ComInterfaces.h"

class CParcelFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

    bool CanUnloadNow() const;

private:
    std::atomic<int> locks_{0};
};
