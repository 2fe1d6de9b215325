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
    // The server relay's reply to a query of that direction (bytes 5-6) and
    // ids (from byte 7, cut and NUL-padded to 17 bytes); empty when it closed
    // without one.
    static std::string RelayReply(const VekServerProcess& server, int direction, const std::string& ids);
    // Asks the server's relay where it is, as the file panel of `own` does
    // before it sends to `peer` (receive 0) or receives from him (1).
    static RelayPorts QueryRelay(const VekServerProcess& server, int own, int peer, int receive);
    // Sets a colleague transfer between operators `own` and `peer` that
    // meets at `ports`; the same after the query the panel of `own` makes
    // for a transfer started with `receive`; or a transfer with the visitor
    // who takes files at `address`.
    void ConfigureColleague(const RelayPorts& ports, int own, int peer, const std::filesystem::path& file,
                            LONGLONG size);
    void ConfigureColleague(const VekServerProcess& server, int own, int peer, int receive,
                            const std::filesystem::path& file, LONGLONG size);
    void ConfigureVisitor(const std::string& address, const char* key, const std::filesystem::path& file,
                          LONGLONG size);
    const std::vector<Event>& Events() const { return events_; }
    // Waits until an event with that id came; its value, or -1 when none came in time.
    LONGLONG WaitFor(DISPID id, int maxMs = 20000);
    // How long a whole file of up to 5 MB may take: under the sanitizers,
    // on a machine that runs the suites side by side, a few seconds become
    // more than ten.
    static constexpr int kWholeFileMs = 60000;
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
