#pragma once
// A connection point that a server object embeds, one per outgoing interface.
// It keeps a reference to each advised sink under its cookie. It has no count
// of its own: AddRef and Release go to the container that embeds it.
#include "ComInterfaces.h"

#include <map>

class CConnectionPoint : public IConnectionPoint {
public:
    CConnectionPoint(IConnectionPointContainer& container, REFIID eventIid);
    ~CConnectionPoint();
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetConnectionInterface(IID* eventIid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The sink must answer QueryInterface for the outgoing interface; cookies start at 1.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

    // For a dispatch outgoing interface: calls `member` as a method on every
    // sink. Sinks advised or unadvised by a sink during the call do not upset it.
    void FireDispatchEvent(DISPID member, DISPPARAMS& params);

private:
    DWORD NextCookie();

    IConnectionPointContainer& container_;
    const IID eventIid_;
    std::map<DWORD, IUnknown*> sinks_;
    DWORD lastCookie_ = 0;
};
