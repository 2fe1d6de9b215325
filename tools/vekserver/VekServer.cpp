/*
 * Accepts operator links on loopback, decodes their frames, and either logs the sender on or
 * handles what a logged-on operator sent. Each socket maps to an OperatorSession in sessions_.
 * ReadFrom feeds the session's decoder, HandleFrame gates on the logon, and HandleOperatorFrame
 * records each frame, then relays it to one colleague or to group members, or offers it in turn to
 * the conversation, options, SMS and bulletin helpers. Logons, state changes and departures are
 * announced to the other logged-on operators. A session leaves sessions_ only in Forget, which
 * runs queued after its socket disconnects.
 */
#include "VekServer.h"

#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <unistd.h>

#include "MsgCodes.h"
#include "ServerPayloads.h"
#include "WireFrame.h"

namespace {

// Reasons put into ServerPayloads::LogonRefused for the two failed logon checks.
constexpr int kRefusedUnknownUser = 1;
constexpr int kRefusedWrongPassword = 2;
// At most this many frames are kept per operator in received_; the oldest are dropped first.
constexpr std::size_t kReceivedKept = 1000;

// Codes whose payload starts with the int32 id of the colleague it is for.
bool IsForOneColleague(std::int16_t code) {
    // RelayToColleague reads the target's id from the first four payload bytes of these codes and
    // forwards the frame to that operator.
    static constexpr std::int16_t kCodes[] = {
        MSG_CHAT_USER,  MSG_INPUT_STATE_USER, MSG_SEND_FILE_USER,   MSG_VIDEO_USER,
        MSG_AUDIO_USER, MSG_TALK_REFUSE_USER, MSG_STRL_USER,       MSG_STRL_CANCEL_USER,
        MSG_STRL_REFUSE_USER};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

}  // namespace

VekServer::VekServer(AccountBook accounts, QObject* parent) : QObject(parent), accounts_(std::move(accounts)) {
    connect(&listener_, &QTcpServer::newConnection, this, [this] { AcceptConnections(); });
}

VekServer::~VekServer() {
    // Signals are disconnected before the abort so that no queued Forget is left pointing at a
    // socket deleted here; the socket is deleted by hand because AcceptConnections took it out of
    // the listener's ownership.
    for (auto& [socket, session] : sessions_) {
        socket->disconnect();
        socket->abort();
        delete socket;
    }
}

bool VekServer::Listen(std::uint16_t port) { return listener_.listen(QHostAddress::LocalHost, port); }

std::uint16_t VekServer::Port() const { return listener_.serverPort(); }

bool VekServer::Inject(int userId, std::int16_t code, std::string_view payload) {
    // The request is noted and handed to conversations_ before the session lookup, so both see it
    // even when the operator is offline and false is returned.
    if (code == MSG_CHAT_REQ) visitorRequests_.Note(payload);
    conversations_.Passing(userId, code, payload);
    OperatorSession* session = SessionOfUser(userId);
    if (!session) return false;
    session->Send(code, payload);
    return true;
}

void VekServer::InjectToAll(std::int16_t code, std::string_view payload) {
    // Works over a sorted snapshot, so only logged-on, reachable operators get the frame.
    for (const int userId : OnlineUsers()) Inject(userId, code, payload);
}

std::vector<ReceivedFrame> VekServer::TakeReceived(int userId) {
    // Draining: the frames are handed out once and the entry erased, so a second call returns
    // nothing until the operator sends more.
    auto found = received_.find(userId);
    if (found == received_.end()) return {};
    std::vector<ReceivedFrame> frames(found->second.begin(), found->second.end());
    received_.erase(found);
    return frames;
}

std::vector<int> VekServer::OnlineUsers() const {
    std::vector<int> users;
    for (const auto& [socket, session] : sessions_) {
        // A session that has not logged on, or is not reachable, is left out.
        if (session->LoggedOn() && session->Reachable()) users.push_back(session->userId);
    }
    std::sort(users.begin(), users.end());
    return users;
}

void VekServer::SetSimulatedState(int userId, int state) {
    // StateOf falls back to this value only when no reachable session of that user exists.
    simulatedStates_[userId] = state;
    AnnounceState(userId, state);
}

void VekServer::HoldLeavingLinks(int ms) {
    holdLeavingMs_ = ms;
    // Setting 0 only affects links that end from now on; sessions already held still have their
    // descriptor closed in Forget, after a 0 ms timer.
    if (ms == 0) return;
    for (auto& [socket, session] : sessions_) session->Hold();
}

void VekServer::AcceptConnections() {
    // Drains every pending connection, because one newConnection signal may stand for several.
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        // sessions_ owns the socket from here on; the destructor or Forget deletes it.
        socket->setParent(nullptr);
        sessions_[socket] = std::make_unique<OperatorSession>(socket);
        // Links accepted while holding is on are held like the ones present when HoldLeavingLinks
        // was called.
        if (holdLeavingMs_ > 0) sessions_[socket]->Hold();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        // Queued, so that a session is never removed while one of its frames is handled.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Forget(socket); }, Qt::QueuedConnection);
    }
}

