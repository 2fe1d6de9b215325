/*
 * Writes encoded frames to one client's socket and can keep a duplicate descriptor that holds the
 * connection open after Qt's socket closes.
 */
#include "OperatorSession.h"

#include <QHostAddress>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "WireFrame.h"

std::string OperatorSession::Peer() const {
    return socket_->peerAddress().toString().toStdString() + ":" + std::to_string(socket_->peerPort());
}

bool OperatorSession::Reachable() const { return !closing && socket_->state() == QAbstractSocket::ConnectedState; }

void OperatorSession::Send(std::int16_t code, std::string_view payload) {
    if (!Reachable()) return;
    const std::string frame = WireFrame::Encode(code, payload);
    socket_->write(frame.data(), static_cast<qint64>(frame.size()));
    socket_->flush();
}

OperatorSession::~OperatorSession() {
    if (held_ >= 0) ::close(held_);
}

void OperatorSession::Hold() {
    // A second Hold keeps the first copy. If fcntl fails it returns -1, so held_ stays -1.
    if (held_ < 0) held_ = ::fcntl(static_cast<int>(socket_->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
}

// Hands the copy over once: held_ becomes -1, so the destructor no longer closes it.
int OperatorSession::TakeHold() { return std::exchange(held_, -1); }
