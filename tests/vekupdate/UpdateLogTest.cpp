// The updater's log: one stamped 8-bit line per call, never longer than 4 KB.
#include "UpdateLog.h"

#include <gtest/gtest.h>

#include <regex>

#include "Gbk.h"
#include "TestProgramFolder.h"
#include "UpdateFiles.h"

namespace {

TEST(UpdateLog, WritesStampedLinesCutAtAWholeCharacter) {
    const std::string format = sys::Gbk::FromWide(L"移动文件%s失败");
    ASSERT_TRUE(WriteLog(format.c_str(), "a.dll"));
    // 5000 bytes of double-byte characters: the line ends at a whole one.
    ASSERT_TRUE(WriteLog("%s", std::string(5000, '\xb0').c_str()));

    const std::string log = UpdateFiles::Read(TestProgramFolder::Path() / "VekUpdate.log");
    const std::size_t lineEnd = log.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string first = log.substr(0, lineEnd);
    EXPECT_TRUE(std::regex_match(first, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d .*)"))) << first;
    EXPECT_EQ(first.substr(20), sys::Gbk::FromWide(L"移动文件a.dll失败"));
    const std::string second = log.substr(lineEnd + 1, log.size() - lineEnd - 2);
    EXPECT_EQ(second.size(), 20u + 4074u);
    EXPECT_EQ(second.substr(20), std::string(4074, '\xb0'));
}

TEST(UpdateLog, AnUnwritableLogIsReported) {
    std::filesystem::create_directory(TestProgramFolder::Path() / "VekUpdate.log");
    EXPECT_FALSE(WriteLog("%d", 1));
}

}  // namespace
