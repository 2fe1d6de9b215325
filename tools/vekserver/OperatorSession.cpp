#include "OperatorSession.h"

#include <QHostAddress>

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
