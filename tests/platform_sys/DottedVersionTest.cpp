#include "DottedVersion.h"

#include <gtest/gtest.h>

using sys::DottedVersion;

namespace {

TEST(DottedVersion, ComparesNumberByNumber) {
    const struct {
        const char* left;
        const char* right;
        int order;  // -1 left older, 0 same, 1 left newer
    } cases[] = {
        {"2.0.1.600", "2.0.1.531", 1},
        {"2.0.1.600", "2.0.1.600", 0},
        {"2.0.10.1", "2.0.1.99", 1},
        {"2.1", "2.0.1.531", 1},
        {"2.1", "2.1.0.0", 0},
        {"2.1.0.1", "2.1", 1},
        {"10", "9.99.99", 1},
        {"007.1", "7.1", 0},
        {"2147483647", "2147483646.9", 1},
        {"0", "0.0.1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const auto left = DottedVersion::Parse(c.left);
        const auto right = DottedVersion::Parse(c.right);
        ASSERT_TRUE(left && right);
        // The first check compares left with right.
        EXPECT_EQ(*left <=> *right, c.order < 0 ? std::strong_ordering::less
                                    : c.order > 0 ? std::strong_ordering::greater
                                                  : std::strong_ordering::equal);
        // The second check swaps the sides; 0 <=> order flips the expected result, so order 1
        // expects less.
        EXPECT_EQ(*right <=> *left, 0 <=> c.order);
    }
}

TEST(DottedVersion, RefusesWhatIsNotDigitsAndDots) {
    // Refused: empty parts, any non-digit including signs and blanks, and any part above
    // 2147483647, whether it is the first part or a later one.
    for (const char* text : {"", ".", "2.", ".2", "2..1", "2.0.1.531a", "v2.0", "2,0", " 2.0", "-1", "2.0.-1",
                             "2147483648", "1.99999999999999999999", "2.0.4294967297"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DottedVersion::Parse(text));
    }
}

}  // namespace
