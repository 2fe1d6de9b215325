#include "CDataImpl.h"

#include <QNetworkProxy>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <vector>

#include "WinApi.h"
#include "WireFrame.h"

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kLogonReplyTimeoutMs = 20000;
constexpr std::int16_t kMsgLogon = 0x2000;
constexpr std::int16_t kMsgLogonElsewhere = 0x3000;
constexpr char kFieldSeparator = 0x02;

}  // namespace

CDataImpl::CDataImpl() {
    retryTimer_.setSingleShot(true);
    attemptTimer_.setSingleShot(true);
    QObject::connect(&retryTimer_, &QTimer::timeout, &retryTimer_, [this] { TryReconnect(); });
    QObject::connect(&attemptTimer_, &QTimer::timeout, &attemptTimer_, [this] { OnAttemptTimeout(); });
}

CDataImpl::~CDataImpl() {
    if (!socket_) return;
    socket_->disconnect();
    socket_->abort();
    delete socket_;
}

// The first connection is made while the caller waits; only a lost link is
// connected again in the background.
bool CDataImpl::Connect(const std::string& host, std::uint16_t port) {
    Disconnect();
    host_ = host;
    port_ = port;
    loggedOnElsewhere_ = false;
    schedule_.Reset();
    decoder_ = FrameDecoder();
    socket_ = new QTcpSocket();
    ApplyProxy();
    socket_->connectToHost(QString::fromStdString(host), port);
    if (!socket_->waitForConnected(kConnectTimeoutMs)) {
        qWarning("VekLink: cannot reach %s:%u: %s", host.c_str(), unsigned{port},
                 qPrintable(socket_->errorString()));
        ReleaseSocket();
        return false;
    }
    linkUp_ = true;
    WatchSocket();
    return SendLogon();
}

void CDataImpl::Disconnect() { EndLink(LinkEnd::Closed); }

// Asked again while it waits, the first call goes on waiting: cutting it
// short would lose what the server sent before it let go.
void CDataImpl::Leave(int withinMs) {
    onReconnect = nullptr;
    if (leaving_) return;
    leaving_ = true;
    const QDeadlineTimer deadline(withinMs);
    if (SocketConnected()) CloseSendingHalf(deadline);
    if (SocketConnected()) WaitForServerToClose(deadline);
    if (SocketConnected()) TakeWhatArrivedInTime(withinMs);
    EndLink(LinkEnd::Closed);
    leaving_ = false;
}

// Whatever was sent goes out before the sending half closes.
void CDataImpl::CloseSendingHalf(const QDeadlineTimer& deadline) {
    while (socket_ && socket_->bytesToWrite() > 0 &&
           socket_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket_) ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
}

// The frames that arrive meanwhile are queued. The end of the link, the
// server's or this side's (Disconnect), ends the wait.
void CDataImpl::WaitForServerToClose(const QDeadlineTimer& deadline) {
    QEventLoop wait;
    QTimer::singleShot(static_cast<int>(deadline.remainingTime()), &wait, &QEventLoop::quit);
    leaveWait_ = &wait;
    wait.exec();
    leaveWait_ = nullptr;
}

// A server slow to let go may have passed frames that reached this side but
// were not read yet: they are handled, not thrown away with the socket.
void CDataImpl::TakeWhatArrivedInTime(int withinMs) {
    qWarning("VekLink: the server did not let go within %d ms; leaving it anyway", withinMs);
    socket_->waitForReadyRead(0);
    if (SocketConnected() && socket_->bytesAvailable() > 0) ReadArrived();
}

// Only a lost link is tried again.
void CDataImpl::EndLink(LinkEnd end) {
    retryTimer_.stop();
    attemptTimer_.stop();
    linkUp_ = false;
    awaitingLogonReply_ = false;
    ReleaseSocket();
    if (leaveWait_) leaveWait_->quit();
    if (onReconnect && ReconnectSchedule::Retries(end)) ScheduleReconnect();
}

bool CDataImpl::IsConnected() const { return SocketConnected() && !awaitingLogonReply_ && !leaving_; }

bool CDataImpl::SocketConnected() const {
    return linkUp_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

// Nothing may precede a reconnection's logon reply: the server closes a link
// that sends before it is logged on.
bool CDataImpl::Send(std::int16_t code, std::string_view payload) { return IsConnected() && Write(code, payload); }

bool CDataImpl::Write(std::int16_t code, std::string_view payload) {
    if (!SocketConnected() || payload.size() + 2 > WireFrame::kMaxBody) return false;
    const std::string frame = WireFrame::Encode(code, payload);
    if (socket_->write(frame.data(), static_cast<qint64>(frame.size())) != static_cast<qint64>(frame.size())) return false;
    socket_->flush();
    return true;
}

bool CDataImpl::SendLogon() {
    std::string logon;
    WireFrame::AppendInt32(logon, userId);
    logon.push_back(kFieldSeparator);
    logon.append(password);
    return Write(kMsgLogon, logon);
}

int CDataImpl::CopyOldest(char* buffer, int size, bool take) {
    if (received_.empty()) return 0;
    const std::string& frame = received_.front().frame;
    const int length = static_cast<int>(frame.size());
    const bool fits = buffer && size >= length;
    if (fits) {
        std::memcpy(buffer, frame.data(), frame.size());
        if (size > length) buffer[length] = '\0';
    }
    if (take) {
        if (!fits) qWarning("VekLink: dropped a frame of %d bytes that did not fit a %d-byte buffer", length, size);
        received_.pop_front();
    }
    return fits ? length : -1;
}

int CDataImpl::OldestLength() const { return received_.empty() ? 0 : static_cast<int>(received_.front().frame.size()); }

std::time_t CDataImpl::OldestArrival() const { return received_.empty() ? 0 : received_.front().arrived; }

void CDataImpl::Queue(std::string frame) { received_.push_back({std::move(frame), std::time(nullptr)}); }

// Hooked only once the socket is connected, so a failed connect is never
// taken for a lost link.
void CDataImpl::WatchSocket() {
    QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { ReadArrived(); });
    QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this] { OnSocketEnded("closed by the server"); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_,
                     [this] { OnSocketEnded(qPrintable(socket_->errorString())); });
}

