#pragma once
// The working part of CData: the socket, the framing and the receive queue.
// Everything runs on the thread that owns the CData, on its Qt event loop.
#include <QTcpSocket>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "FrameDecoder.h"
#include "WinDefs.h"

class CDataImpl {
public:
    struct Proxy {
        int type = 0;  // 0 none, 1 SOCKS 5, 2 HTTP
        std::string host;
        int port = 0;
        std::string user;
        std::string password;
    };

    CDataImpl() = default;
    ~CDataImpl();
    CDataImpl(const CDataImpl&) = delete;
    CDataImpl& operator=(const CDataImpl&) = delete;

    int userId = 0;
    std::string password;
    Proxy proxy;
    std::uint32_t lastError3 = 0;
    HWND notifyWindow = nullptr;
    std::function<void()> onLinkLost;

    bool Connect(const std::string& host, std::uint16_t port);
    void Disconnect();
    bool IsConnected() const;
    bool Send(std::int16_t code, std::string_view payload);

    // Copies the oldest frame into the buffer: its length, 0 when none, -1
    // when it does not fit. `take` removes it from the queue either way.
    int CopyOldest(char* buffer, int size, bool take);
    void Queue(std::string frame);

private:
    void WatchSocket();
    void ApplyProxy();
    void ReadArrived();
    void LoseLink(const char* reason);
    void ReleaseSocket();

    QTcpSocket* socket_ = nullptr;
    bool linkUp_ = false;
    FrameDecoder decoder_;
    std::deque<std::string> received_;
};
