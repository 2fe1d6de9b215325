#include "LogFile.h"
#include "TestProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <thread>
#include <vector>

using sys::LogFile;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const std::regex kStamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} )");

TEST(LogFile, SystemLogLivesInTheProgramFolder) {
    EXPECT_EQ(LogFile::SystemPath(), TestProgramFolder::Path() / "log.txt");
}

TEST(LogFile, AppendsOneTimestampedUtf8LinePerCall) {
    ASSERT_TRUE(LogFile::Write("Source = ADO\tDescription = 打开失败"));
    ASSERT_TRUE(LogFile::Write(L"清除自动启动项键值失败"));
    auto lines = Lines(TestProgramFolder::Path() / "log.txt");
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_TRUE(std::regex_search(l, kStamp)) << l;
    EXPECT_EQ(lines[0].substr(20), "Source = ADO\tDescription = 打开失败");
    EXPECT_EQ(lines[1].substr(20), "清除自动启动项键值失败");
    EXPECT_EQ(LogFile::FormatLine("x").size(), 21u);
}

TEST(LogFile, OwnPathAndFailure) {
    LogFile log(TestProgramFolder::Path() / "VekUpdate.log");
    EXPECT_TRUE(log.Append("a"));
    EXPECT_EQ(Lines(log.Path()).size(), 1u);
    EXPECT_FALSE(LogFile(TestProgramFolder::Path() / "missing" / "x.log").Append("a"));
}

TEST(LogFile, LinesFromManyThreadsStayWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) LogFile::Write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    auto lines = Lines(TestProgramFolder::Path() / "log.txt");
    ASSERT_EQ(lines.size(), 400u);
    const std::regex whole(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} thread \d line \d+$)");
    for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l, whole)) << l;
}

}  // namespace
