/*
 * Tests the personal-details page: how it loads from the shared operator record me, how it asks
 * the server when the details are not loaded, and how FillInfo parses the reply. It also covers
 * the checks on the eight fields before a save, and what a save sends and stores. Fields travel as
 * one text with a 0x02 byte between neighbours, GBK-encoded where tests compare with Gbk(). A save
 * the server accepts updates me and is counted once as WM_MY_INFO_CHANGED on the bus. A refused
 * one changes neither, while the typed text stays on the page.
 */
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "options/CPerSetDlg.h"
#include "OptionsFixture.h"

namespace {

class PersonalPageTest : public OptionsTest {
protected:
    CPerSetDlg* Page() { return window->m_pPerSetDlg; }
    // Types values in FIELDS order; values must hold at least FIELD_COUNT entries, since indexing
    // is unchecked.
    void Fill(const std::vector<std::wstring>& values) {
        for (int at = 0; at < CPerSetDlg::FIELD_COUNT; ++at) Type(Page(), CPerSetDlg::FIELDS[at], values[at]);
    }
};

TEST_F(PersonalPageTest, LoadedDetailsShowAtOnceAndNothingIsAsked) {
    // With details already loaded, the page fills from me without a request, so the changed
    // greeting shows directly.
    me->greeting = L"您好";
    ASSERT_NE(Open(0), nullptr);
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_NAME), CString(L"王经理"));
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_REAL_NAME), CString(L"王芳"));
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_GREETING), CString(L"您好"));
    EXPECT_TRUE(NothingSent(MSG_MY_INFO));
}

// The details come from the server the first time; the reply fills the
// record (the user name is not part of it) and the fields.
TEST_F(PersonalPageTest, DetailsNotLoadedAreAskedOfTheServer) {
    // Marking the record unloaded makes opening the page send an MSG_MY_INFO request with an empty
    // body.
    me->detailsLoaded = false;
    ASSERT_NE(Open(0), nullptr);
    EXPECT_EQ(AwaitSent(MSG_MY_INFO), "");
    // The reply arrives later; pumping messages until detailsLoaded flips lets the page handle it.
    ASSERT_TRUE(PumpUntil([&] { return me->detailsLoaded; }));
    EXPECT_EQ(me->name, L"王经理");
    EXPECT_EQ(me->greeting, L"您好，我是客服1001，很高兴为您服务！");
    EXPECT_EQ(me->typingPreview, 1);
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_GREETING), CString(me->greeting.c_str()));
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_NAME), CString(L"王经理"));
}

TEST_F(PersonalPageTest, ShortReplyFillsWhatItHolds) {
    me->detailsLoaded = false;
    me->mobile = L"old";
    ASSERT_NE(Open(0), nullptr);
    AwaitSent(MSG_MY_INFO);
    // Seven separators make eight reply fields: realName a, an empty mobile that replaces old, and
    // 1 in the eighth, which sets typingPreview. The literal is split so that "1" is not swallowed
    // by the hex escape.
    window->m_pPerSetDlg->FillInfo("a\x02\x02\x02\x02\x02\x02\x02" "1");
    EXPECT_EQ(me->realName, L"a");
    EXPECT_EQ(me->mobile, L"");
    EXPECT_EQ(me->typingPreview, 1);
    // A two-field reply sets realName and mobile only; typingPreview keeps the 1 from the previous
    // call.
    window->m_pPerSetDlg->FillInfo("b\x02m2");
    EXPECT_EQ(me->realName, L"b");
    EXPECT_EQ(me->mobile, L"m2");
    EXPECT_EQ(me->typingPreview, 1);
}

// focus is the control expected to hold focus after the refusal, or 0 when the case does not check
// focus.
struct CheckCase {
    const char* name;
    std::vector<std::wstring> fields;  // name, real name, mobile, telephone, QQ, MSN, e-mail, greeting
    const wchar_t* message;            // nullptr: accepted
    int focus;
};

class PersonalCheckTest : public PersonalPageTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(PersonalCheckTest, RefusesBeforeSending) {
    const CheckCase& c = GetParam();
    ASSERT_NE(Open(0), nullptr);
    Fill(c.fields);
    const std::vector<CMsgDlg::ShownBox> shown = SaveAnswering(Page());
    if (!c.message) {
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(AwaitSent(MSG_SET_MY_INFO).empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CString(c.message));
    EXPECT_EQ(shown[0].flags, UINT{MB_ICONEXCLAMATION});
    if (c.focus) {
        EXPECT_EQ(CWnd::GetFocus(), Page()->GetDlgItem(c.focus));
    }
    EXPECT_TRUE(NothingSent(MSG_SET_MY_INFO));
    // The refused name stays in its field as typed, untrimmed.
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_NAME), CString(c.fields[0].c_str()));
}

