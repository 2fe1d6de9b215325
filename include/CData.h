#pragma once
// The network link to the server (VekLink). The host creates one, the login
// dialogs fill in who logs on, and the pump takes the frames it receives.
//
// A frame as the windows see it: bytes 0-2 belong to the link, bytes 3-4 hold
// the 16-bit little-endian message code, the payload starts at byte 5. The
// length the link reports counts exactly these bytes (payload = length - 5).
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "WinDefs.h"

class CDataImpl;

class CData {
public:
    CData();
    ~CData();
    CData(const CData&) = delete;
    CData& operator=(const CData&) = delete;

    // Who logs on, and how the link reaches the server.
    void SetUserId(int userId);
    int GetUserId() const;
    // The password in its stored (transformed) form, 8-bit text.
    void SetPwd(const char* storedPassword);
    void GetPwd(char* buffer, int size = 1024) const;
    void SetPorxy(int type, const char* host, int port, const char* user, const char* password);
    void GetPorxy(int& type, int& port, char* host, char* user, char* password, int size = 100) const;
    void SetLastError3(std::uint32_t code);
    std::uint32_t GetLastError3() const;

    // The window told when the link is lost (WM_LINK_STATE, wParam -1).
    void SetNotifyWindow(HWND window);
    // Also called when the link is lost (the remote end closed it, a network
    // error, or a malformed frame arrived), after the notify window is told.
    // Not called for Disconnect.
    void SetLinkLostHandler(std::function<void()> onLinkLost);

    // What the link tells the host while it comes back after a lost link.
    enum class ReconnectEvent {
        Trying,         // connecting again now
        LoggedOnAgain,  // the logon was accepted; its reply is queued for the main window
        Refused,        // the logon was refused (its reason in GetLastError3): no more tries
    };
    // With a handler, a lost link (never a Disconnect, nor a link the server
    // ended because the operator logged on elsewhere) is connected again on
    // the event loop after a growing delay, and the stored logon is sent.
    // While that logon waits for its reply the link sends nothing else. An
    // empty handler switches it off.
    void EnableReconnect(std::function<void(ReconnectEvent)> onEvent);

    // Connects to the server (through the proxy set above, if any) and sends
    // the logon request for the user id and password set above: code
    // MSG_LOGON 0x2000, payload int32 user id, 0x02, the stored password
    // bytes. False when the server cannot be reached within a few seconds.
    bool Connect(const std::string& host, std::uint16_t port);
    void Disconnect();
    // Leaves the server in order: what was sent goes out, then the link's
    // sending half closes, which tells the server that the operator is gone,
    // and what the server still sends until it closes its end is received
    // and queued as usual. Returns once the server closed it, after
    // `withinMs`, or when Disconnect is called meanwhile from the event loop,
    // which runs while it waits; a Leave called meanwhile returns at once and
    // changes nothing. The link is then down, without a lost link's report,
    // and never comes back by itself.
    void Leave(int withinMs);
    // True while frames can be sent: connected, and logged on again after a
    // reconnection.
    bool IsConnected() const;

    // Sends one frame: the code and `length` payload bytes. False when the
    // link is down or the length is negative.
    bool Send(short code, const char* payload, short length);

    // Copies the oldest received frame (whole: link bytes, code, payload) into
    // the buffer and leaves it queued. Returns its length, or 0 when nothing
    // has arrived; -1 when it does not fit in `size` bytes. When the buffer
    // has room, a NUL (not counted) follows the frame.
    int LookRecv(char* buffer, int size = 8192) const;
    // The length of the oldest received frame, 0 when nothing has arrived:
    // the room a buffer needs to take it whole.
    int PendingLength() const;
    // When the oldest received frame reached the link (a frame queued by
    // QueueReceived: when it was queued); 0 when nothing has arrived.
    std::time_t PendingArrival() const;
    // Like LookRecv, but takes the frame off the queue. A frame that does not
    // fit is taken off as well (and logged), so it cannot block the queue.
    int Recv(char* buffer, int size);
    // Puts a received frame (whole, as LookRecv gives it) at the end of the queue.
    void QueueReceived(const char* frame, int length);

private:
    std::unique_ptr<CDataImpl> impl_;
};

// Sent to the notify window when the link is lost: wParam -1.
constexpr UINT WM_LINK_STATE = 0x53B;
