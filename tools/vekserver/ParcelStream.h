#pragma once
// One connection of the file relay or of the visitors' side: the parcel units
// that arrive, and those sent back; or, once piped, every byte passed on to
// another stream untouched. It deletes itself after its socket closed.
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <string>
#include <string_view>

#include "ParcelWire.h"

class ParcelStream : public QObject {
    Q_OBJECT

public:
    using OnUnit = std::function<void(ParcelStream& stream, parcel_wire::Unit unit)>;

    // Takes the socket.
    ParcelStream(QTcpSocket* socket, OnUnit onUnit);

    void Send(char kind, std::string_view body = {});
    // Closes once what was sent has gone.
    void Close();
    // From now on, bytes go both ways between this stream and `other`; when
    // either closes, the other follows.
    void PipeTo(ParcelStream& other);
    // The other end's address, as dotted text.
    std::string PeerHost() const;

signals:
    void Closed(ParcelStream* stream);

private:
    void Read();
    void OnDisconnected();

    QTcpSocket* socket_;
    OnUnit onUnit_;
    parcel_wire::UnitReader reader_;
    QPointer<ParcelStream> pipe_;
    bool closed_ = false;
};
