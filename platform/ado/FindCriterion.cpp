/*
 * Parses one Find criterion into a column, a lower-cased operator and a literal, then tests values
 * against it. The constructor reads these in a fixed order and refuses anything left over. Matches
 * sends LIKE to the pattern matcher and every other operator to Compare, which picks number, date
 * or folded-text order.
 */
#include "FindCriterion.h"

#include "AdoEnums.h"
#include "DateText.h"
#include "WideText.h"
#include "_com_error.h"

#include <cwchar>
#include <cwctype>

namespace {

[[noreturn]] void RefuseCriterion(const std::wstring& criterion) {
    throw _com_error(adErrGeneric, L"Arguments are of the wrong type, are out of acceptable range: " + criterion,
                     L"ADODB.Recordset");
}

void SkipBlanks(const std::wstring& text, size_t& i) {
    while (i < text.size() && text[i] == L' ') ++i;
}

// Characters above 0x7F count, so non-ASCII names need no brackets.
bool IsNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_' || c > 0x7F; }

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

std::wstring Folded(std::wstring text) {
    for (wchar_t& c : text) c = FoldAscii(c);
    return text;
}

bool ReadNumber(const std::wstring& text, double& value) {
    // Without this an empty text would pass, since wcstod stops at the terminator; text with a
    // remainder such as "12ab" also fails.
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    value = std::wcstod(text.c_str(), &end);
    return *end == L'\0';
}

// '%' and '*' match any run, '_' and '?' one character; ASCII case is ignored.
bool Like(const std::wstring& text, const std::wstring& pattern) {
    // Backtracks only to the latest star, retrying it with one more text character. For "a%c"
    // against "abbc": a matches, % is recorded, each b fails against c and is absorbed, then c
    // matches.
    size_t t = 0, p = 0, starPattern = std::wstring::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == L'%' || pattern[p] == L'*')) {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'_' || pattern[p] == L'?' || FoldAscii(pattern[p]) == FoldAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starPattern != std::wstring::npos) {
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == L'%' || pattern[p] == L'*')) ++p;
    return p == pattern.size();
}

template <typename T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::wstring ReadLiteral(const std::wstring& criterion, size_t& i, bool& isDate) {
    const wchar_t quote = criterion[i];
    // An unquoted literal runs to the end of the criterion, minus trailing blanks.
    if (quote != L'\'' && quote != L'#') {
        std::wstring rest = criterion.substr(i);
        i = criterion.size();
        return rest.substr(0, rest.find_last_not_of(L' ') + 1);
    }
    isDate = quote == L'#';
    std::wstring literal;
    for (++i; i < criterion.size(); ++i) {
        if (criterion[i] != quote) {
            literal += criterion[i];
        } else if (quote == L'\'' && i + 1 < criterion.size() && criterion[i + 1] == L'\'') {
            literal += criterion[++i];
        } else {
            ++i;
            return literal;
        }
    }
    RefuseCriterion(criterion);
}

}  // namespace

FindCriterion::FindCriterion(const std::wstring& criterion) {
    size_t i = 0;
    SkipBlanks(criterion, i);
    if (i < criterion.size() && criterion[i] == L'[') {
        const size_t close = criterion.find(L']', i);
        if (close == std::wstring::npos) RefuseCriterion(criterion);
        column_ = criterion.substr(i + 1, close - i - 1);
        i = close + 1;
    } else {
        while (i < criterion.size() && IsNameChar(criterion[i])) column_ += criterion[i++];
    }
    SkipBlanks(criterion, i);
    // Two-character operators come first so "<=" is not read as "<"; LIKE must be followed by a
    // blank, which is dropped from the stored operator.
    static const wchar_t* const kOperators[] = {L"<=", L">=", L"<>", L"=", L"<", L">", L"LIKE "};
    for (const wchar_t* op : kOperators) {
        const size_t length = std::wcslen(op);
        if (::wcsncasecmp(criterion.c_str() + i, op, length) == 0) {
            operator_ = Folded(std::wstring(op, length - (op[length - 1] == L' ' ? 1 : 0)));
            i += length;
            break;
        }
    }
    SkipBlanks(criterion, i);
    if (column_.empty() || operator_.empty() || i >= criterion.size()) RefuseCriterion(criterion);
    literal_ = ReadLiteral(criterion, i, dateLiteral_);
    SkipBlanks(criterion, i);
    // Any text after the literal, such as a second condition, is refused.
    if (i != criterion.size()) RefuseCriterion(criterion);
}

bool FindCriterion::Matches(const _variant_t& value) const {
    // Null and empty values match no operator, <> included.
    if (value.IsNull() || value.IsEmpty()) return false;
    if (operator_ == L"like") return Like(static_cast<std::wstring>(value), literal_);
    const int order = Compare(value);
    if (operator_ == L"=") return order == 0;
    if (operator_ == L"<>") return order != 0;
    if (operator_ == L"<") return order < 0;
    if (operator_ == L">") return order > 0;
    if (operator_ == L"<=") return order <= 0;
    return order >= 0;
}

int FindCriterion::Compare(const _variant_t& value) const {
    const std::wstring text = static_cast<std::wstring>(value);
    double number = 0, wanted = 0;
    const bool numericLiteral = ReadNumber(literal_, wanted);
    const auto kind = value.GetKind();
    // Numeric and Boolean values compare as doubles and require a numeric literal.
    if (kind == _variant_t::Kind::Integer || kind == _variant_t::Kind::Double || kind == _variant_t::Kind::Bool) {
        if (!numericLiteral) RefuseCriterion(column_ + L" " + operator_ + L" " + literal_);
        return Order(static_cast<double>(value), wanted);
    }
    // A date value or a #literal# compares as canonical date text, which sorts in time order; a
    // literal that is not a date falls through.
    if (kind == _variant_t::Kind::Date || dateLiteral_) {
        const auto date = DateText::Normalize(WideText::ToUtf8(literal_));
        if (date) return Order(WideText::ToUtf8(text), *date);
    }
    // Texts that both read as numbers compare by value: "9" < "10" holds here though "9" sorts
    // after "10" as text.
    if (numericLiteral && ReadNumber(text, number)) return Order(number, wanted);
    return Order(Folded(text), Folded(literal_));
}
