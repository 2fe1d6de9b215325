/*
 * Extends the shared string body with GBK-decoding constructors from 8-bit text, printf-style
 * formatting, and assignment and concatenation operators that answer a CString, so a chain of +
 * stays wide text.
 */
#pragma once
// Wide text, as the user interface holds it. Converting from 8-bit text reads
// it as GBK (code page 936), the system's ANSI code page.
#include <cstdarg>
#include <string>

#include "CStringT.h"

class CStringA;

class CString : public CStringT<wchar_t> {
public:
    using CStringT<wchar_t>::CStringT;
    CString() = default;
    CString(const CStringT<wchar_t>& s) : CStringT<wchar_t>(s) {}
    CString(const char* gbk);
    CString(const CStringA& gbk);
    // Copies a std::wstring as it stands, with no conversion.
    CString(const std::wstring& s) : CStringT<wchar_t>(s) {}

    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);

    CString& operator=(const wchar_t* s);
    CString& operator=(const CStringT<wchar_t>& s);
    CString& operator=(wchar_t c);
    CString& operator+=(const wchar_t* s);
    CString& operator+=(const CStringT<wchar_t>& s);
    CString& operator+=(wchar_t c);

    // Each + builds a new string from the joined contents; forms taking a pointer convert it
    // first, so a null pointer adds nothing.
    friend CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
    friend CString operator+(const CString& a, const wchar_t* b) { return a + CString(b); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) + b; }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.str() + b); }
    friend CString operator+(wchar_t a, const CString& b) { return CString(std::wstring(1, a) + b.str()); }
};
