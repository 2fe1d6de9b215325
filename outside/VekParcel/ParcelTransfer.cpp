/*
 * Runs one file transfer on its own thread, started by the constructor, and reports its course
 * through report_. Run picks one of four paths by peer kind and direction. Colleagues meet through
 * a rendezvous server, try a direct connection that the sender's listener checks against a random
 * token, and fall back to a relay. Visitors exchange offer, answer and bytes over one connection
 * to the peer address. A receiving thread stops in AwaitAcceptance until Accept hands over a
 * target path under mutex_ and accepted_; the destructor ends every wait before it joins.
 */
#include "ParcelTransfer.h"

#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>
#include <vector>

#include "Utf8.h"

namespace {

using enum parcel_wire::Kind;
using parcel_wire::JoinFields;
using parcel_wire::ParseNumber;
using parcel_wire::SplitFields;
using parcel_wire::kChunkBytes;

// Bounds in milliseconds: kConnectMs per address when connecting, kDirectMs for a direct link and
// its hello, kReplyMs for the rendezvous reply, kLookupMs for an offer, kJoinMs for the relay
// pairing, and kIdleMs for silence while bytes flow or before DONE.
constexpr int kConnectMs = 5000;
constexpr int kDirectMs = 3000;
constexpr int kReplyMs = 10000;
constexpr int kLookupMs = 20000;
constexpr int kJoinMs = 30000;
constexpr int kIdleMs = 60000;
// PROGRESS events come at most once per 100 ms, apart from the final one.
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

std::string Utf8(const std::wstring& text) { return sys::Utf8::FromWide(text); }

std::string RandomToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string token;
    // 32 hex digits from random_device; the token ties the direct or relay connection to this
    // offer.
    for (int i = 0; i < 32; ++i) token.push_back(kDigits[random() % 16]);
    return token;
}

}  // namespace

std::filesystem::path ParcelPath(const std::wstring& path) { return sys::Utf8::FromWide(path); }

ParcelTransfer::ParcelTransfer(const ParcelSettings& settings, bool receive, Report report)
    : settings_(settings), receive_(receive), report_(std::move(report)), thread_([this] { Run(); }) {}