void CDataImpl::ApplyProxy() {
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    if (proxy.type == 1) type = QNetworkProxy::Socks5Proxy;
    if (proxy.type == 2) type = QNetworkProxy::HttpProxy;
    socket_->setProxy(QNetworkProxy(type, QString::fromStdString(proxy.host), static_cast<quint16>(proxy.port),
                                    QString::fromStdString(proxy.user), QString::fromStdString(proxy.password)));
}

// The whole chunk is decoded before any frame is handled: handling one may
// end the link and tell the host, which may open a modal box.
void CDataImpl::ReadArrived() {
    const QByteArray bytes = socket_->readAll();
    std::vector<std::string> frames;
    const auto result = decoder_.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                      [&frames](std::string frame) { frames.push_back(std::move(frame)); });
    for (std::string& frame : frames) {
        if (!linkUp_) return;
        TakeFrame(std::move(frame));
    }
    if (result == FrameDecoder::Result::Malformed) LoseLink("malformed frame from the server");
    if (result == FrameDecoder::Result::TooLarge) LoseLink("oversized frame from the server");
}

void CDataImpl::TakeFrame(std::string frame) {
    const std::int16_t code = WireFrame::Code(frame);
    if (code == kMsgLogonElsewhere) loggedOnElsewhere_ = true;
    if (awaitingLogonReply_ && code == kMsgLogon) {
        TakeLogonReply(std::move(frame));
        return;
    }
    Queue(std::move(frame));
}

// An accepted reply goes to the main window as the first one did; a refusal
// (the password changed elsewhere) ends the tries.
void CDataImpl::TakeLogonReply(std::string frame) {
    awaitingLogonReply_ = false;
    attemptTimer_.stop();
    const std::string_view payload = WireFrame::Payload(frame);
    if (!payload.empty() && payload[0] == 'Y') {
        qInfo("VekLink: logged on again");
        schedule_.Reset();
        Queue(std::move(frame));
        Report(CData::ReconnectEvent::LoggedOnAgain);
        return;
    }
    const std::string reason(payload.empty() ? payload : payload.substr(1));
    lastError3 = static_cast<std::uint32_t>(std::strtoul(reason.c_str(), nullptr, 10));
    qWarning("VekLink: the server refused the logon again (error %u); no more tries", unsigned{lastError3});
    EndLink(LinkEnd::Refused);
    Report(CData::ReconnectEvent::Refused);
}

// While the client leaves, the end of the link is what it waits for, and
// what came before the end is kept.
void CDataImpl::OnSocketEnded(const char* reason) {
    if (leaving_ && linkUp_) ReadArrived();
    LoseLink(reason);
}

void CDataImpl::LoseLink(const char* reason) {
    if (!linkUp_) return;
    if (leaving_) return EndLink(LinkEnd::Closed);
    qWarning("VekLink: link lost: %s", reason);
    EndLink(loggedOnElsewhere_ ? LinkEnd::LoggedOnElsewhere : LinkEnd::Lost);
    if (notifyWindow) ::PostMessage(notifyWindow, WM_LINK_STATE, static_cast<WPARAM>(-1), 0);
    if (onLinkLost) onLinkLost();
}

void CDataImpl::ScheduleReconnect() {
    const int delayMs = schedule_.NextDelayMs();
    qInfo("VekLink: connecting again in %d ms", delayMs);
    retryTimer_.start(delayMs);
}

void CDataImpl::TryReconnect() {
    if (!onReconnect) return;
    ReleaseSocket();
    decoder_ = FrameDecoder();
    socket_ = new QTcpSocket();
    ApplyProxy();
    QObject::connect(socket_, &QTcpSocket::connected, socket_, [this] { OnReconnected(); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_, [this] { FailAttempt(qPrintable(socket_->errorString())); });
    attemptTimer_.start(kConnectTimeoutMs);
    Report(CData::ReconnectEvent::Trying);
    if (socket_) socket_->connectToHost(QString::fromStdString(host_), port_);
}

void CDataImpl::OnReconnected() {
    socket_->disconnect();
    linkUp_ = true;
    awaitingLogonReply_ = true;
    WatchSocket();
    attemptTimer_.start(kLogonReplyTimeoutMs);
    if (!SendLogon()) LoseLink("the logon could not be sent");
}

void CDataImpl::FailAttempt(const char* reason) {
    qWarning("VekLink: cannot reach %s:%u again: %s", host_.c_str(), unsigned{port_}, reason);
    EndLink(LinkEnd::Lost);
}

void CDataImpl::OnAttemptTimeout() {
    if (linkUp_) {
        LoseLink("no answer to the logon");
    } else {
        FailAttempt("timed out");
    }
}

// The handler may switch reconnection off or end the link; it runs on a copy.
void CDataImpl::Report(CData::ReconnectEvent event) {
    if (const auto handler = onReconnect) handler(event);
}

void CDataImpl::ReleaseSocket() {
    if (!socket_) return;
    socket_->disconnect();
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}
