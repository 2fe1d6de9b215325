/*
 * Puts a backslash before each %, _ and backslash and wraps the result in %: "5%" becomes "%5\%%".
 */
#include "common/LikePattern.h"

std::wstring LikePattern::Containing(std::wstring_view text) {
    std::wstring pattern = L"%";
    for (const wchar_t c : text) {
        if (c == L'%' || c == L'_' || c == L'\\') pattern += L'\\';
        pattern += c;
    }
    return pattern + L"%";
}
