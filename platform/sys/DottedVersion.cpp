/*
 * Parses dotted decimal versions into a vector of numbers and orders two versions number by
 * number, with the shorter one padded by zeros.
 */
#include "DottedVersion.h"

#include <algorithm>
#include <limits>

namespace sys {

std::optional<DottedVersion> DottedVersion::Parse(std::string_view text) {
    DottedVersion version;
    std::int64_t number = 0;
    bool inNumber = false;
    for (const char c : text) {
        // A dot closes a number only after at least one digit; a leading dot or two dots in a row
        // fall through to the digit check and fail.
        if (c == '.' && inNumber) {
            version.numbers_.push_back(static_cast<std::int32_t>(number));
            number = 0;
            inNumber = false;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
        // Checked after each digit, so the 64-bit accumulator cannot overflow before the text is
        // rejected.
        if (number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        inNumber = true;
    }
    // Empty text or a trailing dot ends here with nullopt.
    if (!inNumber) return std::nullopt;
    version.numbers_.push_back(static_cast<std::int32_t>(number));
    return version;
}

std::strong_ordering DottedVersion::operator<=>(const DottedVersion& other) const {
    const std::size_t count = std::max(numbers_.size(), other.numbers_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t mine = i < numbers_.size() ? numbers_[i] : 0;
        const std::int32_t theirs = i < other.numbers_.size() ? other.numbers_[i] : 0;
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

}  // namespace sys
