/*
 * Runs the three listeners of the file relay. A query port answers a fixed 25-byte request with
 * the rendezvous and relay ports. The rendezvous matches a sender's offer to the receiver that
 * looks it up. The relay joins two streams that share a token and pipes one into the other. Each
 * answered query is kept for a minute and used up by the one offer or look-up whose direction and
 * ids it named. When a stream closes, ForgetStream drops the offers, waiting receivers, told
 * receivers and joining slots that name it.
 */
#include "FileRelay.h"

#include <QHostAddress>
#include <algorithm>

namespace {

using enum parcel_wire::Kind;
using parcel_wire::JoinFields;
using parcel_wire::ParseNumber;
using parcel_wire::SplitFields;
using parcel_wire::Unit;

// Query layout: direction as 16 bits, low byte first, at bytes 5–6; the 17 id bytes at 7–23; and
// 0x01 at byte 24.
constexpr int kQueryBytes = 25;
constexpr int kDirectionAt = 5;
constexpr int kIdsAt = 7;
constexpr int kIdsBytes = 17;
constexpr int kSends = 0;
constexpr int kReceives = 1;
constexpr auto kQueryKept = std::chrono::minutes(1);
// Reply layout: 0x80, length 13, two zero bytes, 'a', the IPv4 address at 5–8 high byte first,
// then the rendezvous port at 9–10 and the relay port at 11–12, each low byte first.
constexpr int kReplyBytes = 13;
constexpr int kQueryWaitMs = 10000;
constexpr int kLookupWaitMs = 15000;
constexpr int kJoinWaitMs = 30000;
// 0x500000 is 5,242,880 bytes; OnRelay refuses larger sizes.
constexpr std::int64_t kRelayLimit = 0x500000;

// Offers are keyed sender first, and LookUp swaps its two fields so that it builds the same key.
std::string PairKey(const std::string& senderId, const std::string& receiverId) { return senderId + "/" + receiverId; }

// Listens and hands each connection to `take`.
bool ListenOn(QTcpServer& server, std::uint16_t port, QObject* owner, const std::function<void(QTcpSocket*)>& take) {
    // The connection is made before listen, so no incoming connection is missed. The loop drains
    // every connection that is pending when the signal fires.
    QObject::connect(&server, &QTcpServer::newConnection, owner, [&server, take] {
        while (QTcpSocket* socket = server.nextPendingConnection()) take(socket);
    });
    return server.listen(QHostAddress::LocalHost, port);
}

// Low byte first: port 0x1F90 writes 0x90 and then 0x1F.
void PutPort(std::string& reply, int at, std::uint16_t port) {
    reply[at] = static_cast<char>(port & 0xFF);
    reply[at + 1] = static_cast<char>(port >> 8);
}

int DirectionOf(const QByteArray& request) {
    // Reads bytes 5 and 6, low byte first: the bytes 01 00 read as 1, which means receives.
    return static_cast<unsigned char>(request[kDirectionAt]) | static_cast<unsigned char>(request[kDirectionAt + 1]) << 8;
}

// The request: 0x80, length 25, 0, 'a', direction (0 sends, 1 receives), the
// two ids, 0x01.
bool IsRelayQuery(const QByteArray& request) {
    return request.size() == kQueryBytes && static_cast<unsigned char>(request[0]) == 0x80 &&
           request[1] == kQueryBytes && request[2] == 0 && request[4] == 'a' &&
           (DirectionOf(request) == kSends || DirectionOf(request) == kReceives) && request[24] == 1;
}

// "own 0x02 peer", cut and NUL-padded to 17 bytes, as a query carries them.
std::string QueriedIds(const std::string& ownId, const std::string& peerId) {
    // Example: ids "a1" and "b2" give "a1\x02b2", five bytes, padded with 12 NULs to 17. Longer
    // ids are cut, so they match only by their first 17 bytes.
    std::string ids = (ownId + '\x02' + peerId).substr(0, kIdsBytes);
    ids.resize(kIdsBytes, '\0');
    return ids;
}

}  // namespace

FileRelay::FileRelay(QObject* parent) : QObject(parent) {}

