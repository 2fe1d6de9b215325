#pragma once
// Numbers that page scripts pass as decimal texts (user ids, web ids). Only
// a whole decimal int32 counts: an optional sign and digits, nothing else.
#include <cstdint>
#include <optional>

class PageNumber {
public:
    // Nothing for null, empty, stray characters or a value outside int32;
    // each refusal is logged with what `field` names.
    static std::optional<std::int32_t> Parse(const wchar_t* text, const char* field);
};
