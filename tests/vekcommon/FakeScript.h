#pragma once
// A page script's function object: writes down how it was invoked.
#include "ComInterfaces.h"

#include <string>
#include <vector>

class FakeScript final : public IDispatch {
public:
    struct Invocation {
        DISPID member = DISPID_UNKNOWN;
        IID iid{};
        LCID locale = 0;
        WORD flags = 0;
        UINT namedArguments = 0;
        bool askedForResult = false;
        // Each argument as "VT_BSTR:text" or "VT_INT:42", in the order of rgvarg.
        std::vector<std::wstring> arguments;
    };

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return --references_; }
    HRESULT GetTypeInfoCount(UINT* count) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // What Invoke returns. It also leaves a string in the result variant, for the caller to clear.
    void Answer(HRESULT result) { answer_ = result; }
    const std::vector<Invocation>& invocations() const { return invocations_; }
    ULONG references() const { return references_; }

private:
    HRESULT answer_ = S_OK;
    std::vector<Invocation> invocations_;
    ULONG references_ = 0;
};
