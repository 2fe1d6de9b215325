/*
 * Reads an optional sign and then the digits by hand into a 64-bit accumulator, accepting only
 * when the whole text was read, at least one digit was seen and the value fits int32.
 */
#include "common/PageNumber.h"

#include <cwctype>
#include <limits>
#include <string>

#include "CUtility.h"

std::optional<std::int32_t> PageNumber::Parse(const wchar_t* text, const char* field) {
    const std::wstring_view digits = text ? std::wstring_view(text) : std::wstring_view();
    std::size_t at = !digits.empty() && (digits[0] == L'-' || digits[0] == L'+') ? 1 : 0;
    std::int64_t value = 0;
    const bool negative = at == 1 && digits[0] == L'-';
    const std::size_t first = at;
    for (; at < digits.size() && digits[at] >= L'0' && digits[at] <= L'9'; ++at) {
        value = value * 10 + (digits[at] - L'0');
        // Stops once past 2147483648, the largest magnitude an int32 needs, so the accumulator
        // cannot overflow; the unread digits then fail the whole-text test.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    // A lone sign reads no digit and is refused: for "-", at equals first.
    const bool whole = at == digits.size() && at > first;
    if (whole && value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(value);
    CUtility::Instance()->WriteToLog((std::string("page call refused: ") + field + " is no decimal int32").c_str());
    return std::nullopt;
}
