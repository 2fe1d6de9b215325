#pragma once
// A value as the data layer hands it over: empty, null, integer, double,
// boolean, text or date. Dates carry their 'YYYY-MM-DD HH:MM:SS' text.
// Conversions that cannot be made (null to a number, "abc" to a number) raise
// _com_error, as a failed variant conversion does.
#include <string>
#include <string_view>

class _variant_t {
public:
    enum class Kind { Empty, Null, Integer, Double, Bool, Text, Date };

    _variant_t() = default;
    _variant_t(int value) : kind_(Kind::Integer), integer_(value) {}
    _variant_t(long value) : kind_(Kind::Integer), integer_(value) {}
    _variant_t(long long value) : kind_(Kind::Integer), integer_(value) {}
    _variant_t(double value) : kind_(Kind::Double), double_(value) {}
    _variant_t(bool value) : kind_(Kind::Bool), integer_(value ? 1 : 0) {}
    _variant_t(const wchar_t* text) : kind_(Kind::Text), text_(text) {}
    _variant_t(std::wstring text) : kind_(Kind::Text), text_(std::move(text)) {}
    // 8-bit text is taken as UTF-8.
    _variant_t(const char* text);

    static _variant_t Null();
    // Raises _com_error when the text is no date; the text is left as it was then.
    static _variant_t Date(std::wstring&& text);
    static _variant_t Date(const std::wstring& text) { return Date(std::wstring(text)); }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }

    explicit operator long long() const;
    explicit operator long() const { return static_cast<long>(static_cast<long long>(*this)); }
    explicit operator int() const { return static_cast<int>(static_cast<long long>(*this)); }
    explicit operator double() const;
    explicit operator bool() const;
    // Text form: numbers in decimal, dates as stored, empty as "".
    explicit operator std::wstring() const&;
    // The same, the text taken over rather than copied.
    explicit operator std::wstring() &&;
    // Text and dates: the text as kept, without a copy; other kinds: empty.
    const std::wstring& StoredText() const { return text_; }
    // The same kind holding the same value.
    bool operator==(const _variant_t& other) const = default;

private:
    [[noreturn]] void ThrowMismatch() const;

    Kind kind_ = Kind::Empty;
    long long integer_ = 0;
    double double_ = 0;
    std::wstring text_;
};
