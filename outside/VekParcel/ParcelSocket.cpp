/*
 * Implements the transfer's sockets and its stop signal over POSIX calls. StopSignal is a pipe
 * whose read end every wait polls next to the socket, so Raise from another thread ends poll at
 * once. Sockets are non-blocking underneath. Connect, SendAll and Receive block by looping over
 * send and recv and waiting in poll when the kernel has nothing to give. Received bytes go into
 * reader_, which cuts them into units, so a unit already buffered is returned before any new poll.
 */
#include "ParcelSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void MakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Milliseconds left until the deadline, -1 for none.
int LeftMs(std::optional<Clock::time_point> deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    // A passed deadline gives 0, so poll returns at once rather than waiting forever as -1 would.
    return left > 0 ? static_cast<int>(left) : 0;
}

std::optional<Clock::time_point> DeadlineIn(int timeoutMs) {
    if (timeoutMs < 0) return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Waits for `events` on fd or for the stop signal: true when fd is ready.
bool WaitFor(int fd, short events, int timeoutMs, const StopSignal& stop) {
    pollfd fds[2] = {{fd, events, 0}, {stop.Fd(), POLLIN, 0}};
    while (true) {
        const int ready = poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        // A raised stop wins even when fd is ready; a poll failure other than EINTR also reads as
        // not ready.
        return ready > 0 && !fds[1].revents && fds[0].revents;
    }
}

int ConnectOne(const addrinfo& address, int timeoutMs, const StopSignal& stop) {
    const int fd = socket(address.ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    MakeNonBlocking(fd);
    if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
    int error = errno;
    // The connect runs without blocking: EINPROGRESS is waited out for writability, then SO_ERROR
    // tells whether the connection actually succeeded.
    if (error == EINPROGRESS && WaitFor(fd, POLLOUT, timeoutMs, stop)) {
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return fd;
    }
    close(fd);
    return -1;
}

}  // namespace

StopSignal::StopSignal() {
    // Without a pipe both ends stay -1; poll ignores a negative descriptor, so the signal then
    // never reads as raised.
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
}

StopSignal::~StopSignal() {
    for (const int fd : fds_)
        if (fd >= 0) close(fd);
}

void StopSignal::Raise() {
    const char byte = 1;
    // Nothing ever reads the byte, so once raised the signal stays raised for the StopSignal's
    // whole life.
    [[maybe_unused]] const ssize_t written = write(fds_[1], &byte, 1);
}

bool StopSignal::Raised() const {
    pollfd fd{fds_[0], POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

ParcelSocket::ParcelSocket(int fd) : fd_(fd) {}

ParcelSocket::~ParcelSocket() { Close(); }

ParcelSocket::ParcelSocket(ParcelSocket&& other) noexcept : fd_(other.fd_), reader_(std::move(other.reader_)) {
    // The moved-from socket gives up its descriptor, so only one of the two closes it.
    other.fd_ = -1;
}

ParcelSocket& ParcelSocket::operator=(ParcelSocket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        reader_ = std::move(other.reader_);
        other.fd_ = -1;
    }
    return *this;
}

void ParcelSocket::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

ParcelSocket ParcelSocket::Connect(const std::string& host, int port, int timeoutMs, const StopSignal& stop) {
    // An empty host, or a port outside 1 to 65535, gives an invalid socket without any lookup.
    if (host.empty() || port <= 0 || port > 65535) return ParcelSocket();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return ParcelSocket();
    int fd = -1;
    // Each address gets the full timeoutMs of its own; the loop ends on the first connection or on
    // stop.
    for (const addrinfo* address = found; address && fd < 0 && !stop.Raised(); address = address->ai_next)
        fd = ConnectOne(*address, timeoutMs, stop);
    freeaddrinfo(found);
    return ParcelSocket(fd);
}

ParcelSocket ParcelSocket::Listen() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return ParcelSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // The zeroed address leaves port 0, so the system picks the port; LocalPort reads it back.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return ParcelSocket();
    }
    // Non-blocking after listen, so AcceptOne returns an invalid socket at once when no connection
    // waits.
    MakeNonBlocking(fd);
    return ParcelSocket(fd);
}

ParcelSocket ParcelSocket::AcceptOne() {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return ParcelSocket(fd);
}

int ParcelSocket::LocalPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

std::string ParcelSocket::PeerHost() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) ? text : "";
}

bool ParcelSocket::SendUnit(char kind, std::string_view body, const StopSignal& stop) {
    return SendAll(parcel_wire::Encode(kind, body), stop);
}

bool ParcelSocket::SendAll(std::string_view bytes, const StopSignal& stop) {
    while (fd_ >= 0 && !bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
        const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A full send buffer waits without limit for room, ending only on stop or an error.
            if (!WaitFor(fd_, POLLOUT, -1, stop)) return false;
        } else {
            return false;
        }
    }
    return fd_ >= 0;
}

std::optional<parcel_wire::Unit> ParcelSocket::Receive(int timeoutMs, const StopSignal& stop, Ended* why) {
    // Closed is also what a broken reader or a read error reports.
    Ended ended = Ended::Closed;
    const auto deadline = DeadlineIn(timeoutMs);
    std::vector<char> buffer(parcel_wire::kChunkBytes + parcel_wire::kHeaderBytes);
    while (fd_ >= 0 && !reader_.Broken()) {
        // Units already cut out of earlier reads come first, before stop or the socket are looked
        // at.
        if (auto unit = reader_.Next()) return unit;
        if (stop.Raised()) {
            ended = Ended::Stopped;
            break;
        }
        const ssize_t got = recv(fd_, buffer.data(), buffer.size(), 0);
        if (got > 0) {
            reader_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
        if (errno == EINTR) continue;
        if (!WaitFor(fd_, POLLIN, LeftMs(deadline), stop)) {
            ended = stop.Raised() ? Ended::Stopped : Ended::TimedOut;
            // A wake with time still left goes round again. With timeoutMs 0 the deadline is now,
            // so one empty read ends at once with TimedOut.
            if (ended == Ended::TimedOut && LeftMs(deadline) > 0) continue;
            break;
        }
    }
    if (why) *why = ended;
    return std::nullopt;
}

int WaitForInput(std::initializer_list<const ParcelSocket*> sockets, int timeoutMs, const StopSignal& stop) {
    std::vector<pollfd> fds;
    int place = 0;
    for (const ParcelSocket* socket : sockets) {
        // Bytes already in reader_ are invisible to poll, so a buffered unit answers without
        // waiting.
        if (socket->HasUnit()) return place;
        fds.push_back({socket->Fd(), POLLIN, 0});
        ++place;
    }
    fds.push_back({stop.Fd(), POLLIN, 0});
    int ready = 0;
    do {
        ready = poll(fds.data(), fds.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // Stop, time-out and poll failure all give -1, and stop does so even when a socket is ready.
    if (ready <= 0 || fds.back().revents) return -1;
    for (std::size_t i = 0; i + 1 < fds.size(); ++i)
        if (fds[i].revents) return static_cast<int>(i);
    return -1;
}
