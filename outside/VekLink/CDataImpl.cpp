#include "CDataImpl.h"

#include <QNetworkProxy>
#include <QtGlobal>
#include <cstring>

#include "CData.h"
#include "WinApi.h"
#include "WireFrame.h"

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr std::int16_t kMsgLogon = 0x2000;
constexpr char kFieldSeparator = 0x02;

}  // namespace

CDataImpl::~CDataImpl() {
    if (!socket_) return;
    socket_->disconnect();
    socket_->abort();
    delete socket_;
}

bool CDataImpl::Connect(const std::string& host, std::uint16_t port) {
    Disconnect();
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
    std::string logon;
    WireFrame::AppendInt32(logon, userId);
    logon.push_back(kFieldSeparator);
    logon.append(password);
    return Send(kMsgLogon, logon);
}

void CDataImpl::Disconnect() {
    linkUp_ = false;
    ReleaseSocket();
}

bool CDataImpl::IsConnected() const {
    return linkUp_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool CDataImpl::Send(std::int16_t code, std::string_view payload) {
    if (!IsConnected()) return false;
    if (payload.size() + 2 > WireFrame::kMaxBody) return false;
    const std::string frame = WireFrame::Encode(code, payload);
    if (socket_->write(frame.data(), static_cast<qint64>(frame.size())) != static_cast<qint64>(frame.size())) return false;
    socket_->flush();
    return true;
}

int CDataImpl::CopyOldest(char* buffer, int size, bool take) {
    if (received_.empty()) return 0;
    const std::string& frame = received_.front();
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

void CDataImpl::Queue(std::string frame) { received_.push_back(std::move(frame)); }

void CDataImpl::WatchSocket() {
    QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { ReadArrived(); });
    QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [this] { LoseLink("closed by the server"); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_, [this] { LoseLink(qPrintable(socket_->errorString())); });
}

void CDataImpl::ApplyProxy() {
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    if (proxy.type == 1) type = QNetworkProxy::Socks5Proxy;
    if (proxy.type == 2) type = QNetworkProxy::HttpProxy;
    socket_->setProxy(QNetworkProxy(type, QString::fromStdString(proxy.host), static_cast<quint16>(proxy.port),
                                    QString::fromStdString(proxy.user), QString::fromStdString(proxy.password)));
}

void CDataImpl::ReadArrived() {
    const QByteArray bytes = socket_->readAll();
    const auto result = decoder_.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                      [this](std::string frame) { Queue(std::move(frame)); });
    if (result == FrameDecoder::Result::Malformed) LoseLink("malformed frame from the server");
    if (result == FrameDecoder::Result::TooLarge) LoseLink("oversized frame from the server");
}

void CDataImpl::LoseLink(const char* reason) {
    if (!linkUp_) return;
    linkUp_ = false;
    qWarning("VekLink: link lost: %s", reason);
    socket_->disconnect();
    socket_->abort();
    if (notifyWindow) ::PostMessage(notifyWindow, WM_LINK_STATE, static_cast<WPARAM>(-1), 0);
    if (onLinkLost) onLinkLost();
}

void CDataImpl::ReleaseSocket() {
    if (!socket_) return;
    socket_->disconnect();
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}