ParcelTransfer::~ParcelTransfer() {
    {
        // stopping_ is set under mutex_ so a thread in AwaitAcceptance cannot miss it between its
        // check and its wait. Raising stop_ then ends any socket wait, and join waits for Run to
        // finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    accepted_.notify_all();
    stop_.Raise();
    thread_.join();
}

bool ParcelTransfer::Accept(const std::filesystem::path& path) {
    {
        std::lock_guard lock(mutex_);
        // Works only while an offer awaits acceptance, and only once: a second Accept finds
        // target_ set and gets false.
        if (!awaitsAcceptance_ || target_) return false;
        target_ = path;
    }
    accepted_.notify_all();
    return true;
}

void ParcelTransfer::Run() {
    const bool visitor = settings_.peerKind == PARCEL_VISITOR;
    if (visitor) {
        receive_ ? ReceiveFromVisitor() : SendToVisitor();
    } else {
        receive_ ? ReceiveFromColleague() : SendToColleague();
    }
    // Whatever path ended, a target created but not kept is closed and deleted here.
    DropTarget();
}

// ---------------------------------------------------------------- colleagues

void ParcelTransfer::SendToColleague() {
    // The listener comes first so its port can go into SENDER_HELLO; without one, LocalPort sends
    // 0.
    ParcelSocket direct = ParcelSocket::Listen();
    ParcelSocket rendezvous =
        ParcelSocket::Connect(Utf8(settings_.peerAddress), settings_.peerPort, kConnectMs, stop_);
    const std::optional<LONGLONG> size = OutgoingSize();
    const std::string token = RandomToken();
    const bool registered =
        size && rendezvous.Valid() &&
        rendezvous.SendUnit(SENDER_HELLO,
                            JoinFields({Utf8(settings_.ownId), Utf8(settings_.peerId),
                                        std::to_string(direct.LocalPort()), std::to_string(*size), OutgoingName(),
                                        token}),
                            stop_);
    const auto reply = registered ? rendezvous.Receive(kReplyMs, stop_) : std::nullopt;
    if (stop_.Raised()) return;
    // No readable file gives BROKEN; a failed connection, hello or reply gives NO_SERVER.
    if (!reply || reply->kind != REGISTERED) return ReportState(size ? PARCEL_NO_SERVER : PARCEL_BROKEN);
    ReportOffered(*size);
    while (true) {
        const int ready = direct.Valid() ? WaitForInput({&rendezvous, &direct}, -1, stop_)
                                         : WaitForInput({&rendezvous}, -1, stop_);
        if (ready < 0) return;
        if (ready == 1) {
            ParcelSocket link = direct.AcceptOne();
            const auto hello = link.Valid() ? link.Receive(kDirectMs, stop_) : std::nullopt;
            // A direct connection counts only if it sends DIRECT_HELLO with this offer's token
            // within kDirectMs; anything else is dropped and the wait goes on.
            if (hello && hello->kind == DIRECT_HELLO && hello->body == token) {
                awaitsAnswer_ = false;
                return StreamFile(link, PARCEL_DIRECT);
            }
            continue;
        }
        // Receive(0) takes what the readable rendezvous holds. No whole unit there reports
        // NO_SERVER, and notices other than USE_RELAY are ignored.
        const auto notice = rendezvous.Receive(0, stop_);
        if (!notice) return stop_.Raised() ? void() : ReportState(PARCEL_NO_SERVER);
        if (notice->kind != USE_RELAY) continue;
        awaitsAnswer_ = false;
        ParcelSocket link = JoinRelay(token, *size);
        if (link.Valid()) StreamFile(link, PARCEL_RELAYED);
        return;
    }
}

void ParcelTransfer::ReceiveFromColleague() {
    ParcelSocket rendezvous =
        ParcelSocket::Connect(Utf8(settings_.peerAddress), settings_.peerPort, kConnectMs, stop_);
    if (!rendezvous.Valid() ||
        !rendezvous.SendUnit(LOOKUP, JoinFields({Utf8(settings_.ownId), Utf8(settings_.peerId)}), stop_)) {
        if (!stop_.Raised()) ReportState(PARCEL_NO_SERVER);
        return;
    }
    const std::optional<Offer> offer = ReadOffer(rendezvous);
    // The target file is made before any connection, so a name that already exists ends the
    // transfer early.
    if (!offer || !AwaitAcceptance(offer->size) || !CreateTarget()) return;
    ParcelSocket link;
    // An offer port of 0 skips the direct try and goes straight to the relay.
    if (offer->port > 0) link = ParcelSocket::Connect(offer->host, offer->port, kDirectMs, stop_);
    if (link.Valid() && link.SendUnit(DIRECT_HELLO, offer->token, stop_)) return ReceiveFile(link, PARCEL_DIRECT);
    if (stop_.Raised()) return;
    rendezvous.SendUnit(USE_RELAY, {}, stop_);
    // Joins the relay with the offer's token and size, as SendToColleague does on a USE_RELAY
    // notice.
    link = JoinRelay(offer->token, offer->size);
    if (link.Valid()) ReceiveFile(link, PARCEL_RELAYED);
}

ParcelSocket ParcelTransfer::JoinRelay(const std::string& token, LONGLONG size) {
    ParcelSocket link = ParcelSocket::Connect(Utf8(settings_.relayAddress), settings_.relayPort, kConnectMs, stop_);
    const bool joined = link.Valid() && link.SendUnit(JOIN, JoinFields({token, std::to_string(size)}), stop_);
    const auto reply = joined ? link.Receive(kJoinMs, stop_) : std::nullopt;
    // Only a REGISTERED reply keeps the link; TOO_LARGE gives RELAY_TOO_LARGE, any other failure
    // gives NO_SERVER, and a stop reports nothing.
    if (reply && reply->kind == REGISTERED) return link;
    if (!stop_.Raised()) ReportState(reply && reply->kind == TOO_LARGE ? PARCEL_RELAY_TOO_LARGE : PARCEL_NO_SERVER);
    return ParcelSocket();
}

// ---------------------------------------------------------------- visitors

void ParcelTransfer::SendToVisitor() {
    ParcelSocket link = ParcelSocket::Connect(Utf8(settings_.peerAddress), settings_.peerPort, kConnectMs, stop_);
    const std::optional<LONGLONG> size = OutgoingSize();
    // The visitor offer carries no port or token: the bytes follow on this same connection.
    const bool offered = size && link.Valid() &&
                         link.SendUnit(VISITOR_OFFER,
                                       JoinFields({Utf8(settings_.ownId), Utf8(settings_.peerId),
                                                   std::to_string(*size), OutgoingName()}),
                                       stop_);
    if (stop_.Raised()) return;
    if (!offered) return ReportState(size ? PARCEL_NO_SERVER : PARCEL_BROKEN);
    ReportOffered(*size);
    // The answer may take any time; only the peer, a closed link or stop ends this wait.
    const auto answer = link.Receive(-1, stop_);
    awaitsAnswer_ = false;
    if (stop_.Raised()) {
        // On stop the peer still gets a CANCEL when the send needs no wait.
        link.SendUnit(CANCEL, {}, stop_);
        return;
    }
    if (answer && answer->kind == ACCEPT) return StreamFile(link, PARCEL_DIRECT);
    if (answer && answer->kind == REFUSE) return PeerEnded();
    ReportState(PARCEL_BROKEN);
}

void ParcelTransfer::ReceiveFromVisitor() {
    ParcelSocket link = ParcelSocket::Connect(Utf8(settings_.peerAddress), settings_.peerPort, kConnectMs, stop_);
    if (!link.Valid() ||
        !link.SendUnit(VISITOR_FETCH, JoinFields({Utf8(settings_.ownId), Utf8(settings_.peerId)}), stop_)) {
        if (!stop_.Raised()) ReportState(PARCEL_NO_SERVER);
        return;
    }
    const std::optional<Offer> offer = ReadOffer(link);
    if (!offer) return;
    // The visitor waits on this connection, so a stop or an unusable target is answered with
    // REFUSE.
    if (!AwaitAcceptance(offer->size)) {
        link.SendUnit(REFUSE, {}, stop_);
        return;
    }
    if (!CreateTarget()) {
        link.SendUnit(REFUSE, {}, stop_);
        return;
    }
    if (link.SendUnit(ACCEPT, {}, stop_)) ReceiveFile(link, PARCEL_DIRECT);
}

// ---------------------------------------------------------------- offers

std::optional<LONGLONG> ParcelTransfer::OutgoingSize() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(ParcelPath(settings_.filePath), error);
    if (error) return std::nullopt;
    return static_cast<LONGLONG>(size);
}

