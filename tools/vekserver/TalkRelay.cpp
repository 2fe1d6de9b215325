/*
 * Pairs talk streams on a local TCP port. A starter's hello with mode "0" waits under a key built
 * from kind, starter and answerer; an answerer's hello with mode "1" finds that key, and the two
 * streams are piped together. A visitor call registered by ExpectVisitorCall is a waiting entry
 * with no stream, and the server itself answers it in PlayVisitorCall. ShareVisitorScreen answers
 * an assist stream waiting for a visitor by sending pictures on a timer. Streams in played_ are
 * served by the server itself, and Forget removes a closed stream from both tables.
 */
#include "TalkRelay.h"

#include <QTimer>

#include "TalkWire.h"
#include "VisitorScreen.h"

namespace {

using parcel_wire::JoinFields;
using parcel_wire::SplitFields;
using parcel_wire::Unit;
namespace wire = talk_wire;

// One picture every 400 ms, which is 2.5 a second.
constexpr int kShareEveryMs = 400;

std::string SessionKey(char kind, const std::string& starter, const std::string& answerer) {
    // For example, kind k, starter "1001" and answerer "v-7" give "k|1001|v-7".
    return std::string(1, kind) + "|" + starter + "|" + answerer;
}

}  // namespace

TalkRelay::TalkRelay(Hear hear, QObject* parent) : QObject(parent), hear_(std::move(hear)) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) Take(socket);
    });
}

bool TalkRelay::Listen(std::uint16_t port) { return server_.listen(QHostAddress::LocalHost, port); }

void TalkRelay::Take(QTcpSocket* socket) {
    auto* stream = new ParcelStream(socket, [this](ParcelStream& s, Unit unit) { OnUnit(s, unit); });
    connect(stream, &ParcelStream::Closed, this, &TalkRelay::Forget);
}

void TalkRelay::ExpectVisitorCall(const std::string& key, int operatorId) {
    // Here the visitor is the starter and the operator the answerer. The null stream marks an
    // entry the server plays itself, and the visitor key is kept for hear_. Any earlier entry
    // under the same key is replaced.
    waiting_[SessionKey(wire::CALL_HELLO, key, std::to_string(operatorId))] = Waiting{nullptr, key};
}

bool TalkRelay::ShareVisitorScreen(const std::string& key, int operatorId) {
    // For an assist, the operator is the starter and the visitor the answerer, so the key is built
    // the other way round from ExpectVisitorCall's.
    auto found = waiting_.find(SessionKey(wire::ASSIST_HELLO, std::to_string(operatorId), key));
    if (found == waiting_.end() || !found->second.stream) return false;
    QPointer<ParcelStream> watcher = found->second.stream;
    waiting_.erase(found);
    // Joining played_ means a later unit from the watcher is ignored unless it is END, which
    // closes the stream.
    played_.insert(watcher);
    watcher->Send(wire::PAIRED, wire::kTcpRelay);
    // The timer's parent is the watcher, so it is deleted along with the stream. The lambda's
    // shared pointer keeps the screen alive as long as the connection.
    auto* timer = new QTimer(watcher);
    auto screen = std::make_shared<VisitorScreen>();
    connect(timer, &QTimer::timeout, watcher, [watcher, screen] { watcher->Send(wire::PICTURE, screen->Next()); });
    timer->start(kShareEveryMs);
    return true;
}

// The first unit of a stream: a hello, or a refusal. Once paired, nothing
// reaches here any more.
void TalkRelay::OnUnit(ParcelStream& stream, const Unit& unit) {
    if (played_.count(&stream)) {
        if (unit.kind == wire::END) stream.Close();
        return;
    }
    const std::vector<std::string> fields = SplitFields(unit.body);
    // A call hello has 4 fields and an assist hello 3. In both, fields[0] is the sender's id,
    // fields[1] the peer's id, and the last field the mode.
    const bool call = unit.kind == wire::CALL_HELLO && fields.size() == 4;
    const bool assist = unit.kind == wire::ASSIST_HELLO && fields.size() == 3;
    if (unit.kind == wire::REFUSE && fields.size() == 3) return Refuse(stream, fields);
    if (!call && !assist) {
        qWarning("vekserver: a talk unit '%c' that does not fit; closing it", unit.kind);
        return stream.Close();
    }
    const std::string& mode = fields.back();
    // The answering side swaps the ids so that both sides build the same key. For example, 1001
    // waits with ["1001","1002",…,"0"] and 1002 answers with ["1002","1001",…,"1"]; both yield
    // kind|1001|1002.
    if (mode == "0") return Wait(stream, SessionKey(unit.kind, fields[0], fields[1]));
    if (mode == "1") return Answer(stream, SessionKey(unit.kind, fields[1], fields[0]), unit.kind, fields[0]);
    stream.Close();
}

