#pragma once
// The origins (scheme, host and port) of the server pages named in the
// client ini's [Web] section: the only pages whose scripts may reach the
// client.
#include <QStringList>
#include <QUrl>
#include <vector>

class ServerPageOrigins {
public:
    // Read from VekClient.ini in the program folder; a template whose origin
    // is not a plain http or https address adds nothing.
    static ServerPageOrigins FromClientIni();

    void Add(const QUrl& address);
    // Each origin as an address without path ("http://127.0.0.1:18080").
    QStringList Addresses() const;

private:
    struct Origin {
        QString scheme;
        QString host;
        int port = -1;
        bool operator==(const Origin&) const = default;
    };
    static bool IsWebAddress(const QUrl& address);
    static Origin OriginOf(const QUrl& address);

    std::vector<Origin> origins_;
};
