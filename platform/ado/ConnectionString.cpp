/*
 * Splits a connection string into key=value pairs and keeps the Provider, Data Source and Mode
 * values, with keys matched without regard to case.
 */
#include "ConnectionString.h"

#include <cwchar>
#include <cwctype>

namespace {

std::wstring TrimmedUnquoted(std::wstring text) {
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
    // After trimming, one pair of enclosing double quotes goes: a value written as "a b.mdb" in
    // quotes gives a b.mdb.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    return text;
}

bool SameKey(const std::wstring& key, const wchar_t* name) { return ::wcscasecmp(key.c_str(), name) == 0; }

// Splits at ';' outside double quotes.
template <typename Visit>
void ForEachPair(const std::wstring& text, Visit visit) {
    std::wstring pair;
    bool quoted = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A virtual ';' after the last character flushes the final pair.
        const wchar_t c = i < text.size() ? text[i] : L';';
        // Quotes toggle the state and stay in the pair, to be removed by TrimmedUnquoted.
        if (c == L'"') quoted = !quoted;
        if (c != L';' || quoted) {
            pair += c;
            continue;
        }
        const auto equals = pair.find(L'=');
        // A piece without '=' is skipped; the value starts after the first '=', so it may contain
        // more of them.
        if (equals != std::wstring::npos)
            visit(TrimmedUnquoted(pair.substr(0, equals)), TrimmedUnquoted(pair.substr(equals + 1)));
        pair.clear();
    }
}

}  // namespace

ConnectionString::ConnectionString(const std::wstring& text) {
    ForEachPair(text, [this](const std::wstring& key, const std::wstring& value) {
        // A key given twice keeps its last value.
        if (SameKey(key, L"Provider")) provider_ = value;
        if (SameKey(key, L"Data Source")) dataSource_ = value;
        if (SameKey(key, L"Mode")) mode_ = value;
    });
}

bool ConnectionString::NamesJetProvider() const { return ::wcscasecmp(provider_.c_str(), L"Microsoft.Jet.OLEDB.4.0") == 0; }

bool ConnectionString::ReadOnly() const { return ::wcscasecmp(mode_.c_str(), L"Read") == 0; }
