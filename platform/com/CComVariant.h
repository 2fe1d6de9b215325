#pragma once
// A VARIANT that clears itself when it goes, so what it holds is freed once.
#include "Variant.h"

class CComVariant : public VARIANT {
public:
    CComVariant();
    explicit CComVariant(LONG value);
    // A new BSTR copy of the NUL-terminated text.
    explicit CComVariant(LPCOLESTR text);
    ~CComVariant();
    CComVariant(const CComVariant&) = delete;
    CComVariant& operator=(const CComVariant&) = delete;

    HRESULT Clear();
    // Converts `source`, or this variant itself when null, into this variant.
    HRESULT ChangeType(VARTYPE type, const VARIANT* source = nullptr);
};
