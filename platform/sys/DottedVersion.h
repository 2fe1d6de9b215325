#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sys {

// A version written as numbers with dots between them ("2.0.1.531"),
// compared number by number from the left; missing numbers at the end count
// as 0, so 2.1 equals 2.1.0 and 2.0.10.1 is newer than 2.0.1.99.
class DottedVersion {
public:
    // nullopt unless the text is one or more runs of decimal digits with one
    // dot between runs, each number at most 2147483647.
    static std::optional<DottedVersion> Parse(std::string_view text);

    std::strong_ordering operator<=>(const DottedVersion& other) const;
    bool operator==(const DottedVersion& other) const { return (*this <=> other) == 0; }

private:
    std::vector<std::int32_t> numbers_;
};

}  // namespace sys
