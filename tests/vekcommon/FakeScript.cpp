#include "FakeScript.h"

namespace {

std::wstring Described(const VARIANT& argument) {
    switch (argument.vt) {
    case VT_BSTR: return L"VT_BSTR:" + std::wstring(argument.bstrVal, SysStringLen(argument.bstrVal));
    case VT_INT: return L"VT_INT:" + std::to_wstring(argument.intVal);
    default: return L"vt " + std::to_wstring(argument.vt);
    }
}

}  // namespace

HRESULT FakeScript::QueryInterface(REFIID iid, void** object) {
    if (iid != IID_IUnknown && iid != IID_IDispatch) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeScript::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    Invocation invocation{member, iid, locale, flags, params->cNamedArgs, result != nullptr, {}};
    for (UINT i = 0; i < params->cArgs; ++i) invocation.arguments.push_back(Described(params->rgvarg[i]));
    invocations_.push_back(invocation);
    if (result) {
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(L"the script's answer");
    }
    return answer_;
}
