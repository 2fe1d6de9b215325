/*
 * Checks the DISPPARAMS as a whole, then converts or checks each argument in declared order.
 * Converted values go into converted_. The first failure stops the loop and reports that
 * argument's position in rgvarg.
 */
#include "DispatchArguments.h"

namespace {

constexpr VARTYPE kLongOut = VT_BYREF | VT_I4;

// An interface pointer, followed when passed by reference; null for any other value.
IUnknown* InterfaceOf(const VARIANT& value, bool* isInterface) {
    const VARTYPE type = value.vt & ~VT_BYREF;
    *isInterface = type == VT_UNKNOWN || type == VT_DISPATCH;
    if (!*isInterface) return nullptr;
    if (!(value.vt & VT_BYREF)) return value.punkVal;
    return value.ppunkVal ? *value.ppunkVal : nullptr;
}

}  // namespace

HRESULT DispatchArguments::Convert(std::span<const ArgumentKind> kinds, UINT* argumentError) {
    if (params_.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    // The count must match exactly: optional or extra arguments are not accepted.
    if (params_.cArgs != kinds.size()) return DISP_E_BADPARAMCOUNT;
    if (params_.cArgs != 0 && !params_.rgvarg) return E_INVALIDARG;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const HRESULT hr = ConvertOne(index, kinds[index]);
        if (FAILED(hr)) {
            // rgvarg is stored last first, so if the third of three declared arguments fails, the
            // position reported is 0.
            if (argumentError) *argumentError = static_cast<UINT>(params_.cArgs - 1 - index);
            return hr;
        }
    }
    return S_OK;
}

// The same reversal applies: with three arguments, index 0 reads rgvarg[2].
const VARIANT& DispatchArguments::Source(std::size_t index) const { return params_.rgvarg[params_.cArgs - 1 - index]; }

HRESULT DispatchArguments::ConvertOne(std::size_t index, ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::Long: return converted_[index].ChangeType(VT_I4, &Source(index));
    case ArgumentKind::Text: return converted_[index].ChangeType(VT_BSTR, &Source(index));
    // A variant is left as the caller sent it, and As returns the source itself.
    case ArgumentKind::Variant: return S_OK;
    case ArgumentKind::CallBack: return TakeCallBack(index);
    case ArgumentKind::LongOut:
        // Only a by-reference 32-bit integer with a non-null target fits.
        return Source(index).vt == kLongOut && Source(index).plVal ? S_OK : DISP_E_TYPEMISMATCH;
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT DispatchArguments::TakeCallBack(std::size_t index) {
    bool isInterface = false;
    IUnknown* object = InterfaceOf(Source(index), &isInterface);
    if (!isInterface) return DISP_E_TYPEMISMATCH;
    // A null interface is accepted and leaves converted_ unchanged.
    if (!object) return S_OK;
    void* callBack = nullptr;
    if (FAILED(object->QueryInterface(IID_ICallBack, &callBack)) || !callBack) return DISP_E_TYPEMISMATCH;
    converted_[index].vt = VT_UNKNOWN;
    // The reference that QueryInterface added is held in converted_ as VT_UNKNOWN.
    converted_[index].punkVal = static_cast<ICallBack*>(callBack);
    return S_OK;
}
