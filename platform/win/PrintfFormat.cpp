/*
 * Translates printf formats written with Windows conventions into ones glibc's vswprintf and
 * vsnprintf understand, then formats with them. Translate copies the format character by character
 * and hands each conversion's length modifiers and letter to a converter. The wide and narrow
 * converters swap the meaning of s/S and c/C and rewrite Windows integer lengths. Wide grows its
 * buffer until the output fits; Narrow measures first and then formats once.
 */
#include "PrintfFormat.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

template <typename Char>
bool IsFlagOrWidth(Char c) {
    // '0' counts both as a flag and as a width digit. Because digits are consumed here, the length
    // scan only ever sees digits that follow a letter.
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '.' || c == '*' ||
           (c >= '1' && c <= '9');
}

// Rewrites one format string, calling `convert` on each conversion letter
// (with the length modifiers seen before it) to get what glibc should see.
template <typename Char, typename Convert>
std::basic_string<Char> Translate(const Char* format, Convert convert) {
    std::basic_string<Char> out;
    for (const Char* p = format; *p; ++p) {
        out += *p;
        if (*p != '%') continue;
        ++p;
        // %% is copied whole, so its second '%' is not read as the start of another conversion.
        if (*p == '%') {
            out += *p;
            continue;
        }
        while (*p && IsFlagOrWidth(*p)) out += *p++;
        std::basic_string<Char> length;
        // For %I64d this gathers the length "I64", because the digits follow 'I'.
        while (*p == 'h' || *p == 'l' || *p == 'I' || *p == '6' || *p == '4' || *p == '3' || *p == '2' ||
               *p == 'z' || *p == 'j' || *p == 't' || *p == 'L')
            length += *p++;
        // In a format that ends inside a conversion, the '%' and the flags read so far stay in the
        // output and the length letters are dropped.
        if (!*p) break;
        // Example: wide "%-5s" copies "-5", then passes an empty length and 's'; the converter
        // returns "ls", giving "%-5ls".
        out += convert(length, *p);
    }
    return out;
}

template <typename Char>
std::basic_string<Char> Widen(const char* ascii) {
    std::basic_string<Char> s;
    for (; *ascii; ++ascii) s += static_cast<Char>(*ascii);
    return s;
}

// Length modifiers: I64 becomes ll, I32 becomes nothing, I becomes z.
template <typename Char>
std::basic_string<Char> IntegerLength(const std::basic_string<Char>& length) {
    // %I64u becomes %llu, %I32d becomes %d and %Id becomes %zd; any other length, such as l or h,
    // passes through unchanged.
    if (length == Widen<Char>("I64")) return Widen<Char>("ll");
    if (length == Widen<Char>("I32")) return {};
    if (length == Widen<Char>("I")) return Widen<Char>("z");
    return length;
}

}  // namespace

std::wstring PrintfFormat::TranslateWide(const wchar_t* format) {
    return Translate<wchar_t>(format, [](const std::wstring& length, wchar_t c) -> std::wstring {
        switch (c) {
            // In wide formats a plain %s takes a wchar_t string, which glibc spells %ls. Only %hs
            // keeps a narrow argument.
            case L's': return length == L"h" ? L"s" : L"ls";
            case L'S': return length == L"l" ? L"ls" : L"s";
            case L'c': return length == L"h" ? L"c" : L"lc";
            case L'C': return length == L"l" ? L"lc" : L"c";
            default: return IntegerLength(length) + c;
        }
    });
}

std::string PrintfFormat::TranslateNarrow(const char* format) {
    return Translate<char>(format, [](const std::string& length, char c) -> std::string {
        switch (c) {
            // Narrow formats keep C's meaning for %s and %c, while %S and %C take wide arguments
            // unless h narrows them.
            case 's': return length == "l" ? "ls" : "s";
            case 'S': return length == "h" ? "s" : "ls";
            case 'c': return length == "l" ? "lc" : "c";
            case 'C': return length == "h" ? "c" : "lc";
            default: return IntegerLength(length) + c;
        }
    });
}

std::wstring PrintfFormat::Wide(const wchar_t* format, va_list args) {
    if (!format) return {};
    const std::wstring translated = TranslateWide(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        // Each attempt needs its own copy, because vswprintf consumes the va_list and args must
        // stay usable for the next try.
        va_copy(copy, args);
        const int n = std::vswprintf(buffer.data(), buffer.size(), translated.c_str(), copy);
        va_end(copy);
        // Unlike vsnprintf, vswprintf returns a negative value when the output does not fit, so a
        // negative n leads to a larger buffer.
        if (n >= 0 && static_cast<size_t>(n) < buffer.size()) return std::wstring(buffer.data(), n);
        // vswprintf reports neither the needed size nor the reason for failing.
        if (buffer.size() > (1u << 24)) return {};
        // The buffer starts at 256 and grows fourfold each time. The last size tried holds 2^26
        // wide characters (256 × 4^9); a failure at that size returns an empty string.
        buffer.resize(buffer.size() * 4);
    }
}

std::string PrintfFormat::Narrow(const char* format, va_list args) {
    if (!format) return {};
    const std::string translated = TranslateNarrow(format);
    va_list copy;
    va_copy(copy, args);
    // With a null buffer and a size of 0, vsnprintf only returns the length the output needs, not
    // counting the terminator.
    const int n = std::vsnprintf(nullptr, 0, translated.c_str(), copy);
    va_end(copy);
    if (n < 0) return {};
    // One extra char holds the terminator vsnprintf writes, and the resize below drops it again.
    // `args` itself is used for this second call because only its copy was consumed.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), translated.c_str(), args);
    out.resize(static_cast<size_t>(n));
    return out;
}
