#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CInfoMgr.h"
#include "CUtility.h"
#include "main/OperatorInfoFile.h"

namespace {

constexpr int kUserId = 1001;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::filesystem::path InfoPath() { return CUtility::Instance()->GetFullPath("%d\\info.ini", kUserId); }

class OperatorInfoFileTest : public testing::Test {
protected:
    void TearDown() override { CInfoMgr::Release(); }
    void Write(const char* section, const char* key, const char* value) {
        CUtility::Instance()->WriteIniString(section, key, value, file.File().c_str());
    }
    OperatorInfoFile file{kUserId};
    CInfoMgr& store = *CInfoMgr::Instance();
};

TEST_F(OperatorInfoFileTest, MissingFileIsTheTemplateByteForByte) {
    ASSERT_TRUE(file.Prepare());
    QFile resource(":/FILE/9059");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const std::string bytes = ReadBytes(InfoPath());
    EXPECT_EQ(bytes, resource.readAll().toStdString());
    EXPECT_EQ(bytes.substr(0, 5), "\xEF\xBB\xBF\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 11), "\r\nstate = 1");
}

TEST_F(OperatorInfoFileTest, ExistingFileIsKept) {
    std::filesystem::create_directories(InfoPath().parent_path());
    std::ofstream(InfoPath()) << "[ExitMode]\r\nstate=0\r\n";
    ASSERT_TRUE(file.Prepare());
    EXPECT_EQ(file.ExitMode(), 0);
}

TEST_F(OperatorInfoFileTest, TemplateSettingsReachTheStoreInTheirOwnEncoding) {
    ASSERT_TRUE(file.Prepare());
    store.Function = OperatorInfoFile::RIGHT_ROBOT;
    file.LoadInto(store);
    EXPECT_EQ(store.GetTitle(), OperatorInfoFile::DefaultTitle());
    EXPECT_EQ(store.RobotState, 0);
    EXPECT_EQ(store.RobotTime, 120);
    EXPECT_TRUE(store.Away);
    EXPECT_EQ(store.AwayTime, 5);
    EXPECT_EQ(store.AwayState, 3);
    EXPECT_EQ(store.GetSendKey(), 0);
    EXPECT_EQ(store.RequestState, 1);
    EXPECT_EQ(store.QuickReplyIndex, 0);
    EXPECT_EQ(store.QuickReply[0], L"您好，此时我不在座位上，有事请留言或留下联系方式等我回来和您联系！");
    EXPECT_EQ(store.QuickReply[2], L"我去吃饭了，一会再联系。");
    EXPECT_EQ(store.CatchScreenKey, L"Ctrl + Alt + B");
    EXPECT_EQ(store.CatchScreenState, 0);
    EXPECT_EQ(file.ExitMode(), 1);
    EXPECT_TRUE(store.Sound);
    EXPECT_FALSE(store.AllSound);
}

// Any value but 0 turns a sound on.
TEST_F(OperatorInfoFileTest, SoundSettingsReachTheStore) {
    struct Case {
        const char* sound;
        const char* allSound;
        bool soundOn;
        bool allSoundOn;
    };
    ASSERT_TRUE(file.Prepare());
    for (const Case& c : {Case{"0", "1", false, true}, Case{"2", "0", true, false}, Case{"1", "-1", true, true}}) {
        Write("Set", "Sound", c.sound);
        Write("Set", "AllSound", c.allSound);
        file.LoadInto(store);
        EXPECT_EQ(store.Sound, c.soundOn) << "Sound=" << c.sound;
        EXPECT_EQ(store.AllSound, c.allSoundOn) << "AllSound=" << c.allSound;
    }
}

struct ClampCase {
    const char* section;
    const char* key;
    const char* value;
    int CInfoMgr::*field;
    int expected;
};

class OperatorInfoClampTest : public OperatorInfoFileTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(OperatorInfoClampTest, ValuesAreClamped) {
    const ClampCase& c = GetParam();
    ASSERT_TRUE(file.Prepare());
    Write(c.section, c.key, c.value);
    store.Function = OperatorInfoFile::RIGHT_ROBOT;
    file.LoadInto(store);
    EXPECT_EQ(store.*c.field, c.expected) << c.section << " " << c.key << "=" << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OperatorInfoClampTest,
    testing::Values(ClampCase{"CState", "Time", "30", &CInfoMgr::AwayTime, 10},
                    ClampCase{"CState", "Time", "0", &CInfoMgr::AwayTime, 1},
                    ClampCase{"CState", "State", "1", &CInfoMgr::AwayState, 2},
                    ClampCase{"CState", "State", "5", &CInfoMgr::AwayState, 3},
                    ClampCase{"Robot", "Time", "0", &CInfoMgr::RobotTime, 1},
                    ClampCase{"Robot", "Time", "500", &CInfoMgr::RobotTime, 120},
                    ClampCase{"Robot", "State", "9", &CInfoMgr::RobotState, 7},
                    ClampCase{"Robot", "State", "-1", &CInfoMgr::RobotState, 0},
                    ClampCase{"Reply", "Index", "5", &CInfoMgr::QuickReplyIndex, 2}));

TEST_F(OperatorInfoFileTest, RobotSettingsNeedTheRobotRight) {
    ASSERT_TRUE(file.Prepare());
    Write("Robot", "Time", "60");
    store.Function = 0x1;
    store.RobotTime = 33;
    file.LoadInto(store);
    EXPECT_EQ(store.RobotTime, 33);
}

TEST_F(OperatorInfoFileTest, EmptyTitleIsReplacedAndWrittenBack) {
    ASSERT_TRUE(file.Prepare());
    Write("Info", "Title", "");
    file.LoadInto(store);
    EXPECT_EQ(store.GetTitle(), OperatorInfoFile::DefaultTitle());
    wchar_t title[64] = {};
    int size = 64;
    CUtility::Instance()->ReadIniStringW(L"Info", L"Title", title, size, CUtility::Instance()->CToW(file.File()).c_str());
    EXPECT_STREQ(title, OperatorInfoFile::DefaultTitle());
}

TEST_F(OperatorInfoFileTest, UnwritableFolderFails) {
    std::filesystem::create_directories(InfoPath());  // a folder where the file should be
    EXPECT_FALSE(file.Prepare());
}

}  // namespace
