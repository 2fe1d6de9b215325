/*
 * Decodes GBK text to wide on construction, a null pointer giving empty text, and formats through
 * PrintfFormat::Wide: Format replaces the contents, AppendFormat adds to them.
 */
#include "CString.h"

#include "CStringA.h"
#include "Gbk.h"
#include "PrintfFormat.h"

CString::CString(const char* gbk) : CStringT<wchar_t>(sys::Gbk::ToWide(gbk ? gbk : "")) {}

CString::CString(const CStringA& gbk) : CStringT<wchar_t>(sys::Gbk::ToWide(gbk.str())) {}

void CString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    s_ += PrintfFormat::Wide(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args) { s_ = PrintfFormat::Wide(format, args); }

// A null pointer assigns empty text.
CString& CString::operator=(const wchar_t* s) {
    s_ = s ? s : L"";
    return *this;
}

CString& CString::operator=(const CStringT<wchar_t>& s) {
    s_ = s.str();
    return *this;
}

CString& CString::operator=(wchar_t c) {
    s_.assign(1, c);
    return *this;
}

// Goes through Append, which reads a null pointer as empty text.
CString& CString::operator+=(const wchar_t* s) {
    Append(s);
    return *this;
}

CString& CString::operator+=(const CStringT<wchar_t>& s) {
    s_ += s.str();
    return *this;
}

CString& CString::operator+=(wchar_t c) {
    s_ += c;
    return *this;
}
