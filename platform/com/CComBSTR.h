#pragma once
// Owns one BSTR and frees it when it goes.
#include "Bstr.h"

class CComBSTR {
public:
    CComBSTR() = default;
    explicit CComBSTR(LPCOLESTR text);
    // `length` characters of `text`, embedded NULs included.
    CComBSTR(UINT length, LPCOLESTR text);
    ~CComBSTR();
    CComBSTR(const CComBSTR&) = delete;
    CComBSTR& operator=(const CComBSTR&) = delete;

    operator BSTR() const { return m_str; }
    UINT Length() const;

    BSTR m_str = nullptr;
};
