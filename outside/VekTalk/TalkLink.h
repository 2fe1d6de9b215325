#pragma once
// One TCP stream to the talk relay, on the thread that made it: hello on
// connection, then the units that arrive, each handed over in order. A link
// that cannot connect in time, or that breaks, reports that it closed.
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "ParcelWire.h"

class TalkLink {
public:
    struct Handlers {
        std::function<void(const parcel_wire::Unit&)> unit;
        // `reached`: the relay was reached before the link closed.
        std::function<void(bool reached)> closed;
    };

    explicit TalkLink(Handlers handlers);
    ~TalkLink();
    TalkLink(const TalkLink&) = delete;
    TalkLink& operator=(const TalkLink&) = delete;

    // Connects and sends `hello` first; with `thenClose` the link closes
    // once it went, and no handler runs.
    void Open(const std::string& host, int port, std::string hello, bool thenClose = false);
    void Send(char kind, std::string_view body = {});
    // Sends what is queued, then closes; no handler runs any more.
    void Close();

private:
    void Read();
    void OnGone();

    Handlers handlers_;
    QTcpSocket socket_;
    QTimer connectTimer_;
    parcel_wire::UnitReader reader_;
    std::string hello_;
    bool reached_ = false;
    bool closeAfterHello_ = false;
    bool closed_ = false;
};
