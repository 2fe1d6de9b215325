/*
 * Implements the class object. TheObject builds Comm once under mutex_, CreateInstance hands out
 * interfaces on that one object, LockServer counts locks, and CanUnloadNow checks both.
 */
#include "CCommFactory.h"

#include "CComm.h"

#include <new>

HRESULT CCommFactory::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
}

ULONG CCommFactory::AddRef() { return 1; }

ULONG CCommFactory::Release() { return 1; }

HRESULT CCommFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CComm* comm = nullptr;
    const HRESULT built = TheObject(&comm);
    if (FAILED(built)) return built;
    // QueryInterface adds the caller's reference, while the creator's reference stays with comm_.
    // A failed query therefore leaves nothing to release.
    return comm->QueryInterface(iid, object);
}

HRESULT CCommFactory::LockServer(BOOL lock) {
    if (lock) {
        ++locks_;
    } else {
        --locks_;
    }
    return S_OK;
}

bool CCommFactory::CanUnloadNow() {
    const std::lock_guard guard(mutex_);
    constexpr ULONG kOnlyOurs = 1;
    // While one page holds Comm its count is 2, so unloading is refused.
    return locks_ <= 0 && (!comm_ || comm_->References() == kOnlyOurs);
}

HRESULT CCommFactory::TheObject(CComm** comm) {
    const std::lock_guard guard(mutex_);
    // built_ caches the outcome, so a failed allocation is not retried and returns E_OUTOFMEMORY
    // on every later call.
    if (!built_) {
        comm_ = new (std::nothrow) CComm();
        built_ = comm_ ? S_OK : E_OUTOFMEMORY;
    }
    *comm = comm_;
    return *built_;
}
