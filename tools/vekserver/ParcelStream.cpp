/*
 * Wraps one TCP socket. Read feeds the arriving bytes to a parcel_wire::UnitReader and hands each
 * whole unit to the OnUnit callback. Once PipeTo links it to a second stream, Read instead copies
 * raw bytes straight to that stream's socket. OnDisconnected runs its work once: it marks the
 * stream closed, closes a piped partner, emits Closed and schedules its own deletion.
 */
#include "ParcelStream.h"

#include <QHostAddress>
#include <QTimer>

ParcelStream::ParcelStream(QTcpSocket* socket, OnUnit onUnit) : socket_(socket), onUnit_(std::move(onUnit)) {
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &ParcelStream::Read);
    // Queued, so that no handler runs on a stream that is going.
    connect(socket_, &QTcpSocket::disconnected, this, &ParcelStream::OnDisconnected, Qt::QueuedConnection);
    // A socket handed over from another listener may hold bytes already.
    if (socket_->bytesAvailable() > 0) QTimer::singleShot(0, this, &ParcelStream::Read);
}

void ParcelStream::Send(char kind, std::string_view body) {
    const std::string unit = parcel_wire::Encode(kind, body);
    socket_->write(unit.data(), static_cast<qint64>(unit.size()));
}

void ParcelStream::Close() { socket_->disconnectFromHost(); }

// pipe_ is a QPointer, so if the partner is deleted first it turns null and Read goes back to
// parsing units.
void ParcelStream::PipeTo(ParcelStream& other) {
    pipe_ = &other;
    other.pipe_ = this;
}

std::string ParcelStream::PeerHost() const {
    bool isV4 = false;
    const quint32 v4 = socket_->peerAddress().toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4) : socket_->peerAddress()).toString().toStdString();
}

void ParcelStream::Read() {
    const QByteArray bytes = socket_->readAll();
    if (pipe_) {
        pipe_->socket_->write(bytes);
        return;
    }
    reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // pipe_ is rechecked after each unit because a handler may pipe this stream; from then on
    // later bytes go to the partner instead.
    while (!pipe_ && !closed_) {
        std::optional<parcel_wire::Unit> unit = reader_.Next();
        if (!unit) break;
        onUnit_(*this, std::move(*unit));
    }
    // Bytes the reader cannot make sense of end the connection with an abort, at once, instead of
    // a graceful close.
    if (reader_.Broken()) {
        qWarning("vekserver: a file stream from %s is not ours; closing it", PeerHost().c_str());
        socket_->abort();
    }
}

void ParcelStream::OnDisconnected() {
    if (closed_) return;
    closed_ = true;
    if (pipe_) pipe_->Close();
    emit Closed(this);
    deleteLater();
}
