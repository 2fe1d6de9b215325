// Chat2KBLoaded asks the main window for its knowledge-base excerpt and hands
// it to the script function that the page passed in.
#include "CommFixture.h"
#include "FakeScript.h"
#include "ScriptCalls.h"

namespace {

// Wraps the script object in a VT_DISPATCH variant without taking a reference itself, so
// references() counts only what Chat2KBLoaded takes and gives back.
VARIANT ScriptFunction(IDispatch* script) {
    VARIANT function;
    VariantInit(&function);
    function.vt = VT_DISPATCH;
    function.pdispVal = script;
    return function;
}

class Chat2KBLoaded : public CommFixture {
protected:
    FakeCallBack callBack_;
    FakeScript script_;
};

TEST_F(Chat2KBLoaded, ScriptReceivesTheExcerptLastArgumentFirst) {
    // The callback hands back 42 and three texts, in the order the script should receive them.
    callBack_.Offer({42, L"张三", L"访客", L"你好 hello"});
    Advise(callBack_);
    EXPECT_EQ(comm_->Chat2KBLoaded(ScriptFunction(&script_)), S_OK);
    EXPECT_EQ(callBack_.calls(), std::vector<std::wstring>{L"Chat2KnowBase()"});
    ASSERT_EQ(script_.invocations().size(), 1u);
    const FakeScript::Invocation& call = script_.invocations()[0];
    EXPECT_EQ(call.member, DISPID_VALUE);
    EXPECT_EQ(call.iid, IID_NULL);
    EXPECT_EQ(call.locale, 0x0400u);
    EXPECT_EQ(call.flags, DISPATCH_METHOD);
    EXPECT_EQ(call.namedArguments, 0u);
    EXPECT_TRUE(call.askedForResult);
    // IDispatch::Invoke takes arguments in reverse order, so the last one, the excerpt, comes
    // first and the number 42 comes last.
    EXPECT_EQ(call.arguments, (std::vector<std::wstring>{L"VT_BSTR:你好 hello", L"VT_BSTR:访客", L"VT_BSTR:张三", L"VT_INT:42"}));
    EXPECT_EQ(script_.references(), 0u) << "the reference taken for the call is given back";
}

// No Offer here, so the script still gets four arguments: three empty strings and a zero.
TEST_F(Chat2KBLoaded, CallBackThatSetsNothingYieldsZeroAndEmptyTexts) {
    Advise(callBack_);
    EXPECT_EQ(comm_->Chat2KBLoaded(ScriptFunction(&script_)), S_OK);
    ASSERT_EQ(script_.invocations().size(), 1u);
    EXPECT_EQ(script_.invocations()[0].arguments, (std::vector<std::wstring>{L"VT_BSTR:", L"VT_BSTR:", L"VT_BSTR:", L"VT_INT:0"}));
}

// The same call made through IDispatch by name must still reach the script and still release its
// reference.
TEST_F(Chat2KBLoaded, ScriptPassedByNameIsCalledToo) {
    callBack_.Offer({7, L"a", L"b", L"c"});
    Advise(callBack_);
    EXPECT_EQ(InvokeByName(*comm_, L"Chat2KBLoaded", {DispatchArgument(&script_)}).result, S_OK);
    ASSERT_EQ(script_.invocations().size(), 1u);
    EXPECT_EQ(script_.invocations()[0].arguments, (std::vector<std::wstring>{L"VT_BSTR:c", L"VT_BSTR:b", L"VT_BSTR:a", L"VT_INT:7"}));
    EXPECT_EQ(script_.references(), 0u);
}

TEST_F(Chat2KBLoaded, ScriptFailureDoesNotReachTheCaller) {
    Advise(callBack_);
    // The script fails, yet the call still answers S_OK: the script's result is dropped.
    script_.Answer(E_FAIL);
    EXPECT_EQ(comm_->Chat2KBLoaded(ScriptFunction(&script_)), S_OK);
    EXPECT_EQ(script_.invocations().size(), 1u);
}

TEST_F(Chat2KBLoaded, AnythingButAScriptFunctionOnlyAsksTheCallBack) {
    // Covers a number, a text that only looks like a function, a dispatch and an unknown variant
    // holding null, an empty variant and a variant with type 5. None of them is a callable script
    // object.
    const std::vector<VARIANT> notFunctions = {
        LongArgument(5), TextArgument(L"function () {}"), ScriptFunction(nullptr),
        UnknownArgument(nullptr), [] { VARIANT none; VariantInit(&none); return none; }(),
        [] { VARIANT real; VariantInit(&real); real.vt = 5; return real; }(),
    };
    Advise(callBack_);
    // The loop takes each variant by value and clears that copy, which frees whatever the helper
    // placed in it.
    for (VARIANT argument : notFunctions) {
        EXPECT_EQ(comm_->Chat2KBLoaded(argument), S_OK) << argument.vt;
        VariantClear(&argument);
    }
    // Each of these calls still asks the callback once, even though no script is called.
    EXPECT_EQ(callBack_.calls().size(), notFunctions.size());
    EXPECT_TRUE(script_.invocations().empty());
}

// Without an advised callback there is no excerpt to pass on, so the call answers S_FALSE and
// leaves the script untouched.
TEST_F(Chat2KBLoaded, WithoutCallBackNoScriptIsCalled) {
    EXPECT_EQ(comm_->Chat2KBLoaded(ScriptFunction(&script_)), S_FALSE);
    EXPECT_TRUE(script_.invocations().empty());
    EXPECT_EQ(script_.references(), 0u);
}

}  // namespace