void TalkRelay::Wait(ParcelStream& stream, const std::string& key) {
    Waiting& waiting = waiting_[key];
    // A second wait under the same key closes the first stream. It also replaces an entry with no
    // stream.
    if (waiting.stream) waiting.stream->Close();
    waiting = Waiting{&stream, {}};
    stream.Send(wire::WAITING);
}

void TalkRelay::Answer(ParcelStream& stream, const std::string& key, char kind, const std::string& answererId) {
    auto found = waiting_.find(key);
    if (found == waiting_.end()) {
        stream.Send(wire::NO_PEER);
        return stream.Close();
    }
    // The entry is copied before erase, because erase invalidates found.
    const Waiting waiting = found->second;
    waiting_.erase(found);
    // Only call entries are played by the server. An assist entry without a stream gets NO_PEER.
    if (!waiting.stream && kind == wire::CALL_HELLO) return PlayVisitorCall(stream, waiting.visitorKey, answererId);
    if (!waiting.stream) {
        stream.Send(wire::NO_PEER);
        return stream.Close();
    }
    // Both sides get PAIRED as units before the pipe is set; after PipeTo, every byte passes
    // through raw.
    waiting.stream->Send(wire::PAIRED, wire::kTcpRelay);
    stream.Send(wire::PAIRED, wire::kTcpRelay);
    stream.PipeTo(*waiting.stream);
}

// Fields: the kind refused ("C" or "A"), the refuser's id, the starter's id.
void TalkRelay::Refuse(ParcelStream& stream, const std::vector<std::string>& fields) {
    // The refuser's stream is closed whatever the fields say.
    stream.Close();
    if (fields[0].size() != 1) return;
    // The refuser is the answerer, so the key is kind, starter (fields[2]) and refuser
    // (fields[1]).
    auto found = waiting_.find(SessionKey(fields[0][0], fields[2], fields[1]));
    if (found == waiting_.end()) return;
    const Waiting waiting = found->second;
    waiting_.erase(found);
    if (waiting.stream) {
        waiting.stream->Send(wire::REFUSE);
        waiting.stream->Close();
    } else {
        // A call the server plays has no stream to notify, so the refusal is reported through
        // hear_.
        hear_(waiting.visitorKey, "talk refused by " + fields[1]);
    }
}

// The visitor has neither camera nor microphone; it hears the call end.
void TalkRelay::PlayVisitorCall(ParcelStream& stream, const std::string& visitorKey, const std::string& operatorId) {
    played_.insert(&stream);
    stream.Send(wire::PAIRED, wire::kTcpRelay);
    stream.Send(wire::VALUE, JoinFields({wire::kAudio, "0"}));
    stream.Send(wire::VALUE, JoinFields({wire::kVideo, "0"}));
    hear_(visitorKey, "talk with " + operatorId);
    // This runs alongside the Forget connection made in Take, so a closed played stream both
    // leaves played_ and reports the end.
    connect(&stream, &ParcelStream::Closed, this,
            [this, visitorKey, operatorId] { hear_(visitorKey, "talk ended by " + operatorId); });
}

void TalkRelay::Forget(ParcelStream* stream) {
    played_.erase(stream);
    for (auto at = waiting_.begin(); at != waiting_.end();) {
        // erase returns the next iterator. Only entries holding this stream are removed; visitor
        // entries with a null stream stay.
        at = at->second.stream == stream ? waiting_.erase(at) : std::next(at);
    }
}
