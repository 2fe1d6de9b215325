/*
 * Tests the text table. CTextInfo::Instance reads the Language key from VekClient.ini and, when
 * the named file exists under Language, takes its [Translation] values over the built-in defaults.
 * TearDown calls Release, so each test's first Instance call reads whatever files that test wrote
 * beforehand. The tests cover the defaults, partial and case-insensitive replacement, per-key
 * length caps, the rule that a translation must keep its default's placeholders (with a log line
 * for each rejected key), Fill, and reloading.
 */
#include "common/CTextInfo.h"
#include "TestProgramFolder.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct KeyText {
    CTextInfo::Key key;
    std::wstring text;
};

// The temporary stream is written and closed by the end of the statement, so the file is complete
// before anything reads it.
void WriteClientIni(const std::string& body) { std::ofstream(TestProgramFolder::Path() / "VekClient.ini") << body; }

void ChooseLanguage(const std::string& name) { WriteClientIni("[Info]\r\nLanguage=" + name + "\r\n"); }

// A language file as translators ship it: UTF-16 LE with a byte-order mark.
void WriteLanguageFile(const std::string& name, const std::wstring& lines) {
    fs::create_directories(TestProgramFolder::Path() / "Language");
    // Converting through QString yields UTF-16 code units whatever the width of wchar_t.
    const std::u16string text = QString::fromStdWString(L"[Translation]\r\n" + lines).toStdU16String();
    std::ofstream file(TestProgramFolder::Path() / "Language" / (name + ".ini"), std::ios::binary);
    file.write("\xFF\xFE", 2);
    // Each code unit is written low byte first, matching the FF FE byte-order mark.
    for (char16_t unit : text) file.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
}

void UseTranslation(const std::wstring& lines) {
    ChooseLanguage("Test");
    WriteLanguageFile("Test", lines);
}

