#pragma once
// 8-bit text in the system's ANSI code page (GBK): frame texts, ini values and
// SQL statements. Converting from wide text encodes it as GBK.
#include <cstdarg>
#include <string>

#include "CStringT.h"

class CString;

class CStringA : public CStringT<char> {
public:
    using CStringT<char>::CStringT;
    CStringA() = default;
    CStringA(const CStringT<char>& s) : CStringT<char>(s) {}
    CStringA(const wchar_t* wide);
    CStringA(const CString& wide);
    CStringA(const std::string& s) : CStringT<char>(s) {}

    void Format(const char* format, ...);
    void AppendFormat(const char* format, ...);

    CStringA& operator=(const char* s);
    CStringA& operator=(const CStringT<char>& s);
    CStringA& operator+=(const char* s);
    CStringA& operator+=(const CStringT<char>& s);
    CStringA& operator+=(char c);

    friend CStringA operator+(const CStringA& a, const CStringA& b) { return CStringA(a.str() + b.str()); }
    friend CStringA operator+(const CStringA& a, const char* b) { return a + CStringA(b); }
    friend CStringA operator+(const char* a, const CStringA& b) { return CStringA(a) + b; }
};
