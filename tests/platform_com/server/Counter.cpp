/*
 * Implements the test server's Counter. It has a reference count that deletes the object at zero,
 * a one-method IDispatch, ICounter::CountChars, and a connection point container with one point
 * for ICounterEvents. The vtable call and Invoke both end in CountChars. It fires Counted with the
 * count through events_ before it returns. A static count of live objects rises in the constructor
 * and falls in the destructor, so the module can report whether it may unload.
 */
#include "Counter.h"

#include "CComVariant.h"

#include <cwchar>

std::atomic<int> Counter::liveObjects_{0};

Counter::Counter() : events_(*this, DIID_ICounterEvents) { ++liveObjects_; }

Counter::~Counter() { --liveObjects_; }

int Counter::LiveObjects() { return liveObjects_; }

HRESULT Counter::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // IUnknown and IDispatch get the same ICounter base pointer, so every query for them returns
    // one identity.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICounter) {
        *object = static_cast<ICounter*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG Counter::AddRef() { return ++references_; }

ULONG Counter::Release() {
    // The value returned by the atomic decrement decides deletion, not a later read of
    // references_. So only the call that reaches zero deletes the object.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT Counter::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Counter::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) { return E_NOTIMPL; }

HRESULT Counter::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) {
    // Exactly one name per call is supported. A null array or any other count gives E_INVALIDARG.
    if (!names || !ids || nameCount != 1) return E_INVALIDARG;
    // wcscmp is case-sensitive, so "countchars" is an unknown name.
    const bool known = std::wcscmp(names[0], L"CountChars") == 0;
    ids[0] = known ? DISPID_CountChars : DISPID_UNKNOWN;
    return known ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT Counter::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    if (member != DISPID_CountChars) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_INVALIDARG;
    return InvokeCountChars(*params, result, argumentError);
}

HRESULT Counter::InvokeCountChars(DISPPARAMS& params, VARIANT* result, UINT* argumentError) {
    if (params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
    CComVariant text;
    // Converts the argument to a text copy: numbers and booleans turn into digits, and a BSTR is
    // copied. Objects or VT_NULL fail, and 0 is the index of the one argument.
    if (FAILED(text.ChangeType(VT_BSTR, &params.rgvarg[0]))) {
        if (argumentError) *argumentError = 0;
        return DISP_E_TYPEMISMATCH;
    }
    LONG count = 0;
    const HRESULT hr = CountChars(text.bstrVal, &count);
    if (SUCCEEDED(hr) && result) {
        // Clears whatever the caller's result held before writing into it. On failure the result
        // is left untouched.
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = count;
    }
    return hr;
}

HRESULT Counter::CountChars(BSTR text, LONG* count) {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(SysStringLen(text));
    CComVariant counted(*count);
    DISPPARAMS params{&counted, nullptr, 1, 0};
    // Sinks are called during this call, before the count returns to the caller.
    events_.FireDispatchEvent(DISPID_Counted, params);
    return S_OK;
}

HRESULT Counter::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points) *points = nullptr;
    return E_NOTIMPL;
}

HRESULT Counter::FindConnectionPoint(REFIID eventIid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (eventIid != DIID_ICounterEvents) return CONNECT_E_NOCONNECTION;
    // The caller gets a counted reference to events_, so it must be taken before the pointer is
    // handed out.
    events_.AddRef();
    *point = &events_;
    return S_OK;
}
