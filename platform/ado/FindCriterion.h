#pragma once
// A Recordset::Find criterion: "Column op value", where op is one of
// = <> < > <= >= LIKE and the value is a 'text', a #date# or a number.
// Texts compare ignoring ASCII case; a number criterion on a text value, or a
// text one on a number, compares as numbers when both read as numbers.
#include "_variant_t.h"

#include <string>

class FindCriterion {
public:
    // Raises _com_error when the criterion cannot be read.
    explicit FindCriterion(const std::wstring& criterion);

    const std::wstring& Column() const { return column_; }
    bool Matches(const _variant_t& value) const;

private:
    int Compare(const _variant_t& value) const;

    std::wstring column_;
    std::wstring operator_;
    std::wstring literal_;
    bool dateLiteral_ = false;
};
