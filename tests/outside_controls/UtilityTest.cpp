#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CUtility.h"
#include "SoundRecorder.h"
#include "TestProgramFolder.h"

namespace {

CUtility* Utility() { return CUtility::Instance(); }

class PasswordFormTest : public testing::TestWithParam<std::string> {};

TEST_P(PasswordFormTest, RoundTripsWithoutNulAndKeepsItsLength) {
    const std::string password = GetParam();
    std::vector<char> buffer(1024, '\0');
    std::memcpy(buffer.data(), password.data(), password.size());
    Utility()->EncryptString(buffer.data());
    const std::string stored(buffer.data());
    EXPECT_EQ(stored.size(), password.size());
    if (password.find_first_of("0123456789abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
        EXPECT_NE(stored, password);
    }
    Utility()->DecryptString(buffer.data());
    EXPECT_EQ(std::string(buffer.data()), password);
}

std::string AllNonNulBytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Passwords, PasswordFormTest,
                         testing::Values(std::string(), "1234", "p@ss w0rd~!", std::string("\xc3\xdc\xc2\xeb" "abc"),
                                         AllNonNulBytes(), std::string(1023, 'z')),
                         [](const testing::TestParamInfo<std::string>& info) { return "Case" + std::to_string(info.index); });

TEST(UtilityTest, SpellsChineseAsPinyin) {
    EXPECT_EQ(Utility()->ChineseToSpell(L"中国"), L"zhongguo");
    EXPECT_EQ(Utility()->ChineseToSpell(L"客服abc 1"), L"kefuabc 1");
    EXPECT_EQ(Utility()->ChineseToSpell1(L"王经理"), L"wjl");
    EXPECT_EQ(Utility()->ChineseToSpell(L"hello"), L"hello");
    EXPECT_TRUE(Utility()->IsChinese(L"abc中"));
    EXPECT_FALSE(Utility()->IsChinese(L"abc，!"));
}

TEST(UtilityTest, IniValuesRoundTripUnderTheProgramFolder) {
    ASSERT_TRUE(Utility()->WriteIniString("Info", "Title", "\xd6\xd0\xce\xc4title", "VekClient.ini"));
    ASSERT_TRUE(Utility()->WriteIniInt("User", "AutoLogin", 1, "VekClient.ini"));
    EXPECT_TRUE(std::filesystem::exists(TestProgramFolder::Path() / "VekClient.ini"));
    EXPECT_EQ(Utility()->ReadIniInt("User", "AutoLogin", "VekClient.ini"), 1);
    EXPECT_EQ(Utility()->ReadIniInt("User", "Missing", "VekClient.ini", 7), 7);

    char buffer[64];
    int size = sizeof buffer;
    ASSERT_TRUE(Utility()->ReadIniString("Info", "Title", buffer, size, "VekClient.ini"));
    EXPECT_STREQ(buffer, "\xd6\xd0\xce\xc4title");
    EXPECT_EQ(size, 9);

    wchar_t wide[64];
    size = 64;
    ASSERT_TRUE(Utility()->ReadIniStringW(L"Info", L"Title", wide, size, L"VekClient.ini"));
    EXPECT_EQ(std::wstring(wide), L"中文title");
    size = 64;
    EXPECT_FALSE(Utility()->ReadIniStringW(L"Info", L"Missing", wide, size, L"VekClient.ini"));
    EXPECT_EQ(size, 0);
}

TEST(UtilityTest, IniTextIsCutAtAWholeCharacterToFitItsBuffer) {
    ASSERT_TRUE(Utility()->WriteIniString("Info", "Title", "a\xd6\xd0\xce\xc4", "VekClient.ini"));
    char buffer[5];
    int size = sizeof buffer;
    ASSERT_TRUE(Utility()->ReadIniString("Info", "Title", buffer, size, "VekClient.ini"));
    EXPECT_STREQ(buffer, "a\xd6\xd0");
    EXPECT_EQ(size, 3);
}

TEST(UtilityTest, FullPathsLieUnderTheProgramFolder) {
    EXPECT_EQ(Utility()->GetFullPath("%d\\userdata.dat", 1001), (TestProgramFolder::Path() / "1001" / "userdata.dat").string());
    EXPECT_EQ(Utility()->GetFullPath(), (TestProgramFolder::Path() / "").string());
    EXPECT_EQ(Utility()->GetFullPath("%s", "100% sure"), (TestProgramFolder::Path() / "100% sure").string());
}

TEST(UtilityTest, SplitsWideTextIntoFields) {
    std::vector<std::wstring> fields{L"stale"};
    EXPECT_EQ(Utility()->StringToVector(L"a\x02\x02" L"c", fields, L'\x02'), 3);
    EXPECT_EQ(fields, (std::vector<std::wstring>{L"a", L"", L"c"}));
    EXPECT_EQ(Utility()->StringToVector(L"", fields, L'\x02'), 1);
}

TEST(UtilityTest, CompanyAndAdministratorComeFromTheUserId) {
    struct Case {
        int userId;
        int company;
        bool admin;
    };
    for (const Case c : {Case{1001, 1, true}, Case{1002, 1, false}, Case{25001, 25, true}, Case{25000, 25, false}, Case{0, 0, false}}) {
        EXPECT_EQ(Utility()->GetComId(c.userId), c.company) << c.userId;
        EXPECT_EQ(Utility()->IsAdmin(c.userId), c.admin) << c.userId;
    }
}

TEST(UtilityTest, ExportsAnEmbeddedFileByteForByte) {
    std::filesystem::create_directory(TestProgramFolder::Path() / "1001");
    ASSERT_TRUE(Utility()->ExportFile(9999, "1001\\info.ini"));
    std::ifstream exported(TestProgramFolder::Path() / "1001" / "info.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\xef\xbb\xbf\r\n[Info]\r\nTitle=\r\n");
    EXPECT_FALSE(Utility()->ExportFile(9998, "1001\\other.ini"));
}

TEST(UtilityTest, ChecksWholeTextAgainstAPattern) {
    EXPECT_TRUE(Utility()->Checkout(L"12345", L"^\\d{5,11}$"));
    EXPECT_FALSE(Utility()->Checkout(L"1234", L"^\\d{5,11}$"));
    EXPECT_TRUE(Utility()->Checkout(L"a.b@c.com", L"^[\\w-]+(\\.[\\w-]+)*@[\\w-]+(\\.[\\w-]+)+$"));
    EXPECT_FALSE(Utility()->Checkout(L"x", L"(unclosed"));
}

// A sound may come with every line: its file is found under the program
// folder when first played, not again at each play; another program folder
// has its own.
TEST(UtilityTest, ASoundFileIsFoundOncePerProgramFolder) {
    SoundRecorder sounds;
    const auto putSound = [](const char* name) {
        const std::filesystem::path folder = TestProgramFolder::Path() / "vocality";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << "RIFF";
        return folder / name;
    };
    const std::filesystem::path first = putSound("Alarm3.wav");
    Utility()->MyPlaySound("vocality\\alarm3.wav");
    std::filesystem::rename(first, first.parent_path() / "ALARM3.WAV");
    Utility()->MyPlaySound("vocality\\alarm3.wav");
    TestProgramFolder::Begin();
    const std::filesystem::path second = putSound("ALARM3.WAV");
    Utility()->MyPlaySound("vocality\\alarm3.wav");
    EXPECT_EQ(sounds.played, (std::vector<std::filesystem::path>{first, first, second}));
}

TEST(UtilityTest, FileHelpersWorkUnderTheProgramFolder) {
    const auto root = TestProgramFolder::Path();
    std::filesystem::create_directory(root / "Update");
    std::ofstream(root / "Update" / "VekFile.exe") << "new";
    std::ofstream(root / "VekFile.exe") << "old";
    EXPECT_EQ(Utility()->IsUpdateFolder(), 1);
    EXPECT_EQ(Utility()->IsEqualFileSize("Update\\VekFile.exe", "VekFile.exe"), 1);
    EXPECT_EQ(Utility()->IsEqualFileSize("Update\\VekFile.exe", "Missing.exe"), 0);
    EXPECT_TRUE(Utility()->IsMoveFile("Update\\VekFile.exe", ""));
    EXPECT_EQ(Utility()->IsFileExists("Update\\VekFile.exe"), 0);
    std::ofstream(root / "Update" / "a.upg") << "a";
    Utility()->DeleFolderFile("Update");
    EXPECT_TRUE(std::filesystem::is_empty(root / "Update"));
    EXPECT_EQ(Utility()->IsProcess("no-such-program.exe"), 0);
}

}  // namespace
