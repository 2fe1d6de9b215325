#pragma once
// Addresses of the server's pages: the templates of the client ini's [Web]
// section filled with the caller's values. A template holds printf-style
// placeholders: %d takes a number, %s a text, %% is a percent sign. The
// placeholders must match the values in number and kind, in order; every
// value is URL-encoded as UTF-8. A template that does not match is logged
// and yields an empty address, so nothing is opened.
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