void VekServer::ReadFrom(QTcpSocket* socket) {
    OperatorSession* session = SessionOf(socket);
    if (!session || session->closing) return;
    // All frames are decoded before any is handled; a frame that drops the session or displaces it
    // sets closing, and the rest are skipped.
    const QByteArray bytes = socket->readAll();
    std::vector<std::string> frames;
    const auto result = session->Decoder().Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                                [&frames](std::string frame) { frames.push_back(std::move(frame)); });
    for (const std::string& frame : frames) {
        if (session->closing) return;
        HandleFrame(*session, frame);
    }
    // Frames decoded before a bad header have already been handled; only then is the link closed.
    if (result == FrameDecoder::Result::Malformed) Drop(*session, "malformed frame header");
    if (result == FrameDecoder::Result::TooLarge) Drop(*session, "oversized frame");
}

void VekServer::Forget(QTcpSocket* socket) {
    auto found = sessions_.find(socket);
    if (found == sessions_.end()) return;
    const int userId = found->second->userId;
    // A held link's descriptor is closed only after holdLeavingMs_, so a leaving client waits that
    // long to be let go.
    if (const int held = found->second->TakeHold(); held >= 0) {
        QTimer::singleShot(holdLeavingMs_, this, [held] { ::close(held); });
    }
    sessions_.erase(found);
    socket->deleteLater();
    // userId 0 is a link that never logged on or was displaced by a later logon of the same user,
    // so nobody is told that it left.
    if (userId == 0) return;
    qInfo("vekserver: operator %d left", userId);
    // Makes the next logon of this user also receive the full state list.
    loggedOnBefore_.insert(userId);
    AnnounceState(userId, 0);
}

void VekServer::Drop(OperatorSession& session, const std::string& why) {
    // Idempotent: abort emits disconnected, which queues Forget, and a second Drop before that
    // does nothing.
    if (session.closing) return;
    qWarning("vekserver: closing the link of %s: %s", session.Peer().c_str(), why.c_str());
    session.closing = true;
    session.Socket()->abort();
}

OperatorSession* VekServer::SessionOf(QTcpSocket* socket) const {
    auto found = sessions_.find(socket);
    return found == sessions_.end() ? nullptr : found->second.get();
}

OperatorSession* VekServer::SessionOfUser(int userId) const {
    // A linear search that returns the first reachable session with that id; a displaced session
    // has userId 0 and no longer matches.
    for (const auto& [socket, session] : sessions_) {
        if (session->userId == userId && session->Reachable()) return session.get();
    }
    return nullptr;
}

int VekServer::StateOf(int userId) const {
    // A live session wins over a simulated state; an unknown user counts as 0.
    if (const OperatorSession* session = SessionOfUser(userId)) return session->state;
    auto simulated = simulatedStates_.find(userId);
    return simulated == simulatedStates_.end() ? 0 : simulated->second;
}

void VekServer::HandleFrame(OperatorSession& session, std::string_view frame) {
    const std::int16_t code = WireFrame::Code(frame);
    const std::string_view payload = WireFrame::Payload(frame);
    if (code == MSG_LOGON) {
        // A second logon on the same link is ignored, not treated as an error; a refused logon
        // leaves the link unlogged, so it may try again.
        if (session.LoggedOn()) {
            qWarning("vekserver: dropped a second logon on the link of operator %d", session.userId);
            return;
        }
        HandleLogon(session, payload);
        return;
    }
    if (!session.LoggedOn()) {
        Drop(session, "frame before the logon");
        return;
    }
    HandleOperatorFrame(session, code, payload);
}