// Twenty-five characters is the longest name accepted; Name26 adds one.
const std::wstring k25(25, L'n');
INSTANTIATE_TEST_SUITE_P(
    Checks, PersonalCheckTest,
    testing::Values(
        CheckCase{"EmptyName", {L"   ", L"", L"", L"", L"", L"", L"", L""}, L"用户名不能为空，请输入", 0},
        CheckCase{"LongMobile", {L"a", L"", std::wstring(21, L'1'), L"", L"", L"", L"bad", L""}, L"手机输入非法",
                  CPerSetDlg::IDC_MOBILE},
        CheckCase{"LongTelephone", {L"a", L"", L"", std::wstring(21, L'1'), L"", L"", L"", L""},
                  L"电话输入非法\n格式：010-12345678-123", CPerSetDlg::IDC_TELEPHONE},
        CheckCase{"QqFourDigits", {L"a", L"", L"", L"", L"1234", L"", L"", L""}, L"QQ输入非法", CPerSetDlg::IDC_QQ},
        CheckCase{"QqTwelveDigits", {L"a", L"", L"", L"", L"123456789012", L"", L"", L""}, L"QQ输入非法",
                  CPerSetDlg::IDC_QQ},
        CheckCase{"QqLetter", {L"a", L"", L"", L"", L"12345a", L"", L"", L""}, L"QQ输入非法", CPerSetDlg::IDC_QQ},
        CheckCase{"QqFiveAndMsnFine", {L"a", L"", L"", L"", L"12345", L"my-name@mail-host.com.cn", L"", L""},
                  nullptr, 0},
        CheckCase{"QqElevenDigits", {L"a", L"", L"", L"", L"12345678901", L"", L"", L""}, nullptr, 0},
        CheckCase{"LongMsn", {L"a", L"", L"", L"", L"", std::wstring(45, L'm') + L"@x.com", L"", L""},
                  L"MSN输入过长，最大50个字符！", 0},
        CheckCase{"MsnWithoutDot", {L"a", L"", L"", L"", L"", L"me@host", L"", L""}, L"MSN输入非法！",
                  CPerSetDlg::IDC_MSN},
        CheckCase{"LongEmail", {L"a", L"", L"", L"", L"", L"", std::wstring(45, L'e') + L"@x.com", L""},
                  L"Email输入过长，最大50个字符！", 0},
        CheckCase{"BadEmail", {L"a", L"", L"", L"", L"", L"", L"a@@b.c", L""}, L"Email输入非法", CPerSetDlg::IDC_EMAIL},
        CheckCase{"Name25", {k25, L"", L"", L"", L"", L"", L"", L""}, nullptr, 0},
        CheckCase{"Name26", {k25 + L"n", L"", L"", L"", L"", L"", L"", L""}, L"用户名过长，最大长度25个字", 0},
        CheckCase{"RealName16Bytes", {L"a", L"王王王王王王王王", L"", L"", L"", L"", L"", L""},
                  L"真实姓名过长，最大长度15个字", 0},
        CheckCase{"LongGreeting", {L"a", L"", L"", L"", L"", L"", L"", std::wstring(101, L'g')},
                  L"问候语信息最好不要超过100个字符，请您重新输入", 0}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(PersonalPageTest, SavedDetailsReachTheServerAndTheReplyStoresThem) {
    ASSERT_NE(Open(0), nullptr);
    Fill({L" 小王 ", L"王小芳", L"13800000000", L"010-1234", L"12345", L"", L"w@x.cn", L"欢迎"});
    Command(Page(), OptionsPage::IDC_SAVE);
    const std::string sent = AwaitSent(MSG_SET_MY_INFO);
    // The name's outer blanks are trimmed before sending, and the empty MSN field still takes its
    // place between two separators.
    EXPECT_EQ(sent, Gbk(L"小王\x02王小芳\x02" L"13800000000\x02" L"010-1234\x02" L"12345\x02\x02w@x.cn\x02欢迎"));
    EXPECT_EQ(AwaitBox(), CString(L"修改成功！"));
    EXPECT_EQ(me->name, L"小王");
    EXPECT_EQ(me->email, L"w@x.cn");
    // An accepted save is announced exactly once on the bus.
    EXPECT_EQ(bus.Count(WM_MY_INFO_CHANGED), 1);
}

TEST_F(PersonalPageTest, OnlyTheNameGivesOneByteAndSevenSeparators) {
    ASSERT_NE(Open(0), nullptr);
    Fill({L"a", L"", L"", L"", L"", L"", L"", L""});
    Command(Page(), OptionsPage::IDC_SAVE);
    // Empty fields add only their separators, and none trails the last field.
    EXPECT_EQ(AwaitSent(MSG_SET_MY_INFO), std::string("a\x02\x02\x02\x02\x02\x02\x02"));
    AwaitBox();
}

TEST_F(PersonalPageTest, RefusedSaveKeepsTheOldDetails) {
    ASSERT_TRUE(server.Refuse(MSG_SET_MY_INFO, true));
    ASSERT_NE(Open(0), nullptr);
    Fill({L"新名", L"", L"", L"", L"", L"", L"", L""});
    Command(Page(), OptionsPage::IDC_SAVE);
    EXPECT_EQ(AwaitBox(), CString(L"修改失败"));
    EXPECT_EQ(me->name, L"王经理");
    EXPECT_EQ(me->realName, L"王芳");
    // The page keeps the refused text, while the record keeps the old values.
    EXPECT_EQ(Text(Page(), CPerSetDlg::IDC_NAME), CString(L"新名"));
    EXPECT_EQ(bus.Count(WM_MY_INFO_CHANGED), 0);
}

}  // namespace
