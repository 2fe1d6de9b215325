/*
 * Every constructor starts from VariantInit through the default one, so the VariantClear in the
 * destructor always sees a valid variant and frees an owned BSTR exactly once.
 */
#include "CComVariant.h"

CComVariant::CComVariant() { VariantInit(this); }

CComVariant::CComVariant(LONG value) : CComVariant() {
    vt = VT_I4;
    lVal = value;
}

CComVariant::CComVariant(LPCOLESTR text) : CComVariant() {
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
}

CComVariant::~CComVariant() { VariantClear(this); }

HRESULT CComVariant::Clear() { return VariantClear(this); }

HRESULT CComVariant::ChangeType(VARTYPE type, const VARIANT* source) {
    // With no source, the variant is both source and target and is converted in place.
    return VariantChangeType(this, source ? source : this, 0, type);
}
