// What scripts and native callers may pass that does not fit: every case is
// answered with a result code, none crashes.
#include "CComBSTR.h"
#include "CommFixture.h"
#include "FakeScript.h"
#include "ScriptCalls.h"

#include <functional>

namespace {

// The expected argument error when Comm names no argument, which happens when the call succeeds or
// fails on the argument count.
constexpr UINT kNoArgument = ~0u;

// VT_NULL is refused where a number or a text is needed, unlike a text argument holding a null
// BSTR, which is passed on as <null>.
VARIANT NullArgument() {
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    return null;
}

class CommArguments : public CommFixture {
protected:
    // Every test starts with a callback advised, so a call that is refused can be told apart from
    // a call that reached nobody.
    void SetUp() override {
        CommFixture::SetUp();
        Advise(callBack_);
    }

    FakeCallBack callBack_;
    FakeScript script_;
};

TEST_F(CommArguments, ScriptArgumentsAreConvertedOrRefused) {
    const struct {
        const wchar_t* name;
        // The factory receives the fixture's FakeScript as `stranger`, an object to pass where a
        // number is expected.
        std::function<std::vector<VARIANT>(IUnknown* stranger)> arguments;
        HRESULT expected;
        UINT argumentError;
        // An empty string means the callback must hear nothing.
        std::wstring heard;
    } cases[] = {
        {L"ChangeTab", [](IUnknown*) { return std::vector{TextArgument(L"12"), LongArgument(0), TextArgument(L" -3 ")}; },
         S_OK, kNoArgument, L"Fire_ChangeTab(12,0,-3)"},
        {L"ChangeTab", [](IUnknown*) { return std::vector{TextArgument(L"x"), LongArgument(0), LongArgument(0)}; },
         DISP_E_TYPEMISMATCH, 2, L""},
        {L"ChangeTab", [](IUnknown*) { return std::vector{LongArgument(0), LongArgument(0), TextArgument(L"99999999999")}; },
         DISP_E_OVERFLOW, 0, L""},
        {L"ChangeTab", [](IUnknown*) { return std::vector{LongArgument(0), NullArgument(), LongArgument(0)}; },
         DISP_E_TYPEMISMATCH, 1, L""},
        {L"ChangeTab", [](IUnknown*) { return std::vector{LongArgument(1), LongArgument(0)}; },
         DISP_E_BADPARAMCOUNT, kNoArgument, L""},
        {L"ChangeTab", [](IUnknown*) { return std::vector{LongArgument(1), LongArgument(0), LongArgument(0), LongArgument(0)}; },
         DISP_E_BADPARAMCOUNT, kNoArgument, L""},
        {L"ShowKBDetail", [](IUnknown*) { return std::vector{LongArgument(5), TextArgument(L""), LongArgument(1), LongArgument(2)}; },
         S_OK, kNoArgument, L"Fire_ShowKBDetail(5,,1,2)"},
        {L"ShowKBDetail", [](IUnknown* stranger) { return std::vector{TextArgument(L"t"), UnknownArgument(stranger), LongArgument(1), LongArgument(2)}; },
         DISP_E_TYPEMISMATCH, 2, L""},
        {L"ReviseVisitorInfo", [](IUnknown*) { return std::vector{TextArgument(nullptr)}; },
         S_OK, kNoArgument, L"Fire_ReviseVisitorInfo(<null>)"},
        {L"ReviseVisitorInfo", [](IUnknown*) { return std::vector{NullArgument()}; }, DISP_E_TYPEMISMATCH, 0, L""},
        {L"OpenViewChat2KnowBaseWin", [](IUnknown*) { return std::vector{LongArgument(31)}; },
         S_OK, kNoArgument, L"OpenViewChat2KnowBaseWin(31)"},
        {L"CloseChat2KnowBaseWin", [](IUnknown*) { return std::vector{LongArgument(1)}; }, DISP_E_BADPARAMCOUNT, kNoArgument, L""},
        {L"Advise", [](IUnknown*) { return std::vector{UnknownArgument(nullptr), LongOutArgument(nullptr)}; },
         DISP_E_TYPEMISMATCH, 0, L""},
        {L"Advise", [](IUnknown*) { return std::vector{TextArgument(L"callback"), LongArgument(0)}; },
         DISP_E_TYPEMISMATCH, 1, L""},
        {L"Unadvise", [](IUnknown*) { return std::vector{TextArgument(L"one")}; }, DISP_E_TYPEMISMATCH, 0, L""},
    };
    // Advising `heard` replaces callBack_ in the single slot, so each case is checked on a
    // callback of its own.
    for (const auto& c : cases) {
        FakeCallBack heard;
        Advise(heard);
        // Argument errors count from the last argument: in ChangeTab("x", 0, 0) the bad first
        // argument is index 2, and the overflowing third one is index 0.
        const InvokeOutcome outcome = InvokeByName(*comm_, c.name, c.arguments(&script_));
        EXPECT_EQ(outcome.result, c.expected) << c.name;
        EXPECT_EQ(outcome.argumentError, c.argumentError) << c.name;
        EXPECT_EQ(heard.calls(), c.heard.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.heard}) << c.name;
    }
    // The FakeScript passed as an argument in one case must leave no reference behind.
    EXPECT_EQ(script_.references(), 0u);
}

TEST_F(CommArguments, AdviseByNameWithANullCallBackIsInvalid) {
    LONG cookie = 0;
    EXPECT_EQ(InvokeByName(*comm_, L"Advise", {UnknownArgument(nullptr), LongOutArgument(&cookie)}).result, E_INVALIDARG);
    EXPECT_EQ(cookie, 0);
}

