#pragma once
// One client connection: its socket, its framing and who logged on over it.
#include <QTcpSocket>
#include <cstdint>
#include <string>
#include <string_view>

#include "FrameDecoder.h"

class OperatorSession {
public:
    // The socket stays owned by the server, which deletes it after the session.
    explicit OperatorSession(QTcpSocket* socket) : socket_(socket) {}
    ~OperatorSession();
    OperatorSession(const OperatorSession&) = delete;
    OperatorSession& operator=(const OperatorSession&) = delete;

    QTcpSocket* Socket() const { return socket_; }
    FrameDecoder& Decoder() { return decoder_; }
    // "address:port" for log lines.
    std::string Peer() const;
    bool LoggedOn() const { return userId != 0; }
    // Whether frames still reach the client: not once either side began to
    // close the link (a client that leaves closes its sending half).
    bool Reachable() const;
    // Written to the system at once, so that a link the client ends next
    // still delivers it.
    void Send(std::int16_t code, std::string_view payload);
    // The connection stays open once the socket closes, until the server
    // closes what TakeHold gives: a copy of the socket's descriptor holds it.
    void Hold();
    // The copy, now the caller's to close; -1 when the link is not held.
    int TakeHold();

    int userId = 0;
    int state = 0;
    bool closing = false;

private:
    QTcpSocket* socket_;
    FrameDecoder decoder_;
    int held_ = -1;
};
