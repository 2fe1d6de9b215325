#include "ServerPageOrigins.h"

#include <algorithm>
#include <array>

#include "WebAddress.h"

namespace {

// The [Web] keys that name pages shown inside the client.
constexpr std::array<const char*, 17> kPageKeys = {
    "CrmUrl",     "DataUrl",     "SeatUrl",   "SysSetUrl", "SmsUrl",      "TelUrl",         "HelpUrl",
    "ChangeInfoUrl", "SeeTerm",  "CreateTerm", "KnowUrl",  "VisitorUrl",  "NotesUrl",       "TrackUrl",
    "UserInfoUrl", "VisitorInfoUrl", "TermList"};

}  // namespace

ServerPageOrigins ServerPageOrigins::FromClientIni() {
    ServerPageOrigins origins;
    for (const char* key : kPageKeys) {
        const CString address = WebAddress::TemplateFromClientIni(key);
        if (!address.IsEmpty()) origins.Add(QUrl(QString::fromStdWString(address.str())));
    }
    return origins;
}

void ServerPageOrigins::Add(const QUrl& address) {
    if (!IsWebAddress(address)) return;
    const Origin origin = OriginOf(address);
    if (std::find(origins_.begin(), origins_.end(), origin) == origins_.end()) origins_.push_back(origin);
}

QStringList ServerPageOrigins::Addresses() const {
    QStringList addresses;
    for (const Origin& origin : origins_) {
        QUrl address;
        address.setScheme(origin.scheme);
        address.setHost(origin.host);
        address.setPort(origin.port);
        addresses.append(address.toString());
    }
    return addresses;
}

bool ServerPageOrigins::IsWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == "http" || scheme == "https") && !address.host().isEmpty();
}

ServerPageOrigins::Origin ServerPageOrigins::OriginOf(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return {scheme, address.host().toLower(), address.port(scheme == "https" ? 443 : 80)};
}