// Ids 0, 17 and -1 lie outside the contract, and 16 is refused when it is called only as a
// property get or put.
TEST_F(CommArguments, OnlyMethodsOfTheContractAreInvoked) {
    const struct {
        DISPID member;
        WORD flags;
    } cases[] = {
        {0, DISPATCH_METHOD}, {17, DISPATCH_METHOD}, {-1, DISPATCH_METHOD},
        {16, DISPATCH_PROPERTYGET}, {16, DISPATCH_PROPERTYPUT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InvokeById(*comm_, c.member, {}, c.flags).result, DISP_E_MEMBERNOTFOUND) << c.member;
    }
    // Script engines combine the method and getter flags, so that form of dispid 16 must still
    // run.
    EXPECT_EQ(InvokeById(*comm_, 16, {}, DISPATCH_METHOD | DISPATCH_PROPERTYGET).result, S_OK)
        << "scripts call methods as methods or getters";
    // The single call heard is the one through dispid 16 that was allowed.
    EXPECT_TRUE(callBack_.calls().size() == 1);
}

TEST_F(CommArguments, NamedArgumentsAreRefused) {
    VARIANT arguments[] = {LongArgument(1), LongArgument(2), LongArgument(3)};
    DISPID names[] = {0};
    // Three positional arguments with one named argument: the count would fit dispid 3, so the
    // refusal comes from the named argument alone.
    DISPPARAMS params{arguments, names, 3, 1};
    EXPECT_EQ(comm_->Invoke(3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    EXPECT_TRUE(callBack_.calls().empty());
}

// A null DISPPARAMS counts as no arguments, so dispid 16, which takes none, runs and dispid 3,
// which takes three, fails on the count.
TEST_F(CommArguments, MissingArgumentListIsAnEmptyOne) {
    EXPECT_EQ(comm_->Invoke(16, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(comm_->Invoke(3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    // A count of 3 with no argument array is refused as invalid rather than read.
    DISPPARAMS noArray{nullptr, nullptr, 3, 0};
    EXPECT_EQ(comm_->Invoke(3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &noArray, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(callBack_.calls(), std::vector<std::wstring>{L"CloseChat2KnowBaseWin()"});
}

// The ids are preset to 7 so the test can see which entries GetIDsOfNames writes.
TEST_F(CommArguments, UnknownNamesAreAnsweredAsSuch) {
    DISPID ids[2] = {7, 7};
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Navigate")};
    EXPECT_EQ(comm_->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    // A method name is still resolved to 3 when a parameter name follows it. The parameter name is
    // marked unknown and the whole call reports an unknown name.
    LPOLESTR withParameter[] = {const_cast<LPOLESTR>(L"ChangeTab"), const_cast<LPOLESTR>(L"tabindex")};
    EXPECT_EQ(comm_->GetIDsOfNames(IID_NULL, withParameter, 2, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    // A null entry inside the array counts as an unknown name, while a null array or a null output
    // pointer is an invalid argument.
    LPOLESTR nullName[] = {nullptr};
    EXPECT_EQ(comm_->GetIDsOfNames(IID_NULL, nullName, 1, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(comm_->GetIDsOfNames(IID_NULL, nullptr, 1, LOCALE_USER_DEFAULT, ids), E_INVALIDARG);
    EXPECT_EQ(comm_->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, nullptr), E_INVALIDARG);
}

// Null BSTRs from native callers are forwarded as null. The knowledge id becomes 0, while the
// texts stay <null>.
TEST_F(CommArguments, NullStringsFromNativeCallersArePassedOn) {
    EXPECT_EQ(comm_->CallVisitor(nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(comm_->OpenChat2KnowBaseWin(nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(comm_->OpenViewChat2KnowBaseWin(nullptr), S_OK);
    EXPECT_EQ(callBack_.calls(), (std::vector<std::wstring>{L"Fire_CallVisitor(<null>,<null>,<null>,<null>,<null>)",
                                                            L"OpenChat2KnowBaseWin(0,<null>,<null>,<null>)",
                                                            L"OpenViewChat2KnowBaseWin(0)"}));
}

// Leading spaces are skipped and one sign is read; the number ends at the first non-digit, and
// fullwidth digits count as non-digits. Values beyond the LONG range are clamped, so 99999999999
// gives 2147483647, whereas ChangeTab refuses the same text with DISP_E_OVERFLOW.
TEST_F(CommArguments, KnowledgeIdsAreTheirLeadingNumber) {
    const struct {
        const wchar_t* text;
        LONG expected;
    } cases[] = {
        {L"12x", 12}, {L"x", 0}, {L"", 0}, {L"x12", 0}, {L"  7", 7}, {L"-3", -3}, {L"+4", 4}, {L"007", 7},
        {L"1 2", 1}, {L"１２", 0}, {L"2147483647", 2147483647}, {L"99999999999", 2147483647},
        {L"-2147483648", -2147483647 - 1}, {L"-99999999999", -2147483647 - 1}, {L"-", 0},
    };
    for (const auto& c : cases) {
        FakeCallBack heard;
        Advise(heard);
        EXPECT_EQ(comm_->OpenViewChat2KnowBaseWin(CComBSTR(c.text)), S_OK) << c.text;
        EXPECT_EQ(heard.calls(), std::vector<std::wstring>{L"OpenViewChat2KnowBaseWin(" + std::to_wstring(c.expected) + L")"}) << c.text;
    }
}

}  // namespace
