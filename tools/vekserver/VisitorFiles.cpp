/*
 * Serves file transfers between operators and played visitors on kPort, at a loopback address
 * chosen at random. A new stream may fetch the file staged for a visitor key or offer a file to
 * one. Fetching answers OFFER, waits for ACCEPT, sends DATA chunks and END, and ends on REFUSE,
 * DONE or CANCEL. An accepted offer collects DATA into received_ until END, which is answered with
 * DONE. transfers_ holds each stream's transfer and loses it when the stream closes.
 */
#include "VisitorFiles.h"

#include <random>

namespace {

using enum parcel_wire::Kind;
using parcel_wire::JoinFields;
using parcel_wire::ParseNumber;
using parcel_wire::SplitFields;
using parcel_wire::Unit;
using parcel_wire::kChunkBytes;

constexpr int kAddressTries = 20;

}  // namespace

VisitorFiles::VisitorFiles(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto* stream = new ParcelStream(socket, [this](ParcelStream& s, Unit unit) { OnUnit(s, unit); });
            connect(stream, &ParcelStream::Closed, this, [this](ParcelStream* gone) { transfers_.erase(gone); });
        }
    });
}

bool VisitorFiles::Listen() {
    std::random_device random;
    for (int attempt = 0; attempt < kAddressTries; ++attempt) {
        // An address of the form 127.x.y.z with x in 1..250, y in 0..255 and z in 2..251; after
        // kAddressTries failed binds, Listen returns false.
        const quint32 address = (127u << 24) | (1u + random() % 250) << 16 | (random() % 256) << 8 | (2u + random() % 250);
        if (server_.listen(QHostAddress(address), kPort)) return true;
    }
    return false;
}

void VisitorFiles::SetAccepting(const std::string& key, bool accepting) {
    if (accepting) {
        // Keys accept by default; only a key put in refusing_ has its offers refused.
        refusing_.erase(key);
    } else {
        refusing_.insert(key);
    }
}

std::optional<VisitorFiles::File> VisitorFiles::TakeReceived(const std::string& key) {
    auto found = received_.find(key);
    // One-shot: the file is moved out and forgotten, so a second call gives nullopt.
    if (found == received_.end()) return std::nullopt;
    File file = std::move(found->second);
    received_.erase(found);
    return file;
}

void VisitorFiles::OnUnit(ParcelStream& stream, const Unit& unit) {
    const std::vector<std::string> fields = SplitFields(unit.body);
    auto transfer = transfers_.find(&stream);
    if (transfer == transfers_.end()) {
        // On a stream without a transfer only these two units with these field counts fit;
        // anything else falls through to the warning and closes the stream.
        if (unit.kind == VISITOR_FETCH && fields.size() == 2) return Offer(stream, fields[1]);
        if (unit.kind == VISITOR_OFFER && fields.size() == 4) return Consider(stream, fields);
    } else if (transfer->second.receiving) {
        return Keep(stream, transfer->second, unit);
    } else if (unit.kind == ACCEPT) {
        return Deliver(stream, transfer->second);
    } else if (unit.kind == REFUSE || unit.kind == DONE || unit.kind == CANCEL) {
        // Reached only while sending, before or after the file went out; Deliver keeps the
        // transfer, so a DONE arriving later still finds it.
        transfers_.erase(transfer);
        return stream.Close();
    }
    qWarning("vekserver: a visitor's file unit '%c' that does not fit; closing it", unit.kind);
    stream.Close();
}

// An operator asks for the file the visitor offers.
void VisitorFiles::Offer(ParcelStream& stream, const std::string& key) {
    auto staged = staged_.find(key);
    if (staged == staged_.end()) {
        stream.Send(NO_OFFER);
        return stream.Close();
    }
    const File& file = staged->second;
    // The fields are empty, "0", empty, the size in bytes, then the name.
    stream.Send(OFFER, JoinFields({"", "0", "", std::to_string(file.bytes.size()), file.name}));
    transfers_[&stream] = Transfer{key, std::move(staged->second), false};
    // The staged file moves into the transfer, so a second fetch of the same key gets NO_OFFER.
    staged_.erase(staged);
}

// An operator offers a file: own id, visitor key, size, name.
void VisitorFiles::Consider(ParcelStream& stream, const std::vector<std::string>& fields) {
    // fields[1] is the visitor key, fields[2] the size, fields[3] the name. The size must parse,
    // but it is not compared with the bytes that arrive.
    if (!ParseNumber(fields[2]) || refusing_.count(fields[1])) {
        stream.Send(REFUSE);
        return stream.Close();
    }
    transfers_[&stream] = Transfer{fields[1], File{fields[3], {}}, true};
    stream.Send(ACCEPT);
}

void VisitorFiles::Deliver(ParcelStream& stream, Transfer& transfer) {
    const std::string_view bytes = transfer.file.bytes;
    // A file of two and a half chunks goes as three DATA units; an empty file sends END alone.
    for (std::size_t at = 0; at < bytes.size(); at += kChunkBytes) stream.Send(DATA, bytes.substr(at, kChunkBytes));
    stream.Send(END);
}

void VisitorFiles::Keep(ParcelStream& stream, Transfer& transfer, const Unit& unit) {
    if (unit.kind == DATA) {
        transfer.file.bytes += unit.body;
        return;
    }
    if (unit.kind == END) {
        // Replaces any earlier received file for that key. Any unit other than DATA or END ends
        // the transfer without storing what came so far.
        received_[transfer.key] = std::move(transfer.file);
        stream.Send(DONE);
    }
    transfers_.erase(&stream);
    stream.Close();
}
