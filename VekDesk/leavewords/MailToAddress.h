#pragma once
// The address that opens a mail to a visitor. The e-mail came from a visitor,
// so it must be one plain address (no line breaks, no further recipients,
// no headers or body smuggled in with '?' or '&'); its parts are URL-encoded.
#include <optional>
#include <string>

#include "CString.h"

class MailToAddress {
public:
    // "mailto:" alone for an empty e-mail; nullopt when it is not one address.
    static std::optional<CString> For(const std::wstring& email);

private:
    static bool IsLocalPart(const std::wstring& text);
    static bool IsDomain(const std::wstring& text);
};
