/*
 * Creates Counter objects for the module's class factory. The factory itself is one static object
 * whose AddRef and Release count nothing.
 */
#include "CounterFactory.h"

#include "Counter.h"

#include <new>

HRESULT CounterFactory::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
}

ULONG CounterFactory::AddRef() { return 1; }

ULONG CounterFactory::Release() { return 1; }

HRESULT CounterFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // The nothrow form turns a failed allocation into E_OUTOFMEMORY instead of an exception.
    auto* counter = new (std::nothrow) Counter();
    if (!counter) return E_OUTOFMEMORY;
    const HRESULT hr = counter->QueryInterface(iid, object);
    // The new Counter holds 1, and a successful QueryInterface makes it 2. This Release drops it
    // back to 1, owned by the caller. If the query fails, the count goes from 1 to 0 and the
    // object is deleted.
    counter->Release();
    return hr;
}

HRESULT CounterFactory::LockServer(BOOL lock) { return S_OK; }
