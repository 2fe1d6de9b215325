// Reading the update description and deciding whether an update is due.
#include "UpdateDescription.h"

#include <gtest/gtest.h>

namespace {

using Verdict = UpdateDescription::Verdict;

TEST(UpdateDescription, SplitsVersionItemsAndRunTarget) {
    const auto description =
        UpdateDescription::Parse("#3.1.2#http://u/v/a.dll^#http://u/b.bmp^Skin\\Default#@VekRun.exe");
    EXPECT_EQ(description.Version(), "3.1.2");
    ASSERT_EQ(description.Items().size(), 2u);
    EXPECT_EQ(description.Items()[0].fileUrl, "http://u/v/a.dll");
    EXPECT_EQ(description.Items()[0].subfolder, "");
    EXPECT_EQ(description.Items()[0].relativePath, "a.dll");
    EXPECT_EQ(description.Items()[1].fileUrl, "http://u/b.bmp");
    EXPECT_EQ(description.Items()[1].subfolder, "Skin\\Default");
    EXPECT_EQ(description.Items()[1].relativePath, "Skin\\Default\\b.bmp");
    EXPECT_EQ(description.RunTarget(), "VekRun.exe");
}

TEST(UpdateDescription, EdgesOfTheGrammar) {
    const struct {
        const char* text;
        const char* version;
        std::vector<std::string> relativePaths;
        const char* runTarget;
    } cases[] = {
        // Text after the last "#" of the list is no item.
        {"#1.2#u/a.dll^#u/b.dll^@", "1.2", {"a.dll"}, ""},
        // No "#" after the version: an empty version and no items.
        {"#2.0.1.600@x", "", {}, "x"},
        // An item without "^" after its first character has no address.
        {"#2#u/a.dll#^x#@", "2", {"", ""}, ""},
        // Only the first "@" splits; the run target is the rest.
        {"#2#u/a^s#@a@b", "2", {"s\\a"}, "a@b"},
        // The file name is the text after the address's last "/".
        {"#2#nofolder^#http://h/p/^dir#@", "2", {"nofolder", "dir\\"}, ""},
        // Subfolders and names are 8-bit text, kept byte for byte.
        {"#2#http://h/\xc4\xa3\xb0\xe5.ini^\xc5\xe4\xd6\xc3#@", "2", {"\xc5\xe4\xd6\xc3\\\xc4\xa3\xb0\xe5.ini"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto description = UpdateDescription::Parse(c.text);
        EXPECT_EQ(description.Version(), c.version);
        std::vector<std::string> relativePaths;
        for (const UpdateItem& item : description.Items()) relativePaths.push_back(item.relativePath);
        EXPECT_EQ(relativePaths, c.relativePaths);
        EXPECT_EQ(description.RunTarget(), c.runTarget);
    }
}

TEST(UpdateDescription, DecidesWhatToDo) {
    const struct {
        const char* text;
        const char* installed;
        Verdict verdict;
    } cases[] = {
        {"#2.0.1.600#@", "2.0.1.531", Verdict::Download},
        {"#2.0.1.600#@", "2.0.1.600", Verdict::UpToDate},
        {"#2.0.1.531#@", "2.0.1.600", Verdict::UpToDate},
        {"#2.0.10.1#@", "2.0.1.99", Verdict::Download},
        {"#2.1#@", "2.0.1.531", Verdict::Download},
        {"#1#@", "", Verdict::Download},
        {"#0#@", "", Verdict::UpToDate},
        {"#2.0.1.600@", "1.0", Verdict::UpToDate},
        {"#99999999999.0#@", "1.0", Verdict::UpToDate},
        {"#2.0.1.600#@", "2.0.1.5x", Verdict::UpToDate},
        {"#2.0.1.600#@", "4294967297", Verdict::UpToDate},
        {"Error", "1.0", Verdict::Failure},
        {"@VekRun.exe", "1.0", Verdict::Failure},
        {"", "1.0", Verdict::Failure},
        {"<html>2.0.1.600</html>@", "1.0", Verdict::NetworkTrouble},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " over " + c.installed);
        EXPECT_EQ(UpdateDescription::Parse(c.text).Check(c.installed), c.verdict);
    }
}

}  // namespace
