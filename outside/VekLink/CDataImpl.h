#pragma once
// The working part of CData: the socket, the framing, the receive queue and
// the reconnection after a lost link. Everything runs on the thread that owns
// the CData, on its Qt event loop.
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "CData.h"
#include "FrameDecoder.h"
#include "ReconnectSchedule.h"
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

    CDataImpl();
    ~CDataImpl();
    CDataImpl(const CDataImpl&) = delete;
    CDataImpl& operator=(const CDataImpl&) = delete;

    int userId = 0;
    std::string password;
    Proxy proxy;
    std::uint32_t lastError3 = 0;
    HWND notifyWindow = nullptr;
    std::function<void()> onLinkLost;
    std::function<void(CData::ReconnectEvent)> onReconnect;

    bool Connect(const std::string& host, std::uint16_t port);
    void Disconnect();
    void Leave(int withinMs);
    bool IsConnected() const;
    bool Send(std::int16_t code, std::string_view payload);

    // Copies the oldest frame into the buffer: its length, 0 when none, -1
    // when it does not fit. `take` removes it from the queue either way.
    int CopyOldest(char* buffer, int size, bool take);
    int OldestLength() const;
    std::time_t OldestArrival() const;
    // Stamped with the time it arrived.
    void Queue(std::string frame);

private:
    bool SocketConnected() const;
    bool Write(std::int16_t code, std::string_view payload);
    bool SendLogon();
    void WatchSocket();
    void ApplyProxy();
    void ReadArrived();
    void TakeFrame(std::string frame);
    void TakeLogonReply(std::string frame);
    void EndLink(LinkEnd end);
    void OnSocketEnded(const char* reason);
    void LoseLink(const char* reason);
    void CloseSendingHalf(const QDeadlineTimer& deadline);
    void WaitForServerToClose(const QDeadlineTimer& deadline);
    void TakeWhatArrivedInTime(int withinMs);
    void ScheduleReconnect();
    void TryReconnect();
    void OnReconnected();
    void FailAttempt(const char* reason);
    void OnAttemptTimeout();
    void Report(CData::ReconnectEvent event);
    void ReleaseSocket();

    QTcpSocket* socket_ = nullptr;
    bool linkUp_ = false;
    // A reconnection's logon is out and its reply not yet in.
    bool awaitingLogonReply_ = false;
    // The server said the operator logged on elsewhere; it closes the link next.
    bool loggedOnElsewhere_ = false;
    // From Leave until the link is down; Leave waits in the loop meanwhile.
    bool leaving_ = false;
    QEventLoop* leaveWait_ = nullptr;
    FrameDecoder decoder_;
    struct Received {
        std::string frame;
        std::time_t arrived;
    };
    std::deque<Received> received_;
    std::string host_;
    std::uint16_t port_ = 0;
    ReconnectSchedule schedule_;
    QTimer retryTimer_;    // the delay before the next try
    QTimer attemptTimer_;  // how long a try may take to connect, then to be answered
};
