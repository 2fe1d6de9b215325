#pragma once
// The visitors' side of file transfers: where VekParcel reaches a visitor
// (the visitor's address, port 8001). Every played visitor sits on one
// loopback address of its own, chosen at random, so that several servers on
// one machine do not meet. A visitor offers what a test staged for its key
// and keeps what an operator sends it, unless told to refuse.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ParcelStream.h"

class VisitorFiles : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint16_t kPort = 8001;

    explicit VisitorFiles(QObject* parent = nullptr);

    bool Listen();
    // The visitors' address, as dotted text.
    std::string Address() const { return server_.serverAddress().toString().toStdString(); }

    struct File {
        std::string name;  // UTF-8
        std::string bytes;
    };
    // What the visitor of that key offers to the next operator who asks.
    void Stage(const std::string& key, File file) { staged_[key] = std::move(file); }
    // Whether the visitor of that key takes what operators offer (it does by default).
    void SetAccepting(const std::string& key, bool accepting);
    // The last file an operator sent that visitor; nullopt when none arrived.
    std::optional<File> TakeReceived(const std::string& key);

private:
    struct Transfer {
        std::string key;
        File file;
        bool receiving = false;
    };

    void OnUnit(ParcelStream& stream, const parcel_wire::Unit& unit);
    void Offer(ParcelStream& stream, const std::string& key);
    void Consider(ParcelStream& stream, const std::vector<std::string>& fields);
    void Deliver(ParcelStream& stream, Transfer& transfer);
    void Keep(ParcelStream& stream, Transfer& transfer, const parcel_wire::Unit& unit);

    QTcpServer server_;
    std::map<std::string, File> staged_;
    std::set<std::string> refusing_;
    std::map<std::string, File> received_;
    std::map<ParcelStream*, Transfer> transfers_;
};
