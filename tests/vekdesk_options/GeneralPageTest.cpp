/*
 * Tests for the general options page, opened with Open(5), which loads and saves three settings:
 * auto login in VekClient.ini, the autostart entry under the XDG_CONFIG_HOME the fixture sets, and
 * the title in the operator's info.ini. Each test arranges files under TestProgramFolder, opens
 * the window, clicks the page's controls and its save button with the next box answered, then
 * checks the files, the store, the bus and the system log.
 */
#include <filesystem>
#include <fstream>

#include "Autostart.h"
#include "CUtility.h"
#include "LogFile.h"
#include "main/VekDeskMessages.h"
#include "options/CSelectLoginDLg.h"
#include "OptionsFixture.h"
#include "TestProgramFolder.h"

namespace {

class GeneralPageTest : public OptionsTest {
protected:
    CSelectLoginDLg* Page() { return window->m_pSelectLoginDlg; }
    // Reads the whole system log into one string, so a test can search it for a text written
    // during a save.
    static std::string LogText() {
        std::ifstream file(sys::LogFile::SystemPath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The same folder the fixture puts in XDG_CONFIG_HOME, so entries written here are the ones
    // the page reads and writes.
    const std::filesystem::path config_ = TestProgramFolder::Path() / "config";
};

TEST_F(GeneralPageTest, LoadsTheThreeSettings) {
    ASSERT_TRUE(CUtility::Instance()->WriteIniInt("User", "AutoLogin", 1, "VekClient.ini"));
    std::filesystem::create_directories(config_ / "autostart");
    // The expectation below counts this entry as enabled even though its Exec line names another
    // program.
    std::ofstream(config_ / "autostart" / "VekClient.desktop") << "[Desktop Entry]\nType=Application\nExec=other\n";
    ASSERT_TRUE(CUtility::Instance()->WriteIniString("Info", "Title", Gbk(L"客服中心").c_str(), "1001\\info.ini"));
    ASSERT_NE(Open(5), nullptr);
    EXPECT_TRUE(Checked(Page(), CSelectLoginDLg::IDC_AUTO_LOGIN));
    EXPECT_TRUE(Checked(Page(), CSelectLoginDLg::IDC_START_WITH_SYSTEM));
    EXPECT_EQ(Text(Page(), CSelectLoginDLg::IDC_TITLE), CString(L"客服中心"));
}

TEST_F(GeneralPageTest, SaveWritesAndTellsTheMainWindow) {
    ASSERT_NE(Open(5), nullptr);
    Command(Page(), CSelectLoginDLg::IDC_START_WITH_SYSTEM);
    Command(Page(), CSelectLoginDLg::IDC_AUTO_LOGIN);
    // The spaces around the typed title are expected to be trimmed: the ini, the store and the bus
    // all see the bare title.
    Type(Page(), CSelectLoginDLg::IDC_TITLE, L"  新标题  ");
    CMsgDlg::AnswerNext(IDOK);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(L"修改成功！")});
    EXPECT_TRUE(sys::Autostart::IsEnabled("VekClient"));
    EXPECT_EQ(CUtility::Instance()->ReadIniInt("User", "AutoLogin", "VekClient.ini"), 1);
    EXPECT_EQ(IniText("Info", "Title"), Gbk(L"新标题"));
    EXPECT_EQ(store().GetTitle(), L"新标题");
    EXPECT_EQ(bus.Count(WM_TITLE_CHANGED), 1);

    // A second click unchecks the box again, so the next save removes the entry it just made.
    Command(Page(), CSelectLoginDLg::IDC_START_WITH_SYSTEM);
    CMsgDlg::AnswerNext(IDOK);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_FALSE(sys::Autostart::IsEnabled("VekClient"));
}

// Nothing to delete is only logged; the setting is as asked.
TEST_F(GeneralPageTest, NoEntryToDeleteIsLoggedAndSaved) {
    ASSERT_NE(Open(5), nullptr);
    CMsgDlg::AnswerNext(IDOK);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(L"修改成功！")});
    EXPECT_NE(LogText().find("清除自动启动项键值失败"), std::string::npos);
}

TEST_F(GeneralPageTest, UnwritableClientIniIsReported) {
    ASSERT_NE(Open(5), nullptr);
    const std::filesystem::path ini = TestProgramFolder::Path() / "VekClient.ini";
    // A folder in place of VekClient.ini makes the ini write fail, which the save reports with the
    // failure box instead of the success box.
    std::filesystem::remove(ini);
    std::filesystem::create_directory(ini);
    CMsgDlg::AnswerNext(IDOK);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(L"修改失败")});
}

}  // namespace