std::string ParcelTransfer::OutgoingName() const { return ParcelPath(settings_.filePath).filename().string(); }

void ParcelTransfer::ReportOffered(LONGLONG size) {
    offeredSize_ = size;
    // awaitsAnswer_ stays true until a direct link, a relay notice or the visitor's answer
    // arrives; RequestCheck reads it.
    awaitsAnswer_ = true;
    report_(PARCEL_OFFERED, size);
    report_(PARCEL_REQUEST_SENT, 0);
}

std::optional<ParcelTransfer::Offer> ParcelTransfer::ReadOffer(ParcelSocket& link) {
    const auto unit = link.Receive(kLookupMs, stop_);
    if (stop_.Raised()) return std::nullopt;
    // OFFER fields are host, port, token, size and at least one more. Anything short, unparsable
    // or with a port over 65535 reports BROKEN.
    const std::vector<std::string> fields = unit && unit->kind == OFFER ? SplitFields(unit->body) : std::vector<std::string>{};
    const auto port = fields.size() >= 5 ? ParseNumber(fields[1]) : std::nullopt;
    const auto size = fields.size() >= 5 ? ParseNumber(fields[3]) : std::nullopt;
    if (!port || !size || *port > 65535) {
        ReportState(PARCEL_BROKEN);
        return std::nullopt;
    }
    return Offer{fields[0], static_cast<int>(*port), fields[2], *size};
}

bool ParcelTransfer::AwaitAcceptance(LONGLONG size) {
    // offeredSize_ is set before INCOMING is reported, so the size is readable when the event
    // arrives.
    offeredSize_ = size;
    std::unique_lock lock(mutex_);
    awaitsAcceptance_ = true;
    lock.unlock();
    report_(PARCEL_INCOMING, size);
    lock.lock();
    accepted_.wait(lock, [this] { return stopping_ || target_.has_value(); });
    awaitsAcceptance_ = false;
    // False only when the destructor is stopping the transfer.
    return !stopping_;
}

