#pragma once
// A chat panel's sink for the events of its outside component (VekParcel's
// for the file panel, VekTalk's for the remote panel). It lives inside the
// panel and counts no references (AddRef 1, Release 0); QueryInterface
// answers IUnknown, IDispatch and the component's event interface. Each event
// goes to the panel with its DISPID and its first argument as a 64-bit value
// (0 without one), and is answered with what the panel answers, or E_FAIL
// when the panel's handling throws.
#include <functional>

#include "ComInterfaces.h"

class PanelEventSink final : public IDispatch {
public:
    using Handler = std::function<HRESULT(DISPID event, long long value)>;

    PanelEventSink(REFIID events, Handler handler) : events_(events), handler_(std::move(handler)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

private:
    const IID events_;
    Handler handler_;
};
