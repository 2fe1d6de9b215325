/*
 * Encodes wide text as GBK on construction through sys::Gbk::FromWide, a null pointer giving empty
 * text, and formats through PrintfFormat::Narrow, Format replacing the contents and AppendFormat
 * adding to them.
 */
#include "CStringA.h"

#include "CString.h"
#include "Gbk.h"
#include "PrintfFormat.h"

CStringA::CStringA(const wchar_t* wide) : CStringT<char>(sys::Gbk::FromWide(wide ? wide : L"")) {}

CStringA::CStringA(const CString& wide) : CStringT<char>(sys::Gbk::FromWide(wide.str())) {}

void CStringA::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    s_ = PrintfFormat::Narrow(format, args);
    va_end(args);
}

void CStringA::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    s_ += PrintfFormat::Narrow(format, args);
    va_end(args);
}

// A null pointer assigns empty text instead of being read.
CStringA& CStringA::operator=(const char* s) {
    s_ = s ? s : "";
    return *this;
}

CStringA& CStringA::operator=(const CStringT<char>& s) {
    s_ = s.str();
    return *this;
}

CStringA& CStringA::operator+=(const char* s) {
    Append(s);
    return *this;
}

CStringA& CStringA::operator+=(const CStringT<char>& s) {
    s_ += s.str();
    return *this;
}

CStringA& CStringA::operator+=(char c) {
    s_ += c;
    return *this;
}
