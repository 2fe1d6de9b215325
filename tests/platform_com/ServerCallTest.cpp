/*
 * Calls the registered test server's Counter in process, both directly through ICounter's vtable
 * and late-bound through IDispatch::Invoke. The fixture registers the server and creates one
 * Counter per test in SetUp, then releases it in TearDown. The tests check that CountChars counts
 * embedded NULs and treats a null BSTR as empty text. They also check that GetIDsOfNames knows
 * only "CountChars", and that Invoke turns its single argument into text before counting. Wrong
 * argument counts, argument types and members are refused, and the result is left empty.
 */
#include "CComBSTR.h"
#include "CComVariant.h"
#include "ComRuntime.h"
#include "CounterContract.h"
#include "TestServerModule.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class ComServer : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestServer();
        ASSERT_EQ(CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_INPROC_SERVER, IID_ICounter,
                                   reinterpret_cast<void**>(&counter_)), S_OK);
    }
    void TearDown() override {
        // If the ASSERT in SetUp failed, counter_ may still be null, so it is released only when
        // set.
        if (counter_) counter_->Release();
    }

    ICounter* counter_ = nullptr;
};

TEST_F(ComServer, CallsThroughTheVtable) {
    // The six units are 'a', 'b', NUL, 'c', 'd', NUL. A count of 6 shows the length comes from the
    // BSTR and not from the first NUL.
    const CComBSTR text(6, L"ab\0cd\0");
    LONG count = -1;
    EXPECT_EQ(counter_->CountChars(text, &count), S_OK);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(counter_->CountChars(nullptr, &count), S_OK) << "a null BSTR is the empty text";
    EXPECT_EQ(count, 0);
}

TEST_F(ComServer, ResolvesNames) {
    IDispatch* dispatch = counter_;
    DISPID id = 99;
    LPOLESTR known[] = {const_cast<LPOLESTR>(L"CountChars")};
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, known, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, DISPID_CountChars);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Explode")};
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    // A failed lookup still writes DISPID_UNKNOWN into the id.
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(ComServer, InvokesByDispatchIdentifier) {
    // Expected counts are in UTF-16 units after conversion to text. "客服 online" gives 2 + 1 + 6 =
    // 9, -1234 becomes "-1234" for 5, and VARIANT_TRUE becomes "-1" for 2.
    const struct {
        const char* name;
        std::function<void(VARIANT&)> fill;
        LONG count;
    } cases[] = {
        {"text", [](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(L"客服 online"); }, 9},
        {"number made text", [](VARIANT& v) { v.vt = VT_I4; v.lVal = -1234; }, 5},
        {"boolean made text", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }, 2},
    };
    for (const auto& c : cases) {
        CComVariant argument;
        c.fill(argument);
        // Fields in order are the argument array, no named-argument ids, one argument and no named
        // arguments.
        DISPPARAMS params{&argument, nullptr, 1, 0};
        CComVariant result;
        EXPECT_EQ(counter_->Invoke(DISPID_CountChars, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                   nullptr, nullptr), S_OK) << c.name;
        EXPECT_EQ(result.vt, VT_I4) << c.name;
        EXPECT_EQ(result.lVal, c.count) << c.name;
    }
}

TEST_F(ComServer, InvokeRefusesWrongCalls) {
    CComVariant twoArguments[2];
    CComVariant object;
    object.vt = VT_DISPATCH;
    object.pdispVal = counter_;
    // The variant now owns this extra reference, and gives it back when it is cleared on
    // destruction.
    counter_->AddRef();
    const struct {
        const char* name;
        DISPID member;
        DISPPARAMS params;
        HRESULT expected;
    } cases[] = {
        {"no argument", DISPID_CountChars, {nullptr, nullptr, 0, 0}, DISP_E_BADPARAMCOUNT},
        {"two arguments", DISPID_CountChars, {twoArguments, nullptr, 2, 0}, DISP_E_BADPARAMCOUNT},
        {"an object for the text", DISPID_CountChars, {&object, nullptr, 1, 0}, DISP_E_TYPEMISMATCH},
        {"no such member", 42, {nullptr, nullptr, 0, 0}, DISP_E_MEMBERNOTFOUND},
    };
    // Each case is copied, since Invoke takes a non-const DISPPARAMS pointer.
    for (auto c : cases) {
        CComVariant result;
        // 77 is a marker. On a type mismatch the server must overwrite it with 0, the index of the
        // only argument.
        UINT argumentError = 77;
        EXPECT_EQ(counter_->Invoke(c.member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &c.params, &result, nullptr,
                                   &argumentError), c.expected) << c.name;
        // No failure may write into the result, so it must still be VT_EMPTY.
        EXPECT_EQ(result.vt, VT_EMPTY) << c.name;
        if (c.expected == DISP_E_TYPEMISMATCH) {
            EXPECT_EQ(argumentError, 0u);
        }
    }
}

}  // namespace
