#pragma once
// The class object of an in-process server with one class: a new `Object`
// for every creation. A server keeps one static instance for as long as the
// module lives, so its references are not counted. `Object` starts with one
// reference and counts its live instances (LiveObjects).
#include <atomic>
#include <new>

#include "ComInterfaces.h"

template <class Object>
class ObjectFactory final : public IClassFactory {
public:
    explicit ObjectFactory(REFCLSID clsid) : clsid_(clsid) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* created = new (std::nothrow) Object();
        if (!created) return E_OUTOFMEMORY;
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        locks_ += lock ? 1 : -1;
        return S_OK;
    }

    // What DllGetClassObject answers.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (clsid != clsid_) return CLASS_E_CLASSNOTAVAILABLE;
        return QueryInterface(iid, object);
    }
    // What DllCanUnloadNow answers.
    HRESULT CanUnloadNow() const { return locks_ <= 0 && Object::LiveObjects() == 0 ? S_OK : S_FALSE; }

private:
    const CLSID clsid_;
    std::atomic<int> locks_{0};
};
