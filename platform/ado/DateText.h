#pragma once
// Dates are kept as 'YYYY-MM-DD HH:MM:SS' text, which sorts and compares in
// time order. This reads the forms that reach the database and writes that one.
#include <optional>
#include <string>
#include <string_view>

class DateText {
public:
    // Accepts Y-M-D and Y/M/D (four-digit year first) and the M/D/Y of Jet date
    // literals, each with an optional H:M or H:M:S. Nothing else, and no
    // impossible date, is taken.
    static std::optional<std::string> Normalize(std::string_view text);
    // Already 'YYYY-MM-DD HH:MM:SS' and a possible date: what the database
    // hands back, so it needs no normalizing.
    static bool IsCanonical(std::wstring_view text);
    // The local time now.
    static std::string Now();
};