void VekServer::HandleLogon(OperatorSession& session, std::string_view payload) {
    // The payload is a 4-byte user id, FIELD_SEPARATOR, then the password. Fewer than 5 bytes, or
    // anything else at byte 4, closes the link.
    if (payload.size() < 5 || payload[4] != FIELD_SEPARATOR) {
        Drop(session, "malformed logon request");
        return;
    }
    const int userId = WireFrame::ReadInt32(payload, 0);
    switch (accounts_.CheckLogon(userId, payload.substr(5))) {
    case AccountBook::Check::UnknownUser:
        qInfo("vekserver: logon of unknown user %d refused", userId);
        session.Send(MSG_LOGON, ServerPayloads::LogonRefused(kRefusedUnknownUser));
        return;
    case AccountBook::Check::WrongPassword:
        qInfo("vekserver: logon of %d refused: wrong password", userId);
        session.Send(MSG_LOGON, ServerPayloads::LogonRefused(kRefusedWrongPassword));
        return;
    case AccountBook::Check::Accepted:
        // Accepted means the account exists, so Find is dereferenced without a check.
        CompleteLogon(session, *accounts_.Find(userId));
        return;
    }
}

void VekServer::CompleteLogon(OperatorSession& session, const Account& account) {
    if (OperatorSession* earlier = SessionOfUser(account.userId)) {
        qInfo("vekserver: operator %d logged on elsewhere; closing the earlier link", account.userId);
        earlier->Send(MSG_LOGON_ELSEWHERE, {});
        // Clearing the id first keeps the earlier link's Forget from announcing state 0 after the
        // new logon; closing makes ReadFrom skip its remaining frames.
        earlier->userId = 0;
        earlier->closing = true;
        // disconnectFromHost, unlike the abort in Drop, lets the queued MSG_LOGON_ELSEWHERE be
        // written before the link closes.
        earlier->Socket()->disconnectFromHost();
    }
    session.userId = account.userId;
    // Set before LogonAccepted is built, so stateOf already reports this operator as 1 through the
    // new session.
    session.state = 1;
    qInfo("vekserver: operator %d logged on from %s", account.userId, session.Peer().c_str());
    const auto stateOf = [this](int userId) { return StateOf(userId); };
    session.Send(MSG_LOGON, ServerPayloads::LogonAccepted(account, accounts_, stateOf));
    session.Send(MSG_USER_GROUP, ServerPayloads::UserGroup(accounts_));
    // Only an operator who logged on and left before gets the full state list here.
    if (loggedOnBefore_.count(account.userId)) {
        session.Send(MSG_USER_STATE_LIST, ServerPayloads::StateList(accounts_, stateOf));
    }
    AnnounceState(account.userId, session.state);
    emit LoggedOn(account.userId);
}

