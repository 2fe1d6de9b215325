/*
 * Checks a visitor's e-mail and fills it into the mailto form through WebAddress::Fill: blanks and
 * tabs are trimmed, the text is split at the first '@', and each side must pass its character
 * rule.
 */
#include "leavewords/MailToAddress.h"

#include <algorithm>

#include "WebAddress.h"

namespace {

constexpr const wchar_t* kBlanks = L" \t";

bool IsAsciiAlnum(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

std::wstring TrimmedAddress(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<CString> MailToAddress::For(const std::wstring& email) {
    const std::wstring address = TrimmedAddress(email);
    if (address.empty()) return CString(L"mailto:");
    // A second '@' lands in the domain, which IsDomain refuses.
    const std::size_t at = address.find(L'@');
    if (at == std::wstring::npos) return std::nullopt;
    const std::wstring local = address.substr(0, at);
    const std::wstring domain = address.substr(at + 1);
    if (!IsLocalPart(local) || !IsDomain(domain)) return std::nullopt;
    const CString filled = WebAddress::Fill(L"mailto:%s@%s", {CString(local), CString(domain)});
    // An empty fill is taken as a refusal.
    if (filled.IsEmpty()) return std::nullopt;
    return filled;
}

// The characters of an unquoted local part, without '?', '&' and '%'.
bool MailToAddress::IsLocalPart(const std::wstring& text) {
    static const std::wstring kSigns = L".!#$'*+-/=^_`{|}~";
    // Any other character, such as '@', a blank, a quote or a non-ASCII letter, fails the whole
    // part.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) {
        return IsAsciiAlnum(c) || kSigns.find(c) != std::wstring::npos;
    });
}

// Labels of letters, digits and hyphens, joined by single dots.
bool MailToAddress::IsDomain(const std::wstring& text) {
    // Dots may not lead, trail or double. Hyphens are allowed anywhere, label ends included.
    if (text.empty() || text.front() == L'.' || text.back() == L'.' || text.find(L"..") != std::wstring::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return IsAsciiAlnum(c) || c == L'-' || c == L'.'; });
}
