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

    int userId = 0;
    int state = 0;
    bool closing = false;

private:
    QTcpSocket* socket_;
    FrameDecoder decoder_;
};
