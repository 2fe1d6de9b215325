// The one callback slot: the cookie is always 1, any cookie of 1 or more
// clears the slot, and Comm keeps no reference to the callback.
#include "CommFixture.h"
#include "FakeScript.h"
#include "ScriptCalls.h"

namespace {

// Every test here uses ChangeTab as a probe: any new call recorded on a callback shows that the
// slot points at it.
class CommAdvise : public CommFixture {
protected:
    // Whether a page call now reaches `callBack`.
    bool Reaches(FakeCallBack& callBack) {
        const std::size_t before = callBack.calls().size();
        comm_->ChangeTab(1, 0, 0);
        return callBack.calls().size() > before;
    }
};

// The second Advise silently takes over the single slot. Both counts stay at zero because Comm
// never holds a reference.
TEST_F(CommAdvise, LaterAdviseReplacesTheEarlierWithoutAWord) {
    FakeCallBack first, second;
    Advise(first);
    Advise(second);
    EXPECT_TRUE(Reaches(second));
    EXPECT_FALSE(Reaches(first));
    EXPECT_TRUE(first.calls().empty());
    EXPECT_EQ(first.references(), 0u);
    EXPECT_EQ(second.references(), 0u);
}

TEST_F(CommAdvise, UnadviseClearsTheSlotForAnyCookieFromOne) {
    const struct {
        LONG cookie;
        HRESULT expected;
        bool stillAdvised;
    } cases[] = {
        {0, E_INVALIDARG, true},
        {-5, E_INVALIDARG, true},
        {1, S_OK, false},
        {7, S_OK, false},
        {0x7FFFFFFF, S_OK, false},
    };
    // The fixture's comm_ is shared by all iterations, so each case advises a fresh callback and
    // ends with Unadvise(1) to leave the slot empty for the next one.
    for (const auto& c : cases) {
        FakeCallBack callBack;
        Advise(callBack);
        EXPECT_EQ(comm_->Unadvise(c.cookie), c.expected) << c.cookie;
        EXPECT_EQ(Reaches(callBack), c.stillAdvised) << c.cookie;
        EXPECT_EQ(callBack.references(), 0u) << "the callback is never released: it was not held";
        comm_->Unadvise(1);
    }
}

// With the slot already empty, a cookie of 1 or more is still accepted; only the range of the
// cookie is checked.
TEST_F(CommAdvise, UnadviseWithoutCallBackOnlyChecksTheCookie) {
    EXPECT_EQ(comm_->Unadvise(0), E_INVALIDARG);
    EXPECT_EQ(comm_->Unadvise(3), S_OK);
}

// Either null argument makes Advise fail before anything changes: the cookie keeps 99 and the
// earlier callback stays advised.
TEST_F(CommAdvise, RefusedAdviseKeepsTheEarlierCallBack) {
    FakeCallBack advised, refused;
    Advise(advised);
    LONG cookie = 99;
    EXPECT_EQ(comm_->Advise(nullptr, &cookie), E_INVALIDARG);
    EXPECT_EQ(comm_->Advise(&refused, nullptr), E_POINTER);
    EXPECT_EQ(cookie, 99);
    EXPECT_TRUE(Reaches(advised));
    EXPECT_FALSE(Reaches(refused));
}

// By name, Unadvise follows the same rule as the vtable call: 0 is refused, and 2 clears the slot
// although the cookie handed out was 1.
TEST_F(CommAdvise, NativeCodeMayAdviseByNameToo) {
    FakeCallBack callBack;
    LONG cookie = 0;
    EXPECT_EQ(InvokeByName(*comm_, L"Advise", {UnknownArgument(&callBack), LongOutArgument(&cookie)}).result, S_OK);
    EXPECT_EQ(cookie, 1);
    EXPECT_EQ(callBack.references(), 0u) << "no reference is kept";
    EXPECT_TRUE(Reaches(callBack));
    EXPECT_EQ(InvokeByName(*comm_, L"Unadvise", {LongArgument(0)}).result, E_INVALIDARG);
    EXPECT_EQ(InvokeByName(*comm_, L"Unadvise", {LongArgument(2)}).result, S_OK);
    EXPECT_FALSE(Reaches(callBack));
}

// A script object arrives as VT_DISPATCH, which Advise does not accept as a callback. The argument
// error 1 points at the first of the two arguments, because indexes count from the last argument.
TEST_F(CommAdvise, ScriptObjectsCannotBeCallBacks) {
    FakeScript script;
    LONG cookie = 0;
    const InvokeOutcome outcome = InvokeByName(*comm_, L"Advise", {DispatchArgument(&script), LongOutArgument(&cookie)});
    EXPECT_EQ(outcome.result, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(outcome.argumentError, 1u);
    EXPECT_EQ(cookie, 0);
    EXPECT_EQ(script.references(), 0u);
}

}  // namespace
