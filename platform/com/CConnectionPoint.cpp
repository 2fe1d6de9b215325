/*
 * Keeps advised sinks in a map from cookie to the event-interface pointer that each sink's
 * QueryInterface returned. That pointer holds the one reference that Unadvise or destruction
 * releases. Reference counting goes to the container, so the point lives as long as the container
 * does. Events are fired over a referenced snapshot of the map.
 */
#include "CConnectionPoint.h"

#include <vector>

CConnectionPoint::CConnectionPoint(IConnectionPointContainer& container, REFIID eventIid)
    : container_(container), eventIid_(eventIid) {}

CConnectionPoint::~CConnectionPoint() {
    // Each stored pointer holds the reference taken by QueryInterface in Advise.
    for (const auto& [cookie, sink] : sinks_) sink->Release();
}

HRESULT CConnectionPoint::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IConnectionPoint*>(this);
    // Counts against the container, like every reference to this point.
    AddRef();
    return S_OK;
}

ULONG CConnectionPoint::AddRef() { return container_.AddRef(); }

ULONG CConnectionPoint::Release() { return container_.Release(); }

HRESULT CConnectionPoint::GetConnectionInterface(IID* eventIid) {
    if (!eventIid) return E_POINTER;
    *eventIid = eventIid_;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container) return E_POINTER;
    // The caller receives a reference of its own and must release it.
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    void* eventInterface = nullptr;
    // The reference from QueryInterface is the one kept; a sink without the event interface is
    // refused.
    if (FAILED(sink->QueryInterface(eventIid_, &eventInterface)) || !eventInterface) return CONNECT_E_CANNOTCONNECT;
    *cookie = NextCookie();
    sinks_.emplace(*cookie, static_cast<IUnknown*>(eventInterface));
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD cookie) {
    const auto found = sinks_.find(cookie);
    if (found == sinks_.end()) return CONNECT_E_NOCONNECTION;
    IUnknown* sink = found->second;
    sinks_.erase(found);
    sink->Release();
    return S_OK;
}

HRESULT CConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections) *connections = nullptr;
    // Clears the output even though the call is not supported, so a caller never releases a stray
    // pointer.
    return E_NOTIMPL;
}

void CConnectionPoint::FireDispatchEvent(DISPID member, DISPPARAMS& params) {
    // Takes a referenced copy. If a sink unadvises during Invoke, the erase does not break this
    // loop, and the Release does not free a sink that is still to be called.
    std::vector<IDispatch*> sinks;
    for (const auto& [cookie, sink] : sinks_) {
        sink->AddRef();
        sinks.push_back(static_cast<IDispatch*>(sink));
    }
    for (IDispatch* sink : sinks) {
        // Results and exception info are ignored, and one sink's failure does not stop the rest.
        sink->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
}

DWORD CConnectionPoint::NextCookie() {
    do {
        // Skips zero, which is never a valid cookie, and any cookie still in use. This matters
        // once the counter wraps past the DWORD maximum.
        ++lastCookie_;
    } while (lastCookie_ == 0 || sinks_.contains(lastCookie_));
    return lastCookie_;
}
