/*
 * Recognizes a date written year-first (2009-11-4) or year-last (11/4/2009), with an optional time
 * after blanks, checks it against the calendar, and rewrites it as yyyy-mm-dd hh:mm:ss.
 * IsCanonical checks whether a wide text already has exactly that form, and Now writes the local
 * time in it.
 */
#include "DateText.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads a run of digits; fails on no digit or more than maxDigits.
bool ReadDigits(std::string_view text, size_t& pos, size_t maxDigits, int& value, size_t& digits) {
    value = 0;
    digits = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // The count rises before the check, so with maxDigits 4 the fifth digit fails the read:
        // "20091" is refused.
        if (++digits > maxDigits) return false;
        value = value * 10 + (text[pos++] - '0');
    }
    return digits > 0;
}

// Numbers separated by one of the given separators, e.g. "2009-11-4".
bool ReadGroup(std::string_view text, size_t& pos, const char* separators, std::vector<std::pair<int, size_t>>& numbers,
               size_t maxCount) {
    char separator = 0;
    while (true) {
        int value = 0;
        size_t digits = 0;
        if (!ReadDigits(text, pos, 4, value, digits)) return false;
        numbers.emplace_back(value, digits);
        // At maxCount numbers the read stops with pos on the next character, whatever it is.
        if (numbers.size() == maxCount || pos >= text.size()) return true;
        const char next = text[pos];
        const bool isSeparator = std::string_view(separators).find(next) != std::string_view::npos;
        // The first separator fixes the only one allowed: "2009-11/4" stops after 11 with two
        // numbers, which ReadDate rejects.
        if (!isSeparator || (separator && next != separator)) return true;
        separator = next;
        ++pos;
    }
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValid(const Parts& p) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years run 100 to 9999; February has 29 days only in leap years, so 1900-02-29 fails and
    // 2000-02-29 passes.
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1) return false;
    const int days = kDays[p.month - 1] + (p.month == 2 && IsLeapYear(p.year) ? 1 : 0);
    return p.day <= days && p.hour < 24 && p.minute < 60 && p.second < 60;
}

bool ReadDate(std::string_view text, size_t& pos, Parts& p) {
    std::vector<std::pair<int, size_t>> numbers;
    if (!ReadGroup(text, pos, "-/", numbers, 3) || numbers.size() != 3) return false;
    if (numbers[0].second == 4) {
        p = {numbers[0].first, numbers[1].first, numbers[2].first};
    } else if (numbers[2].second == 4) {
        p = {numbers[2].first, numbers[0].first, numbers[1].first};
    } else {
        return false;
    }
    // The two non-year numbers must have at most two digits; when both ends have four, year-first
    // wins and "2009-11-2009" fails here.
    return numbers[1].second <= 2 && numbers[numbers[0].second == 4 ? 2 : 0].second <= 2;
}

bool ReadTime(std::string_view text, size_t& pos, Parts& p) {
    std::vector<std::pair<int, size_t>> numbers;
    // Hours and minutes are required; seconds default to 0.
    if (!ReadGroup(text, pos, ":", numbers, 3) || numbers.size() < 2) return false;
    for (const auto& n : numbers)
        if (n.second > 2) return false;
    p.hour = numbers[0].first;
    p.minute = numbers[1].first;
    p.second = numbers.size() == 3 ? numbers[2].first : 0;
    return true;
}

std::string Format(const Parts& p) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buffer;
}

}  // namespace

std::optional<std::string> DateText::Normalize(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    Parts parts;
    if (!ReadDate(text, pos, parts)) return std::nullopt;
    size_t blanks = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos, ++blanks;
    // A time must follow at least one blank, so "2009-11-04T10:00" fails, while trailing blanks
    // alone are allowed.
    if (pos < text.size() && (blanks == 0 || !ReadTime(text, pos, parts))) return std::nullopt;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos != text.size() || !IsValid(parts)) return std::nullopt;
    // E.g. " 11/4/2009 9:05 " reads 11, 4, 2009 and 9, 05, skips the last blank, and gives
    // "2009-11-04 09:05:00"; a date alone gets 00:00:00.
    return Format(parts);
}

bool DateText::IsCanonical(std::wstring_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return false;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        if (kShape[i] == 'd' ? !digit : text[i] != static_cast<wchar_t>(kShape[i])) return false;
    }
    const auto number = [&](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - L'0');
        return value;
    };
    // The shape fixes digits and separators; the calendar check still refuses "2009-02-29
    // 00:00:00".
    return IsValid({number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)});
}

std::string DateText::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Format({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}
