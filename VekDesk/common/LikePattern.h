#pragma once
// LIKE patterns made of outside text: the text matches itself, so a '%' or
// '_' in it is no wildcard. The statement names the escape character after
// the marker the pattern is bound to: "Content LIKE ? ESCAPE '\'".
#include <string>
#include <string_view>

class LikePattern {
public:
    static constexpr const char* ESCAPE_CLAUSE = "ESCAPE '\\'";

    // Matches every text that contains `text`.
    static std::wstring Containing(std::wstring_view text);
};