// Rendezvous and relay connections become ParcelStreams that call the given member handler for
// each unit, and ForgetStream runs on Closed. The && stops at the first listen that fails.
bool FileRelay::Listen(std::uint16_t queryPort) {
    const auto onStream = [this](auto handler) {
        return [this, handler](QTcpSocket* socket) {
            auto* stream = new ParcelStream(socket, [this, handler](ParcelStream& s, Unit unit) {
                (this->*handler)(s, unit);
            });
            connect(stream, &ParcelStream::Closed, this, &FileRelay::ForgetStream);
        };
    };
    return ListenOn(query_, queryPort, this, [this](QTcpSocket* socket) { AnswerQuery(socket); }) &&
           ListenOn(rendezvous_, 0, this, onStream(&FileRelay::OnRendezvous)) &&
           ListenOn(relay_, 0, this, onStream(&FileRelay::OnRelay));
}

// ---------------------------------------------------------------- the query

void FileRelay::AnswerQuery(QTcpSocket* socket) {
    // The socket is parented to the relay and freed by deleteLater on disconnect. The 10 s timer,
    // a child of the socket, aborts a client that never sends a full query.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto* timeout = new QTimer(socket);
    connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timeout->start(kQueryWaitMs);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, timeout] {
        const QByteArray first = socket->peek(1);
        // A stream whose first byte is not 0x80 is handed on unread. The socket's connections to
        // its own context are dropped, the timer is deleted, and the socket goes to otherStreams_.
        if (otherStreams_ && !first.isEmpty() && static_cast<unsigned char>(first[0]) != 0x80) {
            socket->disconnect(socket);
            delete timeout;
            return otherStreams_(socket);
        }
        // Waits until all 25 bytes are there; readyRead fires again as more arrive.
        if (socket->bytesAvailable() < kQueryBytes) return;
        const QByteArray request = socket->read(kQueryBytes);
        if (!IsRelayQuery(request)) {
            qWarning("vekserver: a relay query that is not one; closing it");
            return socket->abort();
        }
        // The query is recorded before the reply goes out, so the transfer that follows the reply
        // finds it.
        KeepQuery(request);
        std::string reply(kReplyBytes, '\0');
        reply[0] = static_cast<char>(0x80);
        reply[1] = kReplyBytes;
        reply[4] = 'a';
        const quint32 address = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
        for (int i = 0; i < 4; ++i) reply[5 + i] = static_cast<char>((address >> (24 - 8 * i)) & 0xFF);
        PutPort(reply, 9, rendezvous_.serverPort());
        PutPort(reply, 11, relay_.serverPort());
        socket->write(reply.data(), kReplyBytes);
        socket->disconnectFromHost();
    });
}

// Queries whose transfer never came are forgotten after a while.
void FileRelay::KeepQuery(const QByteArray& request) {
    const auto now = std::chrono::steady_clock::now();
    // Expired queries are pruned only here, when a new one arrives.
    std::erase_if(queries_, [now](const Query& query) { return query.expires < now; });
    // Keeps the raw 17 id bytes so that TakeQuery can compare them with QueriedIds, which is built
    // the same way.
    queries_.push_back(Query{DirectionOf(request), request.mid(kIdsAt, kIdsBytes).toStdString(), now + kQueryKept});
}

bool FileRelay::TakeQuery(int direction, const std::string& ownId, const std::string& peerId) {
    const std::string ids = QueriedIds(ownId, peerId);
    // Only the first match is used up; a duplicate query stays for a later transfer.
    const auto query = std::find_if(queries_.begin(), queries_.end(), [&](const Query& q) {
        return q.direction == direction && q.ids == ids;
    });
    if (query == queries_.end()) return false;
    queries_.erase(query);
    return true;
}

// ---------------------------------------------------------------- the rendezvous

void FileRelay::OnRendezvous(ParcelStream& stream, const Unit& unit) {
    const std::vector<std::string> fields = SplitFields(unit.body);
    // Field counts must match exactly; any other unit closes the stream.
    if (unit.kind == SENDER_HELLO && fields.size() == 6) return Register(stream, fields);
    if (unit.kind == LOOKUP && fields.size() == 2) return LookUp(stream, fields);
    if (unit.kind == USE_RELAY) return ForwardUseRelay(stream);
    qWarning("vekserver: a rendezvous unit '%c' that does not fit; closing it", unit.kind);
    stream.Close();
}

