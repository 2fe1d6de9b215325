#pragma once
// The talk relay of the local server, where two VekTalk instances meet for a
// call (on the talk port, the client ini's [Video] TPort) or for remote
// assistance (streams that reach the file relay's port, [File] FilePortTCP).
// The side that starts waits under its pair of ids; the side that answers
// finds it, both hear that they are paired, and from then on every byte
// passes between them. An answerer may refuse instead, which the waiting
// side hears.
//
// Played visitors take part too: one that accepted an operator's call
// invitation waits for the operator's answer and tells its values; one that
// accepted a request for remote assistance shares a drawn screen.
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "ParcelStream.h"

class TalkRelay : public QObject {
    Q_OBJECT

public:
    // Hands what a played visitor hears to the server's record of it.
    using Hear = std::function<void(const std::string& key, const std::string& event)>;

    explicit TalkRelay(Hear hear, QObject* parent = nullptr);

    // Listens for calls on 127.0.0.1:port (0 chooses one).
    bool Listen(std::uint16_t port);
    std::uint16_t Port() const { return server_.serverPort(); }
    // A stream that reached another port and is ours; what it sent is still unread.
    void Take(QTcpSocket* socket);

    // The visitor `key` accepted operator `operatorId`'s invitation and waits
    // for the operator's component.
    void ExpectVisitorCall(const std::string& key, int operatorId);
    // The visitor `key` accepted operator `operatorId`'s request: it joins the
    // operator's waiting session and shares its screen. False when no session waits.
    bool ShareVisitorScreen(const std::string& key, int operatorId);

private:
    struct Waiting {
        QPointer<ParcelStream> stream;  // null for a played visitor
        std::string visitorKey;
    };

    void OnUnit(ParcelStream& stream, const parcel_wire::Unit& unit);
    void Wait(ParcelStream& stream, const std::string& key);
    void Answer(ParcelStream& stream, const std::string& key, char kind, const std::string& answererId);
    void Refuse(ParcelStream& stream, const std::vector<std::string>& fields);
    void PlayVisitorCall(ParcelStream& stream, const std::string& visitorKey, const std::string& operatorId);
    void Forget(ParcelStream* stream);

    Hear hear_;
    QTcpServer server_;
    // By kind, the starter's id and the answerer's id.
    std::map<std::string, Waiting> waiting_;
    // Operators' streams paired with a played visitor.
    std::set<ParcelStream*> played_;
};