// The file is made new: an existing one is never overwritten, and nobody may run it.
bool ParcelTransfer::CreateTarget() {
    // target_ holds a path here, since AwaitAcceptance returns true only after Accept set it.
    targetFd_ = open(target_->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (targetFd_ >= 0) return true;
    ReportState(PARCEL_BROKEN);
    return false;
}

bool ParcelTransfer::KeepTarget() {
    const bool stored = fsync(targetFd_) == 0;
    // Marked closed before close runs, so DropTarget never closes twice. On failure targetFd_
    // stays set and DropTarget deletes the file.
    targetClosed_ = true;
    if (close(targetFd_) != 0 || !stored) return false;
    targetFd_ = -1;
    return true;
}

void ParcelTransfer::DropTarget() {
    if (targetFd_ < 0) return;
    if (!targetClosed_) close(targetFd_);
    targetFd_ = -1;
    std::error_code ignored;
    std::filesystem::remove(*target_, ignored);
}

// ---------------------------------------------------------------- bytes

void ParcelTransfer::StreamFile(ParcelSocket& link, LONG state) {
    ReportState(state);
    std::ifstream file(ParcelPath(settings_.filePath), std::ios::binary);
    if (!file) {
        link.SendUnit(CANCEL, {}, stop_);
        return ReportState(PARCEL_BROKEN);
    }
    std::vector<char> chunk(kChunkBytes);
    LONGLONG left = offeredSize_;
    while (left > 0) {
        // Before each chunk the link is checked without waiting: anything from the receiver, such
        // as CANCEL, stops the sending.
        if (WaitForInput({&link}, 0, stop_) >= 0 || stop_.Raised()) break;
        file.read(chunk.data(), static_cast<std::streamsize>(std::min<LONGLONG>(left, kChunkBytes)));
        const auto got = static_cast<std::size_t>(file.gcount());
        // got is 0 when the file holds less than offered: a 10-byte offer whose file now holds 6
        // sends 6 and stops with left at 4.
        if (got == 0 || !link.SendUnit(DATA, std::string_view(chunk.data(), got), stop_)) break;
        left -= static_cast<LONGLONG>(got);
        bytesDone_ += static_cast<LONGLONG>(got);
        ReportProgress(false);
    }
    if (stop_.Raised()) {
        link.SendUnit(CANCEL, {}, stop_);
        return;
    }
    // Bytes left: the peer spoke first, or the file or the link failed.
    const auto answer = link.Receive(left > 0 || !link.SendUnit(END, {}, stop_) ? 0 : kIdleMs, stop_);
    if (stop_.Raised()) return;
    // FINISHED needs the whole size sent and a DONE back. A CANCEL is the peer's own end, and
    // anything else is BROKEN.
    if (left == 0 && answer && answer->kind == DONE) {
        ReportProgress(true);
        return report_(PARCEL_FINISHED, offeredSize_);
    }
    if (answer && answer->kind == CANCEL) return PeerEnded();
    link.SendUnit(CANCEL, {}, stop_);
    ReportState(PARCEL_BROKEN);
}

void ParcelTransfer::ReceiveFile(ParcelSocket& link, LONG state) {
    ReportState(state);
    while (true) {
        const auto unit = link.Receive(kIdleMs, stop_);
        if (stop_.Raised()) {
            link.SendUnit(CANCEL, {}, stop_);
            return;
        }
        // DATA is taken only while it fits in the offered size and is written in full, so an
        // oversized sender ends as BROKEN.
        if (unit && unit->kind == DATA && bytesDone_ + static_cast<LONGLONG>(unit->body.size()) <= offeredSize_ &&
            write(targetFd_, unit->body.data(), unit->body.size()) == static_cast<ssize_t>(unit->body.size())) {
            bytesDone_ += static_cast<LONGLONG>(unit->body.size());
            ReportProgress(false);
            continue;
        }
        // END is accepted only at exactly the offered size, once the file is synced and closed;
        // DONE then tells the sender.
        if (unit && unit->kind == END && bytesDone_ == offeredSize_ && KeepTarget()) {
            link.SendUnit(DONE, {}, stop_);
            ReportProgress(true);
            return report_(PARCEL_FINISHED, offeredSize_);
        }
        if (unit && unit->kind == CANCEL) return PeerEnded();
        link.SendUnit(CANCEL, {}, stop_);
        return ReportState(PARCEL_BROKEN);
    }
}

void ParcelTransfer::PeerEnded() {
    // A colleague's CANCEL reports nothing; from a visitor, a CANCEL or REFUSE counts as BROKEN.
    if (settings_.peerKind == PARCEL_VISITOR) ReportState(PARCEL_BROKEN);
}

void ParcelTransfer::ReportProgress(bool always) {
    const auto now = std::chrono::steady_clock::now();
    // With units 30 ms apart, about every fourth one reports.
    if (!always && now - lastProgress_ < kProgressEvery) return;
    lastProgress_ = now;
    report_(PARCEL_PROGRESS, bytesDone_);
}
