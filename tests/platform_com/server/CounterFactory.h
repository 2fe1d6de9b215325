#pragma once
#include "ComInterfaces.h"

// The class object of Counter. One static instance lives as long as the
// module, so its references are not counted.
class CounterFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;
};
