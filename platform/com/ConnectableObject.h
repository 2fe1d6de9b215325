#pragma once
// The plumbing of an in-process server's object that implements one dual
// interface, called through its table only, and fires one outgoing dispatch
// interface through one embedded connection point. `Object` derives from
// ConnectableObject<Object, Interface>; it starts with one reference, the
// creator's, and each such class counts its live instances for DllCanUnloadNow.
#include <atomic>

#include "CConnectionPoint.h"
#include "ComInterfaces.h"

template <class Object, class Interface>
class ConnectableObject : public Interface, public IConnectionPointContainer {
public:
    ConnectableObject(const ConnectableObject&) = delete;
    ConnectableObject& operator=(const ConnectableObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == interfaceIid_) {
            *object = static_cast<Interface*>(this);
        } else if (iid == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // Callers use the interface's table; there is no dispatch by name.
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
        if (points) *points = nullptr;
        return E_NOTIMPL;
    }
    HRESULT FindConnectionPoint(REFIID eventIid, IConnectionPoint** point) override {
        if (!point) return E_POINTER;
        *point = nullptr;
        if (eventIid != eventIid_) return CONNECT_E_NOCONNECTION;
        events_.AddRef();
        *point = &events_;
        return S_OK;
    }

    // Objects alive in the module.
    static int LiveObjects() { return liveObjects_; }

protected:
    ConnectableObject(REFIID interfaceIid, REFIID eventIid)
        : interfaceIid_(interfaceIid), eventIid_(eventIid), events_(*this, eventIid) {
        ++liveObjects_;
    }
    virtual ~ConnectableObject() { --liveObjects_; }

    // Calls `event` on every advised sink. A sink may release the last
    // reference from inside its handler.
    void FireEvent(DISPID event, DISPPARAMS& params) {
        AddRef();
        events_.FireDispatchEvent(event, params);
        Release();
    }

private:
    const IID interfaceIid_;
    const IID eventIid_;
    std::atomic<ULONG> references_{1};
    CConnectionPoint events_;
    static inline std::atomic<int> liveObjects_{0};
};
