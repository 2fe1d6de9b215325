#include "TalkLink.h"

namespace {

constexpr int kConnectMs = 10000;

}  // namespace

TalkLink::TalkLink(Handlers handlers) : handlers_(std::move(handlers)) {
    connectTimer_.setSingleShot(true);
    QObject::connect(&connectTimer_, &QTimer::timeout, &socket_, [this] { socket_.abort(); OnGone(); });
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] {
        connectTimer_.stop();
        reached_ = true;
        socket_.write(hello_.data(), static_cast<qint64>(hello_.size()));
        if (closeAfterHello_) Close();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] { Read(); });
    // Queued, so that no handler runs while the socket is still busy with the event.
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] { OnGone(); }, Qt::QueuedConnection);
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_, [this] {
        if (!reached_) OnGone();
    }, Qt::QueuedConnection);
}

TalkLink::~TalkLink() {
    closed_ = true;
    socket_.disconnect();
    socket_.abort();
}

void TalkLink::Open(const std::string& host, int port, std::string hello, bool thenClose) {
    hello_ = std::move(hello);
    closeAfterHello_ = thenClose;
    connectTimer_.start(kConnectMs);
    socket_.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void TalkLink::Send(char kind, std::string_view body) {
    if (closed_ || socket_.state() != QAbstractSocket::ConnectedState) return;
    const std::string unit = parcel_wire::Encode(kind, body);
    socket_.write(unit.data(), static_cast<qint64>(unit.size()));
}

void TalkLink::Close() {
    closed_ = true;
    connectTimer_.stop();
    socket_.disconnectFromHost();
}

void TalkLink::Read() {
    const QByteArray bytes = socket_.readAll();
    reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (!closed_) {
        std::optional<parcel_wire::Unit> unit = reader_.Next();
        if (!unit) break;
        handlers_.unit(*unit);
    }
    if (reader_.Broken() && !closed_) {
        socket_.abort();
        OnGone();
    }
}

void TalkLink::OnGone() {
    if (closed_) return;
    closed_ = true;
    connectTimer_.stop();
    handlers_.closed(reached_);
}
