// Each IComm method, called through the vtable as native code does and by name
// as a page script does, reaches the advised callback.
#include "CComBSTR.h"
#include "CommFixture.h"
#include "ScriptCalls.h"

#include <functional>

namespace {

using FiveTextMethod = HRESULT (IComm::*)(BSTR, BSTR, BSTR, BSTR, BSTR);

// Describes one IComm method: its contract dispid, how to call it through the vtable and by name
// with matching arguments, and the single line the callback must record.
struct CallCase {
    const wchar_t* name;
    DISPID id;
    std::function<HRESULT(IComm&)> viaVtable;
    std::function<std::vector<VARIANT>()> scriptArguments;
    std::wstring heard;
    // Otherwise S_OK, whatever the callback answers.
    bool answersWithCallBacksResult;
};

// The five-text methods share one signature, so one pointer to member serves all of them. The
// CComBSTR temporaries live until the call's full expression ends.
std::function<HRESULT(IComm&)> CallWithFiveTexts(FiveTextMethod method) {
    return [method](IComm& comm) {
        return (comm.*method)(CComBSTR(L"v1"), CComBSTR(L"u2"), CComBSTR(L"m3"), CComBSTR(L"c4"), CComBSTR(L"w5"));
    };
}

std::vector<VARIANT> FiveTextArguments() {
    return {TextArgument(L"v1"), TextArgument(L"u2"), TextArgument(L"m3"), TextArgument(L"c4"), TextArgument(L"w5")};
}

// The table is built once and reused by every test. Dispids 3 to 16 appear here, while Advise and
// Unadvise take 1 and 2.
const std::vector<CallCase>& Cases() {
    static const std::vector<CallCase> cases = {
        {L"ChangeTab", 3, [](IComm& c) { return c.ChangeTab(1, 0, 2); },
         [] { return std::vector{LongArgument(1), LongArgument(0), LongArgument(2)}; }, L"Fire_ChangeTab(1,0,2)", true},
        {L"ShowKBDetail", 4, [](IComm& c) { return c.ShowKBDetail(CComBSTR(L"标题"), CComBSTR(L"Body"), 10, -20); },
         [] { return std::vector{TextArgument(L"标题"), TextArgument(L"Body"), LongArgument(10), LongArgument(-20)}; },
         L"Fire_ShowKBDetail(标题,Body,10,-20)", true},
        {L"CallVisitor", 5, CallWithFiveTexts(&IComm::CallVisitor), FiveTextArguments, L"Fire_CallVisitor(v1,u2,m3,c4,w5)", true},
        {L"SuperviseUser", 6, CallWithFiveTexts(&IComm::SuperviseUser), FiveTextArguments, L"Fire_SuperviseUser(v1,u2,m3,c4,w5)", true},
        {L"InsertDialog", 7, CallWithFiveTexts(&IComm::InsertDialog), FiveTextArguments, L"Fire_InsertDialog(v1,u2,m3,c4,w5)", true},
        {L"InterruptDialog", 8, CallWithFiveTexts(&IComm::InterruptDialog), FiveTextArguments, L"Fire_InterruptDialog(v1,u2,m3,c4,w5)", true},
        {L"TurnDialog", 9, CallWithFiveTexts(&IComm::TurnDialog), FiveTextArguments, L"Fire_TurnDialog(v1,u2,m3,c4,w5)", true},
        {L"MessageBoxEx", 10, [](IComm& c) { return c.MessageBoxEx(CComBSTR(L"Text"), CComBSTR(L"Caption"), 64); },
         [] { return std::vector{TextArgument(L"Text"), TextArgument(L"Caption"), LongArgument(64)}; },
         L"Fire_MessageBoxEx(Text,Caption,64)", true},
        {L"ReviseVisitorInfo", 11, [](IComm& c) { return c.ReviseVisitorInfo(CComBSTR(L"w9")); },
         [] { return std::vector{TextArgument(L"w9")}; }, L"Fire_ReviseVisitorInfo(w9)", true},
        {L"RevisedVisitorInfo", 12, [](IComm& c) { return c.RevisedVisitorInfo(CComBSTR(L"w9"), CComBSTR(L"Shop")); },
         [] { return std::vector{TextArgument(L"w9"), TextArgument(L"Shop")}; }, L"Fire_RevisedVisitorInfo(w9,Shop)", true},
        {L"Chat2KBLoaded", 13, [](IComm& c) { VARIANT none; VariantInit(&none); return c.Chat2KBLoaded(none); },
         [] { VARIANT none; VariantInit(&none); return std::vector{none}; }, L"Chat2KnowBase()", false},
        {L"OpenChat2KnowBaseWin", 14,
         [](IComm& c) { return c.OpenChat2KnowBaseWin(CComBSTR(L"42"), CComBSTR(L"from"), CComBSTR(L"to"), CComBSTR(L"text")); },
         [] { return std::vector{TextArgument(L"42"), TextArgument(L"from"), TextArgument(L"to"), TextArgument(L"text")}; },
         L"OpenChat2KnowBaseWin(42,from,to,text)", false},
        {L"OpenViewChat2KnowBaseWin", 15, [](IComm& c) { return c.OpenViewChat2KnowBaseWin(CComBSTR(L"12x")); },
         [] { return std::vector{TextArgument(L"12x")}; }, L"OpenViewChat2KnowBaseWin(12)", false},
        {L"CloseChat2KnowBaseWin", 16, [](IComm& c) { return c.CloseChat2KnowBaseWin(); },
         [] { return std::vector<VARIANT>{}; }, L"CloseChat2KnowBaseWin()", false},
    };
    return cases;
}

enum class Way { Vtable, Script };

// scriptArguments is called anew for each call, so each script call gets freshly built variants.
HRESULT Call(IComm& comm, const CallCase& c, Way way) {
    return way == Way::Vtable ? c.viaVtable(comm) : InvokeByName(comm, c.name, c.scriptArguments()).result;
}

// The callback answers this failure code. Methods flagged answersWithCallBacksResult must hand it
// back unchanged, and the rest must still answer S_OK.
constexpr HRESULT kCallBacksAnswer = MakeResult(0x80070005);

class CommCalls : public CommFixture, public testing::WithParamInterface<Way> {};

TEST_F(CommCalls, ScriptsFindEachMethodByItsContractId) {
    for (const CallCase& c : Cases()) EXPECT_EQ(IdOfName(*comm_, c.name), c.id) << c.name;
    EXPECT_EQ(IdOfName(*comm_, L"Advise"), 1);
    EXPECT_EQ(IdOfName(*comm_, L"Unadvise"), 2);
    // Names are matched without regard to case, so any casing a page uses resolves to the same id.
    EXPECT_EQ(IdOfName(*comm_, L"changetab"), 3) << "names are matched without regard to case";
    EXPECT_EQ(IdOfName(*comm_, L"CHAT2KBLOADED"), 13);
}

TEST_P(CommCalls, EachCallReachesTheCallBackWithItsArguments) {
    // Each method gets a fresh callback. Unadvise(1) empties the slot afterwards, so a call heard
    // belongs to this case alone.
    for (const CallCase& c : Cases()) {
        FakeCallBack callBack;
        callBack.Answer(kCallBacksAnswer);
        Advise(callBack);
        const HRESULT result = Call(*comm_, c, GetParam());
        EXPECT_EQ(result, c.answersWithCallBacksResult ? kCallBacksAnswer : S_OK) << c.name;
        // OpenViewChat2KnowBaseWin reports 12 for "12x" because only its leading number is kept.
        EXPECT_EQ(callBack.calls(), std::vector<std::wstring>{c.heard}) << c.name;
        ASSERT_EQ(comm_->Unadvise(1), S_OK);
    }
}

// A success code other than S_OK also passes through, but only from the methods that pass on the
// callback's result.
TEST_P(CommCalls, CallBacksSuccessCodesReachTheCaller) {
    for (const CallCase& c : Cases()) {
        if (!c.answersWithCallBacksResult) continue;
        FakeCallBack callBack;
        callBack.Answer(S_FALSE);
        Advise(callBack);
        EXPECT_EQ(Call(*comm_, c, GetParam()), S_FALSE) << c.name;
        ASSERT_EQ(comm_->Unadvise(1), S_OK);
    }
}

// With the slot empty, even the methods that otherwise always answer S_OK answer S_FALSE.
TEST_P(CommCalls, WithoutCallBackEveryCallAnswersFalse) {
    for (const CallCase& c : Cases()) EXPECT_EQ(Call(*comm_, c, GetParam()), S_FALSE) << c.name;
}

TEST_P(CommCalls, UnadvisedCallBackHearsNothing) {
    FakeCallBack callBack;
    Advise(callBack);
    ASSERT_EQ(comm_->Unadvise(1), S_OK);
    for (const CallCase& c : Cases()) EXPECT_EQ(Call(*comm_, c, GetParam()), S_FALSE) << c.name;
    EXPECT_TRUE(callBack.calls().empty());
}

// Runs each parameterized test twice, once per Way, and names the instances Vtable and Script.
INSTANTIATE_TEST_SUITE_P(Ways, CommCalls, testing::Values(Way::Vtable, Way::Script),
                         [](const testing::TestParamInfo<Way>& info) {
                             return info.param == Way::Vtable ? "Vtable" : "Script";
                         });

class CommStrings : public CommFixture {};

// The vector compares BSTR pointers, so it proves that the caller's own strings are handed on, not
// copies.
TEST_F(CommStrings, CallersStringsArePassedOnAsTheyAre) {
    FakeCallBack callBack;
    Advise(callBack);
    CComBSTR visitor(L"v"), user(L"u"), manager(L"m"), chat(L"c"), web(L"w");
    ASSERT_EQ(comm_->CallVisitor(visitor, user, manager, chat, web), S_OK);
    EXPECT_EQ(callBack.lastTexts(), (std::vector<BSTR>{visitor, user, manager, chat, web}));
    CComBSTR id(L"9"), from(L"f"), to(L"t"), content(L"c");
    // The knowledge id is turned into a number, so only the three texts are left among the texts
    // the callback records.
    ASSERT_EQ(comm_->OpenChat2KnowBaseWin(id, from, to, content), S_OK);
    EXPECT_EQ(callBack.lastTexts(), (std::vector<BSTR>{from, to, content}));
}

}  // namespace
