/*
 * Builds variants from UTF-8 text and from date text, and converts them to numbers, booleans and
 * text. Each conversion switches on the kind. Text is parsed after trimming spaces. Any kind
 * without a conversion ends in ThrowMismatch, which raises a type-mismatch _com_error.
 */
#include "_variant_t.h"

#include "AdoEnums.h"
#include "DateText.h"
#include "WideText.h"
#include "_com_error.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// Trims only the space character, not tabs or newlines; all-space text gives an empty string.
std::wstring TrimSpaces(const std::wstring& text) {
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

bool ParseInteger(const std::wstring& text, long long& value) {
    const std::wstring trimmed = TrimSpaces(text);
    if (trimmed.empty()) return false;
    wchar_t* end = nullptr;
    errno = 0;
    // errno is cleared first because wcstoll sets it only on overflow. Success also needs the
    // whole trimmed text to be consumed: " 42 " gives 42, "42x" fails, and "9999999999999999999"
    // fails with ERANGE.
    value = std::wcstoll(trimmed.c_str(), &end, 10);
    return errno == 0 && *end == L'\0';
}

bool ParseDouble(const std::wstring& text, double& value) {
    const std::wstring trimmed = TrimSpaces(text);
    if (trimmed.empty()) return false;
    wchar_t* end = nullptr;
    // Trailing characters, infinities and NaN are refused, so "1e999" (which overflows to
    // infinity) and "nan" both fail.
    value = std::wcstod(trimmed.c_str(), &end);
    return *end == L'\0' && std::isfinite(value);
}

bool EqualsIgnoringCase(const std::wstring& a, const wchar_t* b) {
    return ::wcscasecmp(a.c_str(), b) == 0;
}

std::wstring DoubleText(double value) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.15g", value);
    return buffer;
}

}  // namespace

_variant_t::_variant_t(const char* text) : kind_(Kind::Text), text_(WideText::FromUtf8(text)) {}

_variant_t _variant_t::Null() {
    _variant_t value;
    value.kind_ = Kind::Null;
    return value;
}

_variant_t _variant_t::Date(std::wstring&& text) {
    _variant_t value;
    value.kind_ = Kind::Date;
    // Canonical text is kept as it is. Other text is normalized by way of UTF-8. When that fails,
    // the error quotes `text`, which has not been moved from.
    if (DateText::IsCanonical(text)) {
        value.text_ = std::move(text);
        return value;
    }
    const auto normalized = DateText::Normalize(WideText::ToUtf8(text));
    if (!normalized) throw _com_error(adErrTypeMismatch, L"Type mismatch: not a date: " + text, L"_variant_t");
    value.text_ = WideText::FromUtf8(*normalized);
    return value;
}

void _variant_t::ThrowMismatch() const {
    throw _com_error(adErrTypeMismatch, L"Type mismatch.", L"_variant_t");
}

_variant_t::operator long long() const {
    long long value = 0;
    double real = 0;
    switch (kind_) {
        case Kind::Integer:
        case Kind::Bool: return integer_;
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        case Kind::Double: return std::llround(double_);
        case Kind::Text:
            if (ParseInteger(text_, value)) return value;
            // Text that is a number but not an integer is rounded, so "2.5" gives 3.
            if (ParseDouble(text_, real)) return std::llround(real);
            break;
        default: break;
    }
    ThrowMismatch();
}

_variant_t::operator double() const {
    double value = 0;
    switch (kind_) {
        case Kind::Integer:
        case Kind::Bool: return static_cast<double>(integer_);
        case Kind::Double: return double_;
        case Kind::Text:
            if (ParseDouble(text_, value)) return value;
            break;
        default: break;
    }
    ThrowMismatch();
}

_variant_t::operator bool() const {
    switch (kind_) {
        case Kind::Integer:
        case Kind::Bool: return integer_ != 0;
        case Kind::Double: return double_ != 0;
        case Kind::Text:
            // "true" and "false" match in any case with spaces around them. Other text must be a
            // number, with nonzero meaning true ("0.0" is false); anything else throws from the
            // double conversion.
            if (EqualsIgnoringCase(TrimSpaces(text_), L"true")) return true;
            if (EqualsIgnoringCase(TrimSpaces(text_), L"false")) return false;
            return static_cast<double>(*this) != 0;
        default: break;
    }
    ThrowMismatch();
}

_variant_t::operator std::wstring() && {
    if (kind_ == Kind::Text || kind_ == Kind::Date) return std::move(text_);
    // Other kinds have no text to move, so the copying overload builds the result.
    return static_cast<const _variant_t&>(*this).operator std::wstring();
}

_variant_t::operator std::wstring() const& {
    switch (kind_) {
        case Kind::Empty: return {};
        case Kind::Integer: return std::to_wstring(integer_);
        case Kind::Double: return DoubleText(double_);
        // The capitalized "True"/"False" read back through operator bool, which ignores case.
        case Kind::Bool: return integer_ ? L"True" : L"False";
        case Kind::Text:
        case Kind::Date: return text_;
        // Null has no text form, so it falls through to the mismatch.
        case Kind::Null: break;
    }
    ThrowMismatch();
}
