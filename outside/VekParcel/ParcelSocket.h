#pragma once
// Blocking TCP for a transfer's own thread. Every wait also watches the
// transfer's stop signal, so stopping ends any wait at once.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ParcelWire.h"

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // From any thread.
    void Raise();
    bool Raised() const;
    int Fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

class ParcelSocket {
public:
    // Why a wait ended without what it waited for.
    enum class Ended { TimedOut, Stopped, Closed };

    ParcelSocket() = default;
    ~ParcelSocket();
    ParcelSocket(ParcelSocket&& other) noexcept;
    ParcelSocket& operator=(ParcelSocket&& other) noexcept;

    // Connects within timeoutMs; an invalid socket when that fails.
    static ParcelSocket Connect(const std::string& host, int port, int timeoutMs, const StopSignal& stop);
    // Listens on every address, on a port the system chooses.
    static ParcelSocket Listen();
    // A connection waiting on a listening socket; invalid when none waits.
    ParcelSocket AcceptOne();

    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    int LocalPort() const;
    // The address of the other end, as dotted text.
    std::string PeerHost() const;
    // A whole unit already arrived and waits to be taken.
    bool HasUnit() const { return reader_.HasUnit(); }

    bool SendUnit(char kind, std::string_view body, const StopSignal& stop);
    // The next unit; timeoutMs < 0 waits as long as it takes. nullopt when the
    // wait ended otherwise, and `why` says how.
    std::optional<parcel_wire::Unit> Receive(int timeoutMs, const StopSignal& stop, Ended* why = nullptr);
    void Close();

private:
    explicit ParcelSocket(int fd);
    bool SendAll(std::string_view bytes, const StopSignal& stop);

    int fd_ = -1;
    parcel_wire::UnitReader reader_;
};

// Waits until one of the sockets has something to read (a unit or the end of
// its stream): its place in the list, or -1 on time-out or stop.
int WaitForInput(std::initializer_list<const ParcelSocket*> sockets, int timeoutMs, const StopSignal& stop);
