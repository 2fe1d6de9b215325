/*
 * Checks that GUIDs come out as uppercase hexadecimal in braces with 8-4-4-4-12 grouping and 38
 * characters, in both the 8-bit and the wide form, and that two calls differ.
 */
#include "Guid.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

TEST(Guid, RegistryFormat) {
    const std::regex format(R"(^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}$)");
    std::string a = sys::Guid::NewA();
    std::string b = sys::Guid::NewA();
    EXPECT_TRUE(std::regex_match(a, format)) << a;
    EXPECT_NE(a, b);
    std::wstring w = sys::Guid::New();
    ASSERT_EQ(w.size(), 38u);
    EXPECT_TRUE(std::regex_match(std::string(w.begin(), w.end()), format));
}

}  // namespace
