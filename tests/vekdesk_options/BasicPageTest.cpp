#include <filesystem>

#include "CUtility.h"
#include "main/OperatorInfoFile.h"
#include "MsgCodes.h"
#include "options/CBasicSetDlg.h"
#include "OptionsFixture.h"
#include "SystemMessageBox.h"
#include "TestProgramFolder.h"

namespace {

class BasicPageTest : public OptionsTest {
protected:
    CBasicSetDlg* Page() { return window->m_pBasicSetDlg; }
    int Ini(const char* section, const char* key) {
        return CUtility::Instance()->ReadIniInt(section, key, OperatorInfoFile(kOwnId).File().c_str(), -1);
    }
    void SetIni(const char* section, const char* key, int value) {
        ASSERT_TRUE(CUtility::Instance()->WriteIniInt(section, key, value, OperatorInfoFile(kOwnId).File().c_str()));
    }
};

TEST_F(BasicPageTest, LoadsFromInfoIni) {
    SetIni("CatchSrceen", "state", 1);
    store().CatchScreenKey = L"Ctrl + Alt + K";
    SetIni("Set", "Sound", 0);
    SetIni("Set", "AllSound", 1);
    SetIni("CState", "Change", 1);
    SetIni("CState", "Time", 15);
    SetIni("CState", "State", 2);
    SetIni("ExitMode", "state", 1);
    me->typingPreview = 1;
    ASSERT_NE(Open(2), nullptr);
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_HOT_KEY_ON));
    EXPECT_EQ(Text(Page(), CBasicSetDlg::IDC_HOT_KEY), CString(L"Ctrl + Alt + K"));
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_SOUND));
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_ALL_SOUNDS));
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_IDLE_SWITCH));
    EXPECT_EQ(Text(Page(), CBasicSetDlg::IDC_IDLE_MINUTES), CString(L"15"));
    EXPECT_EQ(Text(Page(), CBasicSetDlg::IDC_IDLE_STATE), CString(L"忙碌"));
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_CLOSE_QUITS));
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_TYPING_PREVIEW));
    EXPECT_TRUE(Enabled(Page(), CBasicSetDlg::IDC_IDLE_MINUTES));
}

// The store, which the lines' sounds read, takes each click with the file.
TEST_F(BasicPageTest, SoundBoxesAreWrittenAtEachClick) {
    SetIni("Set", "Sound", 0);
    SetIni("Set", "AllSound", 0);
    ASSERT_NE(Open(2), nullptr);
    Command(Page(), CBasicSetDlg::IDC_ALL_SOUNDS);
    EXPECT_TRUE(Checked(Page(), CBasicSetDlg::IDC_SOUND));
    EXPECT_EQ(Ini("Set", "Sound"), 1);
    EXPECT_EQ(Ini("Set", "AllSound"), 1);
    EXPECT_TRUE(store().Sound);
    EXPECT_TRUE(store().AllSound);
    Command(Page(), CBasicSetDlg::IDC_SOUND);
    EXPECT_FALSE(Checked(Page(), CBasicSetDlg::IDC_ALL_SOUNDS));
    EXPECT_EQ(Ini("Set", "Sound"), 0);
    EXPECT_EQ(Ini("Set", "AllSound"), 0);
    EXPECT_FALSE(store().Sound);
    EXPECT_FALSE(store().AllSound);
}

TEST_F(BasicPageTest, HotKeyFieldTakesALetterAsTheCaptureKey) {
    ASSERT_NE(Open(2), nullptr);
    Command(Page(), CBasicSetDlg::IDC_HOT_KEY_ON);
    ASSERT_TRUE(Enabled(Page(), CBasicSetDlg::IDC_HOT_KEY));
    CWnd* field = Page()->GetDlgItem(CBasicSetDlg::IDC_HOT_KEY);
    field->SendMessage(WM_KEYDOWN, 'K');
    EXPECT_EQ(Text(Page(), CBasicSetDlg::IDC_HOT_KEY), CString(L"Ctrl + Alt + K"));
    field->SendMessage(WM_KEYDOWN, VK_F1);
    EXPECT_EQ(Text(Page(), CBasicSetDlg::IDC_HOT_KEY), CString(L"Ctrl + Alt + K"));
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(store().CatchScreenKey, L"Ctrl + Alt + K");
    Command(Page(), CBasicSetDlg::IDC_HOT_KEY_OFF);
    EXPECT_EQ(Text(Page(), CBasicSetDlg::IDC_HOT_KEY), CString(L""));
    EXPECT_FALSE(Enabled(Page(), CBasicSetDlg::IDC_HOT_KEY));
    AwaitBox();
}

struct MinutesCase {
    const char* name;
    const wchar_t* minutes;
};

class BasicMinutesTest : public BasicPageTest, public testing::WithParamInterface<MinutesCase> {};

// Refused also with the idle switch off: nothing written, nothing sent.
TEST_P(BasicMinutesTest, MinutesOutOfRangeSaveNothing) {
    SetIni("CState", "Change", 0);
    SetIni("ExitMode", "state", 0);
    ASSERT_NE(Open(2), nullptr);
    Type(Page(), CBasicSetDlg::IDC_IDLE_MINUTES, GetParam().minutes);
    Command(Page(), CBasicSetDlg::IDC_CLOSE_QUITS);
    const int shownBefore = SystemMessageBox::ShownCount();
    SystemMessageBox::AnswerNext(IDOK);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(SystemMessageBox::ShownCount(), shownBefore + 1);
    EXPECT_EQ(SystemMessageBox::LastText(), CString(L"请填入一个1和60之间的分钟数字"));
    EXPECT_EQ(SystemMessageBox::LastCaption(), CString(L"Vekora"));
    EXPECT_EQ(Ini("ExitMode", "state"), 0);
    EXPECT_TRUE(NothingSent(MSG_SET_INPUT_PREVIEW));
}

