#include "TestParcel.h"

#include <QTcpSocket>
#include <cstring>

#include <gtest/gtest.h>

#include "CComBSTR.h"
#include "ComRuntime.h"
#include "EventWait.h"

Parcel::Parcel() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(CoGetClassObjectFromModule(kVekParcelModule, CLSID_VekParcel, IID_IClassFactory,
                                         reinterpret_cast<void**>(&factory)),
              S_OK);
    if (!factory) return;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IVekParcel, reinterpret_cast<void**>(&parcel_)), S_OK);
    factory->Release();
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    if (parcel_ && SUCCEEDED(parcel_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        container->FindConnectionPoint(DIID_IVekParcelEvents, &point);
        container->Release();
    }
    if (point) {
        EXPECT_EQ(point->Advise(this, &cookie_), S_OK);
        point->Release();
    }
}

Parcel::~Parcel() {
    if (!parcel_) return;
    IConnectionPointContainer* container = nullptr;
    IConnectionPoint* point = nullptr;
    parcel_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    container->FindConnectionPoint(DIID_IVekParcelEvents, &point);
    container->Release();
    point->Unadvise(cookie_);
    point->Release();
    parcel_->Release();
}

HRESULT Parcel::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_IVekParcelEvents) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Parcel::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    LONGLONG value = -1;
    if (params && params->cArgs == 1) {
        const VARIANT& argument = params->rgvarg[0];
        value = argument.vt == VT_I8 ? argument.llVal : argument.lVal;
    }
    events_.push_back(Event{member, value});
    if (onEvent) onEvent(events_.back());
    return S_OK;
}

LONGLONG Parcel::WaitFor(DISPID id, int maxMs) {
    LONGLONG value = -1;
    EventWait::Until(
        [&] {
            for (const Event& event : events_)
                if (event.id == id) value = event.value;
            return value != -1;
        },
        maxMs);
    return value;
}

bool Parcel::Saw(DISPID id) const {
    for (const Event& event : events_)
        if (event.id == id) return true;
    return false;
}

std::string Parcel::RelayReply(const VekServerProcess& server, int direction, const std::string& ids) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", server.FilePort());
    EXPECT_TRUE(socket.waitForConnected(5000));
    QByteArray request(25, '\0');
    request[0] = char(0x80);
    request[1] = 25;
    request[4] = 'a';
    request[5] = char(direction & 0xFF);
    request[6] = char(direction >> 8);
    for (std::size_t i = 0; i < ids.size() && i < 17; ++i) request[7 + int(i)] = ids[i];
    request[24] = 1;
    socket.write(request);
    QByteArray reply;
    while (reply.size() < 13 && socket.waitForReadyRead(5000)) reply += socket.readAll();
    return reply.toStdString();
}

Parcel::RelayPorts Parcel::QueryRelay(const VekServerProcess& server, int own, int peer, int receive) {
    const std::string reply = RelayReply(server, receive, std::to_string(own) + '\x02' + std::to_string(peer));
    EXPECT_EQ(reply.size(), 13u);
    if (reply.size() < 13) return {};
    const auto port = [&](int at) { return int(quint8(reply[at])) | int(quint8(reply[at + 1])) << 8; };
    EXPECT_EQ(reply.substr(5, 4), std::string("\x7f\x00\x00\x01", 4));
    return RelayPorts{port(9), port(11)};
}

void Parcel::ConfigureColleague(const VekServerProcess& server, int own, int peer, int receive,
                                const std::filesystem::path& file, LONGLONG size) {
    ConfigureColleague(QueryRelay(server, own, peer, receive), own, peer, file, size);
}

void Parcel::ConfigureColleague(const RelayPorts& ports, int own, int peer, const std::filesystem::path& file,
                                LONGLONG size) {
    const CComBSTR ownId(std::to_wstring(own).c_str());
    const CComBSTR peerId(std::to_wstring(peer).c_str());
    const CComBSTR relay(L"127.0.0.1");
    parcel_->put_FilePath(file.wstring().c_str());
    parcel_->put_FileSize(size);
    parcel_->put_OwnId(ownId);
    parcel_->put_PeerId(peerId);
    parcel_->put_PeerKind(PARCEL_COLLEAGUE);
    parcel_->put_PeerAddress(relay);
    parcel_->put_PeerPort(ports.rendezvous);
    parcel_->put_RelayAddress(relay);
    parcel_->put_RelayPort(ports.relay);
    parcel_->put_Content(PARCEL_FILE);
}

void Parcel::ConfigureVisitor(const std::string& address, const char* key, const std::filesystem::path& file,
                              LONGLONG size) {
    const CComBSTR ownId(L"1001");
    const CComBSTR visitor(std::wstring(key, key + std::strlen(key)).c_str());
    const CComBSTR place(std::wstring(address.begin(), address.end()).c_str());
    parcel_->put_FilePath(file.wstring().c_str());
    parcel_->put_FileSize(size);
    parcel_->put_OwnId(ownId);
    parcel_->put_PeerId(visitor);
    parcel_->put_PeerKind(PARCEL_VISITOR);
    parcel_->put_PeerAddress(place);
    parcel_->put_PeerPort(8001);
}
