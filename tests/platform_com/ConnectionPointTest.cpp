/*
 * Tests one connection point, got from a Counter made through CoCreateInstance after the test
 * server is registered. The fixture holds the object and its ICounterEvents point and releases
 * both in TearDown. Count calls CountChars, which delivers one counted value per call to each
 * advised sink. RecordingSink exposes what it heard and its own reference count, so the tests
 * check both who heard which events and when the point lets go of a sink.
 */
#include "CComBSTR.h"
#include "ComRuntime.h"
#include "CounterContract.h"
#include "RecordingSink.h"
#include "TestServerModule.h"

#include <gtest/gtest.h>

namespace {

class ComEvents : public testing::Test {
protected:
    void SetUp() override {
        RegisterTestServer();
        ASSERT_EQ(CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_ALL, IID_ICounter, reinterpret_cast<void**>(&counter_)), S_OK);
        IConnectionPointContainer* container = nullptr;
        ASSERT_EQ(counter_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID_ICounterEvents, &point_), S_OK);
        container->Release();
    }
    void TearDown() override {
        // The null checks are needed because a test may release and clear these early.
        if (point_) point_->Release();
        if (counter_) counter_->Release();
    }

    void Count(const wchar_t* text) {
        LONG count = 0;
        ASSERT_EQ(counter_->CountChars(CComBSTR(text), &count), S_OK);
    }

    ICounter* counter_ = nullptr;
    IConnectionPoint* point_ = nullptr;
};

TEST_F(ComEvents, AdvisedSinksHearEventsUntilUnadvised) {
    RecordingSink first, second;
    DWORD firstCookie = 0, secondCookie = 0;
    ASSERT_EQ(point_->Advise(&first, &firstCookie), S_OK);
    ASSERT_EQ(point_->Advise(&second, &secondCookie), S_OK);
    // Cookies start at 1 and rise by one for each Advise.
    EXPECT_EQ(firstCookie, 1u);
    EXPECT_EQ(secondCookie, 2u);

    Count(L"abc");
    EXPECT_EQ(point_->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(first.references(), 0u) << "unadvising lets go of the sink";
    Count(L"ab");

    EXPECT_EQ(first.counted(), std::vector<LONG>{3});
    EXPECT_EQ(second.counted(), (std::vector<LONG>{3, 2}));
    EXPECT_EQ(point_->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
    // A cookie that has already been unadvised, and 0, are both refused.
    EXPECT_EQ(point_->Unadvise(0), CONNECT_E_NOCONNECTION);

    RecordingSink third;
    DWORD thirdCookie = 0;
    ASSERT_EQ(point_->Advise(&third, &thirdCookie), S_OK);
    EXPECT_EQ(thirdCookie, 3u) << "a cookie is not handed out twice";
    EXPECT_EQ(point_->Unadvise(secondCookie), S_OK);
    EXPECT_EQ(point_->Unadvise(thirdCookie), S_OK);
}

TEST_F(ComEvents, RefusesSinksThatCannotTakeTheEvents) {
    // This sink answers only IClassFactory, so it cannot take the event interface.
    RecordingSink stranger(IID_IClassFactory);
    DWORD cookie = 99;
    EXPECT_EQ(point_->Advise(&stranger, &cookie), CONNECT_E_CANNOTCONNECT);
    // A refused Advise sets the cookie to 0 and keeps no reference to the sink.
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(stranger.references(), 0u);
    EXPECT_EQ(point_->Advise(nullptr, &cookie), E_POINTER);
    Count(L"x");
    EXPECT_TRUE(stranger.counted().empty());
}

TEST_F(ComEvents, SinkMayUnadviseWhileHearingAnEvent) {
    RecordingSink leaving, staying;
    DWORD leavingCookie = 0, stayingCookie = 0;
    ASSERT_EQ(point_->Advise(&leaving, &leavingCookie), S_OK);
    ASSERT_EQ(point_->Advise(&staying, &stayingCookie), S_OK);
    // The sink unadvises inside its handler. That event still reaches staying, and leaving hears
    // nothing afterwards.
    leaving.OnEvent([&] { EXPECT_EQ(point_->Unadvise(leavingCookie), S_OK); });
    Count(L"abcd");
    Count(L"ab");
    EXPECT_EQ(leaving.counted(), std::vector<LONG>{4});
    EXPECT_EQ(staying.counted(), (std::vector<LONG>{4, 2}));
    EXPECT_EQ(leaving.references(), 0u);
    EXPECT_EQ(point_->Unadvise(stayingCookie), S_OK);
}

TEST_F(ComEvents, PointBelongsToItsContainer) {
    IID eventIid{};
    EXPECT_EQ(point_->GetConnectionInterface(&eventIid), S_OK);
    EXPECT_EQ(eventIid, DIID_ICounterEvents);

    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(point_->GetConnectionPointContainer(&container), S_OK);
    // other starts non-null so the test sees the failed call clear it.
    IConnectionPoint* other = reinterpret_cast<IConnectionPoint*>(1);
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);
    IUnknown* fromContainer = nullptr;
    IUnknown* fromCounter = nullptr;
    container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromContainer));
    counter_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromCounter));
    // The container and the object must give the same IUnknown pointer.
    EXPECT_EQ(fromContainer, fromCounter);
    fromContainer->Release();
    fromCounter->Release();
    container->Release();
}

TEST_F(ComEvents, PointKeepsItsObjectAliveAndTheObjectReleasesItsSinks) {
    RecordingSink sink;
    DWORD cookie = 0;
    // The test drops its object reference, leaving only the point to keep the object alive.
    counter_->Release();
    counter_ = nullptr;
    ASSERT_EQ(point_->Advise(&sink, &cookie), S_OK) << "the object lives while its point is held";
    EXPECT_EQ(sink.references(), 1u);
    point_->Release();
    point_ = nullptr;
    // Releasing the point ends the object, which then releases its sinks.
    EXPECT_EQ(sink.references(), 0u) << "the object went and released its sink";
}

}  // namespace
