#pragma once
// A VekParcel instance under test, loaded from the program folder as a file
// panel loads it, with an event sink advised that keeps the events.
#include <filesystem>
#include <functional>
#include <string>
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

    struct RelayPorts {
        int rendezvous = 0;
        int relay = 0;
    };

    Parcel();
    ~Parcel();
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    IVekParcel* operator->() const { return parcel_; }
    // Asks the server's relay where it is, as a file panel does.
    static RelayPorts QueryRelay(const VekServerProcess& server);
    // Sets a colleague transfer between operators `own` and `peer` against
    // the server, or a transfer with the visitor who takes files at `address`.
    void ConfigureColleague(const VekServerProcess& server, int own, int peer, const std::filesystem::path& file,
                            LONGLONG size);
    void ConfigureVisitor(const std::string& address, const char* key, const std::filesystem::path& file,
                          LONGLONG size);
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