std::string LogText() {
    std::ifstream log(TestProgramFolder::Path() / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

// Always goes through the singleton, so the result depends on the files present when Instance was
// first called since the last Release.
std::wstring Text(CTextInfo::Key key) { return CTextInfo::Instance()->Get(key).str(); }

// Every text of a table loaded without a language file.
std::vector<std::wstring> DefaultTexts() {
    // A local table separate from the singleton, used as the reference for the default texts.
    CTextInfo defaults;
    std::vector<std::wstring> texts;
    for (int key = 0; key < CTextInfo::KeyCount; ++key) texts.push_back(defaults.Get(CTextInfo::Key(key)).str());
    return texts;
}

class TextInfoTest : public testing::Test {
protected:
    void TearDown() override { CTextInfo::Release(); }
};

TEST_F(TextInfoTest, WithoutLanguageKeyEveryTextIsItsDefault) {
    // The ini has no Language key, so no language file is looked for.
    WriteClientIni("[Info]\r\nVer=1\r\n");
    const std::vector<KeyText> cases = {
        {CTextInfo::Online, L"在线"},
        {CTextInfo::UserListStatus, L"离线"},
        {CTextInfo::UserList, L"座席列表"},
        {CTextInfo::CtrlEnter, L"按 Ctrl+Enter 发送消息"},
        {CTextInfo::Send, L"直接发送"},
        {CTextInfo::VideoSet, L"视频设置"},
        {CTextInfo::ChatTitle, L"与 %s 对话中"},
        {CTextInfo::Page, L"当前第%d\\%d页"},
        {CTextInfo::SystemMsg, L"系统消息："},
        {CTextInfo::UT0058, L"Email：\r\n%s"},
        {CTextInfo::UT0099, L"编辑问题："},
        {CTextInfo::UT0109, L"将在%d秒后自动应答"},
        {CTextInfo::UT0125, L"所有文件 (*.*)|*.*||"},
        {CTextInfo::UT0126, L"%s\n系统消息：用户正在传送文件%s，请稍后……"},
        {CTextInfo::UT0128, L"系统消息：用户关闭聊天窗口。"},
        {CTextInfo::UT0137, L"完成：%.2f%%"},
        {CTextInfo::UT0138, L"完成：100%"},
        {CTextInfo::MT0002, L"用户在别的地方登录！"},
        {CTextInfo::MT0003, L"对不起，只有管理员才能查看！"},
        {CTextInfo::MT0051, L"此文件已经存在,你确定要覆盖吗？"},
        {CTextInfo::MT0082, L"修改失败"},
        {CTextInfo::MT0115, L"发送消息太长,请分条发送。"},
        {CTextInfo::MT0134, L"截屏转换失败！"},
        {CTextInfo::MT1003, L"导出失败，Error code：0x%6x"},
        {CTextInfo::MT1004, L"对不起，类别'%s'中已经存在显示名称为'%s'的项了，不能重复提交！"},
        {CTextInfo::MT1012, L"非法类别！"},
        {CTextInfo::MV0001, L"正在进行音频聊天,请退出该动作再重试"},
        {CTextInfo::MV0015, L"对方中止了视频聊天"},
        {CTextInfo::MV0017, L"连接服务器失败，请检查网络......"},
        {CTextInfo::MV0023, L" 您拒绝了对方的远程协助请求"},
        {CTextInfo::MV0024, L" 对方拒绝了您的远程协助请求"},
    };
    for (const KeyText& c : cases) EXPECT_EQ(Text(c.key), c.text) << c.key;
    // Only the start of MT0025 is checked.
    EXPECT_TRUE(Text(CTextInfo::MT0025).starts_with(L"电话输入非法\n格式："));
    // No key's default text is empty.
    for (int key = 0; key < CTextInfo::KeyCount; ++key) EXPECT_FALSE(Text(CTextInfo::Key(key)).empty()) << key;
}

TEST_F(TextInfoTest, ClientIniNamingAMissingLanguageFileGivesTheDefaults) {
    const std::vector<std::wstring> defaults = DefaultTexts();
    ChooseLanguage("Klingon");
    for (int key = 0; key < CTextInfo::KeyCount; ++key) EXPECT_EQ(Text(CTextInfo::Key(key)), defaults[key]) << key;
}

TEST_F(TextInfoTest, LanguageFileReplacesOnlyTheKeysItGives) {
    const std::vector<std::wstring> defaults = DefaultTexts();
    // The lower-case "mv0024" still replaces MV0024. The empty "MT0003=" leaves MT0003 at its
    // default, which the loop checks along with every other key.
    UseTranslation(L"MT0115=Too long!\r\nmv0024=Refused\r\nMT0003=\r\n");
    EXPECT_EQ(Text(CTextInfo::MT0115), L"Too long!");
    EXPECT_EQ(Text(CTextInfo::MV0024), L"Refused");
    for (int key = 0; key < CTextInfo::KeyCount; ++key) {
        if (key != CTextInfo::MT0115 && key != CTextInfo::MV0024) {
            EXPECT_EQ(Text(CTextInfo::Key(key)), defaults[key]) << key;
        }
    }
}

TEST_F(TextInfoTest, UserListFillsTheStatusWordAndTheListTitle) {
    // A single UserList line sets both the status word and the list title.
    UseTranslation(L"UserList=Offline\r\n");
    EXPECT_EQ(Text(CTextInfo::UserListStatus), L"Offline");
    EXPECT_EQ(Text(CTextInfo::UserList), L"Offline");
}

TEST_F(TextInfoTest, OverlongTranslationIsCutAtTheCapacity) {
    struct Case {
        CTextInfo::Key key;
        size_t written;
        size_t kept;
    };
    // Tracing the caps: 3000 characters are cut to 2047 and exactly 2047 are kept; GroupTitle
    // keeps 1023 of 1500, and Enter, Send and ToSendEdit keep 99 of 150.
    const std::vector<Case> cases = {
        {CTextInfo::MT0002, 3000, 2047}, {CTextInfo::MV0009, 2047, 2047}, {CTextInfo::GroupTitle, 1500, 1023},
        {CTextInfo::Enter, 150, 99},     {CTextInfo::Send, 150, 99},      {CTextInfo::ToSendEdit, 150, 99},
    };
    const std::wstring keys[] = {L"MT0002", L"MV0009", L"GroupTitle", L"Enter", L"Send", L"ToSendEdit"};
    std::wstring lines;
    for (size_t i = 0; i < cases.size(); ++i) lines += keys[i] + L"=" + std::wstring(cases[i].written, L'字') + L"\r\n";
    UseTranslation(lines);
    for (const Case& c : cases) EXPECT_EQ(Text(c.key), std::wstring(c.kept, L'字')) << c.key;
}

TEST_F(TextInfoTest, StatusWordKeepsTheFirstCharactersOfALongUserList) {
    UseTranslation(L"UserList=" + std::wstring(1500, L'x') + L"\r\n");
    // The status word gets the first 99 characters and the list title the first 1023.
    EXPECT_EQ(Text(CTextInfo::UserListStatus), std::wstring(99, L'x'));
    EXPECT_EQ(Text(CTextInfo::UserList), std::wstring(1023, L'x'));
}

struct PlaceholderCase {
    const wchar_t* key;
    CTextInfo::Key entry;
    std::wstring translation;
    bool taken;
};

TEST_F(TextInfoTest, TranslationIsTakenOnlyWithThePlaceholdersOfItsDefault) {
    // Accepted translations keep the default's conversions in type and count. They may change
    // flags, width or precision, such as %08X for %6x or %.1f for %.2f, and may contain %%.
    // Rejected ones change a conversion's type or count, or use %S, %ld, %*d, %1$s or %n.
    const std::vector<PlaceholderCase> cases = {
        {L"ChatTitle", CTextInfo::ChatTitle, L"Chatting with %s", true},
        {L"Page", CTextInfo::Page, L"Page %d of %d", true},
        {L"MT1003", CTextInfo::MT1003, L"Export failed, error 0x%08X", true},
        {L"UT0137", CTextInfo::UT0137, L"Done: %.1f%%", true},
        {L"UT0138", CTextInfo::UT0138, L"Done: 100%", true},
        {L"MT0036", CTextInfo::MT0036, L"Exported 100%% of the data", true},
        {L"MT1009", CTextInfo::MT1009, L"Hand over to (%d)?", false},
        {L"MT1004", CTextInfo::MT1004, L"'%s' exists already", false},
        {L"MT1010", CTextInfo::MT1010, L"%s sends (%s) to %s", false},
        {L"MT1005", CTextInfo::MT1005, L"User %S", false},
        {L"MT1008", CTextInfo::MT1008, L"At most %ld characters", false},
        {L"UT0109", CTextInfo::UT0109, L"Reply in %*d seconds", false},
        {L"MT1011", CTextInfo::MT1011, L"%1$s exists", false},
        {L"MT1000", CTextInfo::MT1000, L"Delete (%s)?%n", false},
        {L"MT0115", CTextInfo::MT0115, L"Too long: %s", false},
        {L"UT0136", CTextInfo::UT0136, L"0% done", false},
    };
    std::wstring lines;
    for (const PlaceholderCase& c : cases) lines += std::wstring(c.key) + L"=" + c.translation + L"\r\n";
    UseTranslation(lines);
    const std::vector<std::wstring> defaults = DefaultTexts();
    for (const PlaceholderCase& c : cases) {
        EXPECT_EQ(Text(c.entry), c.taken ? c.translation : defaults[c.entry]) << c.entry;
        // Each rejected key leaves the line "<key> is not taken" in log.txt, and accepted keys
        // leave none.
        const std::string logged = QString::fromWCharArray(c.key).toStdString() + " is not taken";
        EXPECT_EQ(LogText().find(logged) != std::string::npos, !c.taken) << c.entry;
    }
}

// The value goes in at the text placeholder only, as it stands.
TEST_F(TextInfoTest, FillPutsTheValueAtItsPlaceholderOnly) {
    // The value goes in verbatim: the "%s" inside it is not expanded. With the translation, the
    // "%%" in the text becomes a single "%" and the "%d" value stays literal.
    EXPECT_EQ(CTextInfo::Instance()->Fill(CTextInfo::MT1009, L"李%s工"), CString(L"您确定要把此次对话转接给(李%s工)?"));
    CTextInfo::Release();
    UseTranslation(L"MT1009=100%% sure: hand over to (%s)?\r\n");
    EXPECT_EQ(CTextInfo::Instance()->Fill(CTextInfo::MT1009, L"%d"), CString(L"100% sure: hand over to (%d)?"));
}

// A number goes in at its number placeholder; a text entry takes no number.
TEST_F(TextInfoTest, FillPutsANumberAtItsNumberPlaceholderOnly) {
    EXPECT_EQ(CTextInfo::Instance()->Fill(CTextInfo::UT0109, 3), CString(L"将在3秒后自动应答"));
    // A text entry given a number gets empty parentheses.
    EXPECT_EQ(CTextInfo::Instance()->Fill(CTextInfo::MT1009, 3), CString(L"您确定要把此次对话转接给()?"));
    CTextInfo::Release();
    UseTranslation(L"UT0109=100%% sure in %d s\r\n");
    EXPECT_EQ(CTextInfo::Instance()->Fill(CTextInfo::UT0109, 12), CString(L"100% sure in 12 s"));
}

TEST_F(TextInfoTest, LanguageIsReadOnceUntilRelease) {
    UseTranslation(L"Exit=Quit\r\n");
    EXPECT_EQ(Text(CTextInfo::Exit), L"Quit");
    // Rewriting the file has no effect until Release, because Instance read it once.
    WriteLanguageFile("Test", L"Exit=Leave\r\n");
    EXPECT_EQ(Text(CTextInfo::Exit), L"Quit");
    CTextInfo::Release();
    EXPECT_EQ(Text(CTextInfo::Exit), L"Leave");
}

TEST_F(TextInfoTest, InstanceStrEmptiesAndLoadTextRefills) {
    UseTranslation(L"Exit=Quit\r\n");
    CTextInfo* texts = CTextInfo::Instance();
    // InstanceStr empties every entry, defaults included. LoadText fills them again from the
    // defaults and the files and returns true.
    texts->InstanceStr();
    EXPECT_TRUE(texts->Get(CTextInfo::Exit).IsEmpty());
    EXPECT_TRUE(texts->Get(CTextInfo::Help).IsEmpty());
    EXPECT_TRUE(texts->LoadText());
    EXPECT_EQ(Text(CTextInfo::Exit), L"Quit");
    EXPECT_EQ(Text(CTextInfo::Help), L"帮助");
}

TEST_F(TextInfoTest, ShippedEnglishFileIsTakenWhole) {
    const fs::path shipped = fs::path(std::getenv("VEK_SOURCE_DIR")) / "Language" / "English.ini";
    fs::create_directories(TestProgramFolder::Path() / "Language");
    fs::copy_file(shipped, TestProgramFolder::Path() / "Language" / "English.ini");
    ChooseLanguage("English");
    EXPECT_EQ(Text(CTextInfo::Online), L"Online");
    EXPECT_EQ(Text(CTextInfo::ChatTitle), L"Chatting with %s");
    EXPECT_EQ(Text(CTextInfo::MT1009), L"Hand this conversation over to (%s)?");
    // MT0120 keeps its default, and the shipped file makes no key log "is not taken".
    EXPECT_EQ(Text(CTextInfo::MT0120), L"您要中止此次文件传输吗？");
    EXPECT_EQ(LogText().find("is not taken"), std::string::npos);
}

}  // namespace
