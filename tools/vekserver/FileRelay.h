#pragma once
// The file relay of the local server, for transfers between colleagues:
// - the query a file panel makes before each transfer (on the port that the
//   client ini names), answered with where the rendezvous and the relay are;
//   its direction and ids must name the transfer that then comes to the
//   rendezvous, or the rendezvous turns that transfer away;
// - the rendezvous, where a sender's offer waits for its receiver and where
//   the receiver learns how to reach the sender directly;
// - the relay, which pairs the two sides of a transfer that cannot reach each
//   other and carries the bytes, up to 5 MB.
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ParcelStream.h"

class FileRelay : public QObject {
    Q_OBJECT

public:
    explicit FileRelay(QObject* parent = nullptr);

    // Listens on 127.0.0.1: the query on `queryPort` (0 chooses one), the
    // rendezvous and the relay on ports the system chooses.
    bool Listen(std::uint16_t queryPort);
    std::uint16_t QueryPort() const { return query_.serverPort(); }
    // Off: receivers are offered no direct way, as if the sender sat behind a
    // firewall, and so go through the relay.
    void SetDirectAllowed(bool allowed) { directAllowed_ = allowed; }
    // Streams on the query port that do not start with a query go to `take`,
    // unread.
    void SetOtherStreams(std::function<void(QTcpSocket*)> take) { otherStreams_ = std::move(take); }

private:
    struct Offer {
        QPointer<ParcelStream> sender;
        std::string host;
        std::string port;
        std::string size;
        std::string name;
        std::string token;
    };
    struct WaitingReceiver {
        QPointer<ParcelStream> stream;
        std::string key;
    };
    // A query answered: its direction and its 17 bytes of ids, as sent.
    struct Query {
        int direction = 0;
        std::string ids;
        std::chrono::steady_clock::time_point expires;
    };

    void AnswerQuery(QTcpSocket* socket);
    void KeepQuery(const QByteArray& request);
    // Whether a query of that direction named these ids; it is used up.
    bool TakeQuery(int direction, const std::string& ownId, const std::string& peerId);
    void OnRendezvous(ParcelStream& stream, const parcel_wire::Unit& unit);
    void Register(ParcelStream& stream, const std::vector<std::string>& fields);
    void LookUp(ParcelStream& stream, const std::vector<std::string>& fields);
    void SendOffer(ParcelStream& receiver, const std::string& key);
    void ForwardUseRelay(ParcelStream& receiver);
    void OnRelay(ParcelStream& stream, const parcel_wire::Unit& unit);
    void ForgetStream(ParcelStream* stream);

    QTcpServer query_;
    QTcpServer rendezvous_;
    QTcpServer relay_;
    bool directAllowed_ = true;
    std::function<void(QTcpSocket*)> otherStreams_;
    std::vector<Query> queries_;
    // By "sender id/receiver id".
    std::map<std::string, Offer> offers_;
    std::vector<WaitingReceiver> waiting_;
    // A receiver's rendezvous stream and the offer it was given.
    std::map<ParcelStream*, std::string> told_;
    // Relay streams waiting for their other side, by token.
    std::map<std::string, QPointer<ParcelStream>> joining_;
};