INSTANTIATE_TEST_SUITE_P(Checks, BasicMinutesTest,
                         testing::Values(MinutesCase{"Zero", L"0"}, MinutesCase{"SixtyOne", L"61"},
                                         MinutesCase{"Empty", L""}, MinutesCase{"Letters", L"abc"}),
                         [](const testing::TestParamInfo<MinutesCase>& info) { return std::string(info.param.name); });

TEST_F(BasicPageTest, SaveWritesTheSettingsAndTheServerTakesThePreview) {
    SetIni("CState", "Change", 0);
    SetIni("ExitMode", "state", 0);
    ASSERT_NE(Open(2), nullptr);
    Command(Page(), CBasicSetDlg::IDC_IDLE_SWITCH);
    Type(Page(), CBasicSetDlg::IDC_IDLE_MINUTES, L"60");
    static_cast<CComboBox*>(Page()->GetDlgItem(CBasicSetDlg::IDC_IDLE_STATE))->SetCurSel(1);
    if (!Checked(Page(), CBasicSetDlg::IDC_TYPING_PREVIEW)) Command(Page(), CBasicSetDlg::IDC_TYPING_PREVIEW);
    Command(Page(), CBasicSetDlg::IDC_HOT_KEY_OFF);
    Command(Page(), CBasicSetDlg::IDC_CLOSE_QUITS);
    me->typingPreview = 0;
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(AwaitSent(MSG_SET_INPUT_PREVIEW), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(Ini("CState", "Change"), 1);
    EXPECT_EQ(Ini("CState", "Time"), 60);
    EXPECT_EQ(Ini("CState", "State"), 2);
    EXPECT_EQ(Ini("CatchSrceen", "state"), 0);
    EXPECT_EQ(IniText("CatchSrceen", "SrceenKey"), "Ctrl + Alt + B");
    EXPECT_EQ(Ini("ExitMode", "state"), 1);
    EXPECT_EQ(store().CatchScreenKey, L"Ctrl + Alt + B");
    EXPECT_TRUE(store().Away);
    EXPECT_EQ(store().AwayTime, 60);
    EXPECT_EQ(store().AwayState, 2);
    EXPECT_EQ(AwaitBox(), CString(L"设置成功！"));
    EXPECT_EQ(me->typingPreview, 1);
}

// The idle switch off keeps Time and State in the file and clears Away.
TEST_F(BasicPageTest, IdleSwitchOffKeepsTimeAndState) {
    SetIni("CState", "Change", 1);
    SetIni("CState", "Time", 5);
    SetIni("CState", "State", 3);
    store().Away = true;
    ASSERT_NE(Open(2), nullptr);
    Command(Page(), CBasicSetDlg::IDC_IDLE_SWITCH);
    EXPECT_FALSE(Enabled(Page(), CBasicSetDlg::IDC_IDLE_MINUTES));
    Type(Page(), CBasicSetDlg::IDC_IDLE_MINUTES, L"30");
    Command(Page(), OptionsPage::IDC_SAVE);
    AwaitSent(MSG_SET_INPUT_PREVIEW);
    EXPECT_EQ(Ini("CState", "Change"), 0);
    EXPECT_EQ(Ini("CState", "Time"), 5);
    EXPECT_EQ(Ini("CState", "State"), 3);
    EXPECT_FALSE(store().Away);
    AwaitBox();
}

// The accepted preview takes the check box as it is when the reply arrives.
TEST_F(BasicPageTest, AcceptedPreviewTakesTheBoxAsItIsNow) {
    me->typingPreview = 1;
    ASSERT_NE(Open(2), nullptr);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(AwaitSent(MSG_SET_INPUT_PREVIEW), std::string("\x01\0\0\0", 4));
    Command(Page(), CBasicSetDlg::IDC_TYPING_PREVIEW);
    EXPECT_EQ(AwaitBox(), CString(L"设置成功！"));
    EXPECT_EQ(me->typingPreview, 0);
}

TEST_F(BasicPageTest, RefusedPreviewKeepsTheRecord) {
    ASSERT_TRUE(server.Refuse(MSG_SET_INPUT_PREVIEW, true));
    me->typingPreview = 0;
    ASSERT_NE(Open(2), nullptr);
    Command(Page(), CBasicSetDlg::IDC_TYPING_PREVIEW);
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(AwaitBox(), CString(L"设置失败！"));
    EXPECT_EQ(me->typingPreview, 0);
}

// A file that cannot be written is reported and nothing goes to the server.
TEST_F(BasicPageTest, UnwritableIniIsReported) {
    ASSERT_NE(Open(2), nullptr);
    const std::filesystem::path file = TestProgramFolder::Path() / std::to_string(kOwnId) / "info.ini";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);  // a folder where the file should be
    const std::vector<CMsgDlg::ShownBox> shown = SaveAnswering(Page());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CString(L"设置失败！"));
    EXPECT_TRUE(NothingSent(MSG_SET_INPUT_PREVIEW));
}

}  // namespace
