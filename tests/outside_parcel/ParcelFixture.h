#pragma once
// VekParcel instances under test, loaded from the program folder as a file
// panel loads them, against the local server's file relay and played visitors.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "VekParcel.h"
#include "VekServerProcess.h"

// One instance with an event sink advised; the events in the order they came.
class Parcel final : public IDispatch {
public:
    struct Event {
        DISPID id;
        LONGLONG value;
    };

    Parcel();
    ~Parcel();
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    IVekParcel* operator->() const { return parcel_; }
    const std::vector<Event>& Events() const { return events_; }
    // Waits until an event with that id came; its value, or -1 when none came in time.
    LONGLONG WaitFor(DISPID id, int maxMs = 20000);
    bool Saw(DISPID id) const;
    // Runs inside the component's call, after each event is recorded.
    std::function<void(const Event&)> onEvent;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

private:
    IVekParcel* parcel_ = nullptr;
    DWORD cookie_ = 0;
    std::vector<Event> events_;
};

class ParcelTest : public testing::Test {
public:
    struct RelayPorts {
        int rendezvous = 0;
        int relay = 0;
    };

protected:
    void SetUp() override;

    // Asks the relay where it is, as a file panel does.
    RelayPorts QueryRelay();
    // Sets a colleague transfer between operators `own` and `peer`.
    void ConfigureColleague(Parcel& parcel, int own, int peer, const std::filesystem::path& file, LONGLONG size);
    void ConfigureVisitor(Parcel& parcel, const char* key, const std::filesystem::path& file, LONGLONG size);

    // A file of that many pseudo-random bytes in the program folder.
    std::filesystem::path MakeFile(const std::string& name, std::size_t size);
    static std::string Contents(const std::filesystem::path& file);
    std::filesystem::path Folder(const char* name);

    VekServerProcess server;
};
