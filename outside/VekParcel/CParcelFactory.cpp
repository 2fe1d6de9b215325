/*
 * Class factory for CParcel. Each CreateInstance makes a fresh object and hands out the requested
 * interface. CanUnloadNow allows unloading only when no server lock is held and no CParcel is
 * alive.
 */
#include "CParcelFactory.h"

#include <new>

#include "CParcel.h"

HRESULT CParcelFactory::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
}

ULONG CParcelFactory::AddRef() { return 1; }

ULONG CParcelFactory::Release() { return 1; }

HRESULT CParcelFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* parcel = new (std::nothrow) CParcel();
    if (!parcel) return E_OUTOFMEMORY;
    const HRESULT hr = parcel->QueryInterface(iid, object);
    parcel->Release();
    return hr;
}

HRESULT CParcelFactory::LockServer(BOOL lock) {
    // A count at or below zero counts as unlocked in CanUnloadNow.
    locks_ += lock ? 1 : -1;
    return S_OK;
}

bool CParcelFactory::CanUnloadNow() const { return locks_ <= 0 && CParcel::LiveObjects() == 0; }
