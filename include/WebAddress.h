#pragma once
// Addresses of the server's pages: the templates of the client ini's [Web]
// section filled with the caller's values. A template holds printf-style
// placeholders: %d takes a number, %s a text, %% is a percent sign. The
// placeholders take the values in order and must match their kinds; values
// after the last placeholder are left out, as printf leaves them. Every value
// is URL-encoded as UTF-8. A template whose placeholders do not match, or
// that asks for more values than there are, is logged and yields an empty
// address, so nothing is opened.
#include <initializer_list>
#include <variant>
#include <vector>

#include "CString.h"

class WebAddress {
public:
    using Value = std::variant<int, CString>;

    // [Web] `key` of VekClient.ini (8-bit, up to 1024 bytes) filled with
    // `values`. A missing or empty template gives an empty address.
    static CString FromClientIni(const char* key, std::initializer_list<Value> values);
    // The template itself; empty when missing.
    static CString TemplateFromClientIni(const char* key);
    static CString Fill(const CString& pattern, const std::vector<Value>& values);

private:
    static CString Encoded(const Value& value);
    static void LogMismatch(const CString& pattern, const wchar_t* reason);
};
