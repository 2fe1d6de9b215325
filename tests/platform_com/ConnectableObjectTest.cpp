// The shared plumbing of a server object: its interfaces, its references and
// live count, its one connection point, and an event whose sink lets go of
// the object from inside the handler.
#include <gtest/gtest.h>

#include "CComBSTR.h"
#include "CComVariant.h"
#include "ConnectableObject.h"
#include "CounterContract.h"
#include "RecordingSink.h"

namespace {

// A minimal ICounter server built on ConnectableObject. The tests show it answering
// QueryInterface, counting references and live objects, and offering one connection point for the
// second IID.
class Tally final : public ConnectableObject<Tally, ICounter> {
public:
    Tally() : ConnectableObject(IID_ICounter, DIID_ICounterEvents) {}

    // Counts characters from the BSTR's stored length, then fires Counted with that count as the
    // only argument. The third test's sink drops the last reference while FireEvent runs.
    HRESULT CountChars(BSTR text, LONG* count) override {
        *count = static_cast<LONG>(SysStringLen(text));
        CComVariant counted(*count);
        DISPPARAMS params{&counted, nullptr, 1, 0};
        FireEvent(DISPID_Counted, params);
        return S_OK;
    }

private:
    // Because the destructor is private, only the final Release can end the object.
    ~Tally() override = default;
};

constexpr IID kOtherIid = MakeGuid("{5B0C7E1F-3A41-4C8E-9F20-6D1E2B7A9C03}");

// Returns the point for eventIid and puts FindConnectionPoint's result in hr. If the object has no
// container interface, it returns null and leaves hr unchanged.
IConnectionPoint* PointOf(ICounter& object, REFIID eventIid, HRESULT* hr) {
    IConnectionPointContainer* container = nullptr;
    if (FAILED(object.QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) return nullptr;
    IConnectionPoint* point = nullptr;
    *hr = container->FindConnectionPoint(eventIid, &point);
    container->Release();
    return point;
}

TEST(ConnectableObjectTest, AnswersItsInterfacesAndCountsReferencesAndLiveObjects) {
    // The count starts at 1 after new, as the AddRef returning 2 below shows.
    auto* tally = new Tally();
    EXPECT_EQ(Tally::LiveObjects(), 1);
    for (const IID& iid : {IID_IUnknown, IID_IDispatch, IID_ICounter, IID_IConnectionPointContainer}) {
        void* object = nullptr;
        ASSERT_EQ(tally->QueryInterface(iid, &object), S_OK);
        ASSERT_NE(object, nullptr);
        static_cast<IUnknown*>(object)->Release();
    }
    // none starts non-null so the test can see the failed query clear it.
    void* none = &none;
    EXPECT_EQ(tally->QueryInterface(kOtherIid, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"CountChars");
    // Name lookup through IDispatch is not answered for CountChars.
    EXPECT_EQ(tally->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), DISP_E_UNKNOWNNAME);

    EXPECT_EQ(tally->AddRef(), 2u);
    EXPECT_EQ(tally->Release(), 1u);
    EXPECT_EQ(tally->Release(), 0u);
    EXPECT_EQ(Tally::LiveObjects(), 0);
}

TEST(ConnectableObjectTest, OffersOnlyItsEventPoint) {
    auto* tally = new Tally();
    HRESULT hr = S_OK;
    EXPECT_EQ(PointOf(*tally, kOtherIid, &hr), nullptr);
    EXPECT_EQ(hr, CONNECT_E_NOCONNECTION);
    IConnectionPoint* point = PointOf(*tally, DIID_ICounterEvents, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(point, nullptr);
    point->Release();
    tally->Release();
    EXPECT_EQ(Tally::LiveObjects(), 0);
}

TEST(ConnectableObjectTest, AnEventReachesTheSinkWhichMayReleaseTheLastReference) {
    auto* tally = new Tally();
    HRESULT hr = S_OK;
    IConnectionPoint* point = PointOf(*tally, DIID_ICounterEvents, &hr);
    ASSERT_NE(point, nullptr);
    RecordingSink sink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    point->Release();
    // The handler releases the only reference the test holds, so the object ends while its own
    // event is being delivered.
    sink.OnEvent([tally] { tally->Release(); });

    LONG count = 0;
    CComBSTR text(L"四个字符");
    EXPECT_EQ(tally->CountChars(text, &count), S_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sink.counted(), std::vector<LONG>{4});
    EXPECT_EQ(Tally::LiveObjects(), 0);
    // The object released the sink as it went.
    EXPECT_EQ(sink.references(), 0u);
}

}  // namespace
