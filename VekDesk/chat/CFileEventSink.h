#pragma once
// The file panel's sink for VekParcel's events. It lives inside the panel and
// counts no references; each event goes to the panel with its DISPID and
// its argument as a 64-bit value.
#include <functional>

#include "ComInterfaces.h"

class CFileEventSink final : public IDispatch {
public:
    using Handler = std::function<void(DISPID event, long long value)>;

    explicit CFileEventSink(Handler handler) : handler_(std::move(handler)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 0; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

private:
    Handler handler_;
};