void VekServer::HandleOperatorFrame(OperatorSession& session, std::int16_t code, std::string_view payload) {
    // Recorded before any check, so TakeReceived also returns frames that are dropped below as
    // malformed.
    Record(session.userId, code, payload);
    if (IsForOneColleague(code)) {
        RelayToColleague(session, code, payload);
    } else if (code == MSG_CHAT_GROUP) {
        // The payload is a 4-byte id, text, FIELD_SEPARATOR, then member ids. Searching from 4
        // gives npos for any payload shorter than that, so the size check only adds clarity.
        const std::size_t separator = payload.find(FIELD_SEPARATOR, 4);
        if (payload.size() < 4 || separator == std::string_view::npos) {
            qWarning("vekserver: group line of operator %d without members dropped", session.userId);
        } else {
            RelayToMembers(session, code, payload, separator + 1);
        }
    } else if (code == MSG_GROUP_QUIT) {
        RelayToMembers(session, code, payload, 4);
    } else if (code == MSG_CHANGE_STATE) {
        ChangeState(session, payload);
    } else if (code == MSG_CHAT_REQ) {
        AnswerAccept(session, payload);
    } else if (code == MSG_TURN_DIALOG) {
        AnswerHandOver(session, payload);
    } else if (!conversations_.Take(session.userId, code, payload) && !options_.Take(session, code, payload) &&
               !sms_.Take(session, code, payload) && !bulletins_.Take(session, code, payload)) {
        AnswerRequest(session, code);
    }
    // Emitted for every frame of a logged-on operator, whether it was relayed, handled or ignored.
    emit FrameFromOperator(session.userId, code, QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
}

void VekServer::RelayToColleague(OperatorSession& sender, std::int16_t code, std::string_view payload) {
    if (payload.size() < 4) {
        qWarning("vekserver: frame 0x%04x of operator %d too short to name a colleague", unsigned(std::uint16_t(code)),
                 sender.userId);
        return;
    }
    // The target is the payload's first int32; when that operator is offline, Inject returns false
    // and the frame is lost without a warning.
    Inject(WireFrame::ReadInt32(payload, 0), code, ServerPayloads::FromColleague(sender.userId, payload));
}

void VekServer::RelayToMembers(OperatorSession& sender, std::int16_t code, std::string_view payload, std::size_t membersAt) {
    // Everything from membersAt on must be whole 4-byte ids. A 12-byte payload with membersAt 4
    // names members at offsets 4 and 8, while a 10-byte payload is rejected.
    if (payload.size() < membersAt || (payload.size() - membersAt) % 4 != 0) {
        qWarning("vekserver: frame 0x%04x of operator %d has a broken member list", unsigned(std::uint16_t(code)),
                 sender.userId);
        return;
    }
    const std::string relayed = ServerPayloads::FromColleague(sender.userId, payload);
    for (std::size_t at = membersAt; at < payload.size(); at += 4) {
        const int member = WireFrame::ReadInt32(payload, at);
        // The relayed payload is built once, and the sender is skipped even when it lists itself.
        if (member != sender.userId) Inject(member, code, relayed);
    }
}

void VekServer::ChangeState(OperatorSession& session, std::string_view payload) {
    // Only a single ASCII digit 0..3 is accepted; "12" or "4" is dropped.
    if (payload.size() != 1 || payload[0] < '0' || payload[0] > '3') {
        qWarning("vekserver: state change of operator %d not a state digit; dropped", session.userId);
        return;
    }
    session.state = payload[0] - '0';
    AnnounceState(session.userId, session.state);
}

void VekServer::AnswerAccept(OperatorSession& session, std::string_view payload) {
    const std::optional<std::string> opened = visitorRequests_.WebDialog(payload, '1');
    const std::optional<std::string> taken = visitorRequests_.WebDialog(payload, '0');
    // Both variants are built before anything is sent, so a payload too short for either sends
    // nothing at all.
    if (!opened || !taken) {
        qWarning("vekserver: accept of operator %d too short for its head; dropped", session.userId);
        return;
    }
    session.Send(MSG_WEB_DIALOG, *opened);
    for (const auto& [socket, other] : sessions_) {
        // Goes to every other logged-on session, reachable or not, so all of them remove the
        // request.
        if (other->LoggedOn() && other.get() != &session) other->Send(MSG_WEB_DIALOG, *taken);
    }
}

void VekServer::AnswerHandOver(OperatorSession& session, std::string_view payload) {
    const std::optional<std::string> handOver = VisitorRequests::TurnDialog(payload);
    if (!handOver) {
        qWarning("vekserver: hand-over of operator %d without its 0x02 after the key; dropped", session.userId);
        return;
    }
    session.Send(MSG_TURN_DIALOG, *handOver);
}

void VekServer::AnswerRequest(OperatorSession& session, std::int16_t code) {
    switch (code) {
    // The session is logged on, so its account exists and Find is dereferenced without a check.
    case MSG_MY_INFO: session.Send(code, ServerPayloads::MyInfo(*accounts_.Find(session.userId))); break;
    case MSG_GET_LEAVE_WORD: SendEach(session, code, ServerPayloads::StoredLeaveWords()); break;
    case MSG_GET_BULLETIN: SendEach(session, code, ServerPayloads::StoredBulletins()); break;
    case MSG_GET_AUTO_REPLY: session.Send(code, ServerPayloads::AutoReply()); break;
    case MSG_GET_PHRASE: SendEach(session, code, ServerPayloads::PublicPhrases()); break;
    default: break;
    }
}

void VekServer::SendEach(OperatorSession& session, std::int16_t code, const std::vector<std::string>& payloads) {
    for (const std::string& payload : payloads) session.Send(code, payload);
}

void VekServer::AnnounceState(int userId, int state) {
    // The state travels as decimal text after the sender id from FromColleague: state 2 becomes
    // the id followed by "2".
    const std::string payload = ServerPayloads::FromColleague(userId, std::to_string(state));
    for (const auto& [socket, session] : sessions_) {
        // Not sent to that user's own sessions, which already know their state.
        if (session->LoggedOn() && session->userId != userId) session->Send(MSG_CHANGE_STATE, payload);
    }
}

void VekServer::Record(int userId, std::int16_t code, std::string_view payload) {
    auto& frames = received_[userId];
    frames.push_back(ReceivedFrame{code, std::string(payload)});
    // With kReceivedKept 1000, the 1001st frame pushes out the oldest, so the deque never holds
    // more than 1000.
    if (frames.size() > kReceivedKept) frames.pop_front();
}