// Fields: own id, peer id, direct port, size, name, token.
void FileRelay::Register(ParcelStream& stream, const std::vector<std::string>& fields) {
    // Port and size must parse as numbers and the token must not be empty; the name is not
    // checked.
    if (!ParseNumber(fields[2]) || !ParseNumber(fields[3]) || fields[5].empty()) {
        qWarning("vekserver: an offer that does not fit; closing it");
        return stream.Close();
    }
    if (!TakeQuery(kSends, fields[0], fields[1])) {
        qWarning("vekserver: an offer that no sender's relay query named; closing it");
        return stream.Close();
    }
    const std::string key = PairKey(fields[0], fields[1]);
    // A second offer for the same pair replaces the first.
    offers_[key] = Offer{&stream, stream.PeerHost(), fields[2], fields[3], fields[4], fields[5]};
    stream.Send(REGISTERED);
    // Each receiver already waiting on this pair whose stream still exists gets the offer now and
    // leaves the list.
    for (auto waiting = waiting_.begin(); waiting != waiting_.end();) {
        if (waiting->key == key && waiting->stream) {
            SendOffer(*waiting->stream, key);
            waiting = waiting_.erase(waiting);
        } else {
            ++waiting;
        }
    }
}

// Fields: own id, the sender's id.
void FileRelay::LookUp(ParcelStream& stream, const std::vector<std::string>& fields) {
    if (!TakeQuery(kReceives, fields[0], fields[1])) {
        qWarning("vekserver: a look-up that no receiver's relay query named; closing it");
        return stream.Close();
    }
    // The sender goes first in the key, so a receiver sending fields "r","s" looks up "s/r".
    const std::string key = PairKey(fields[1], fields[0]);
    if (auto found = offers_.find(key); found != offers_.end() && found->second.sender) return SendOffer(stream, key);
    waiting_.push_back(WaitingReceiver{&stream, key});
    // The timer is a child of the receiver's stream, so it ends with that stream. After 15 s a
    // receiver still waiting is removed and told NO_OFFER.
    QTimer::singleShot(kLookupWaitMs, &stream, [this, waiting = &stream] {
        if (std::erase_if(waiting_, [waiting](const WaitingReceiver& w) { return w.stream == waiting; }) > 0)
            waiting->Send(NO_OFFER);
    });
}

void FileRelay::SendOffer(ParcelStream& receiver, const std::string& key) {
    const Offer& offer = offers_.at(key);
    // Remembers which offer this receiver was given, so that a later USE_RELAY reaches that
    // offer's sender.
    told_[&receiver] = key;
    // With direct transfers off the port goes out as "0". The fields are host, port, token, size
    // and name, in that order.
    receiver.Send(OFFER, JoinFields({offer.host, directAllowed_ ? offer.port : "0", offer.token, offer.size, offer.name}));
}

void FileRelay::ForwardUseRelay(ParcelStream& receiver) {
    const auto told = told_.find(&receiver);
    const auto offer = told == told_.end() ? offers_.end() : offers_.find(told->second);
    // Nothing is sent when the receiver was never given an offer or when the sender's stream is
    // gone.
    if (offer != offers_.end() && offer->second.sender) offer->second.sender->Send(USE_RELAY);
}

// ---------------------------------------------------------------- the relay

// Fields: token, size. The second stream with a token completes the pair.
void FileRelay::OnRelay(ParcelStream& stream, const Unit& unit) {
    const std::vector<std::string> fields = SplitFields(unit.body);
    const auto size = fields.size() == 2 ? ParseNumber(fields[1]) : std::nullopt;
    if (unit.kind != JOIN || !size || fields[0].empty()) {
        qWarning("vekserver: a relay unit that does not fit; closing it");
        return stream.Close();
    }
    // A size of exactly 0x500000 still passes; anything above gets TOO_LARGE and the stream is
    // closed.
    if (*size > kRelayLimit) {
        stream.Send(TOO_LARGE);
        return stream.Close();
    }
    // operator[] creates an empty slot for a new token. A slot whose stream was deleted reads as
    // null and is taken over by this stream.
    QPointer<ParcelStream>& other = joining_[fields[0]];
    if (!other || other == &stream) {
        other = &stream;
        QPointer<ParcelStream> alone(&stream);
        QTimer::singleShot(kJoinWaitMs, this, [alone] {
            if (alone) alone->Close();
        });
        return;
    }
    // The token's slot is freed, then both sides get REGISTERED before the first stream is piped
    // into the second.
    ParcelStream& first = *other;
    joining_.erase(fields[0]);
    first.Send(REGISTERED);
    stream.Send(REGISTERED);
    first.PipeTo(stream);
}

void FileRelay::ForgetStream(ParcelStream* stream) {
    // Called on Closed from every rendezvous and relay stream; it clears each entry that names
    // this stream.
    std::erase_if(offers_, [stream](const auto& entry) { return entry.second.sender == stream; });
    std::erase_if(waiting_, [stream](const WaitingReceiver& w) { return w.stream == stream; });
    told_.erase(stream);
    std::erase_if(joining_, [stream](const auto& entry) { return entry.second == stream; });
}
