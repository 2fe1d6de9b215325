/*
 * Parses a signed decimal number at the start of a BSTR and clamps it to the LONG range.
 */
#include "LeadingNumber.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <string_view>

LONG LeadingNumber(BSTR text) {
    // A null BSTR has length 0 and so yields 0.
    const std::wstring_view chars(text ? text : L"", SysStringLen(text));
    std::size_t pos = 0;
    while (pos < chars.size() && std::iswspace(chars[pos])) ++pos;
    const bool negative = pos < chars.size() && chars[pos] == L'-';
    if (pos < chars.size() && (chars[pos] == L'-' || chars[pos] == L'+')) ++pos;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<LONG>::max()) + 1;
    long long magnitude = 0;
    for (; pos < chars.size() && chars[pos] >= L'0' && chars[pos] <= L'9'; ++pos) {
        // Capping at 2^31 on each step keeps the sum from overflowing. "-99999999999" yields
        // -2147483648, and "99999999999" yields 2147483647.
        magnitude = std::min(magnitude * 10 + (chars[pos] - L'0'), kLimit);
    }
    const long long value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<LONG>(value);
}
