#pragma once
#include "CounterContract.h"

#include <functional>
#include <vector>

// An event sink that answers the counter's events and keeps what they carried.
// It lives on the test's stack; its reference count shows whether the server
// let go of it.
class RecordingSink final : public IDispatch {
public:
    explicit RecordingSink(const IID& eventIid = DIID_ICounterEvents) : eventIid_(eventIid) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return --references_; }
    HRESULT GetTypeInfoCount(UINT* count) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    ULONG references() const { return references_; }
    const std::vector<LONG>& counted() const { return counted_; }
    // Runs after each event is recorded, inside the server's call.
    void OnEvent(std::function<void()> action) { onEvent_ = std::move(action); }

private:
    const IID eventIid_;
    ULONG references_ = 0;
    std::vector<LONG> counted_;
    std::function<void()> onEvent_;
};
