#pragma once
// The message pump: takes the frames the link received and offers them to the
// registered receivers, and carries the in-process bus.
//
// Delivery rules:
// - a frame goes to the registered receivers' OnRead in registration order
//   until one takes it, and to the main receiver only when none did;
// - a bus message goes to every registered receiver's OnReadWindowMsg
//   whatever each answers, and to the main receiver only when none took it.
// Receivers may join or leave, and LoopReceiver may run again (a modal box
// inside a handler), during a delivery: each delivery works on the receivers
// registered when it began and skips those that have left since.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "WinDefs.h"

class CData;
class CMsg;

class CMsgProc {
public:
    // The receive buffer's size to begin with; it grows to a larger frame.
    static constexpr int RECEIVE_BUFFER_SIZE = 20480;

    static CMsgProc* Instance();
    static void Release();
    // Drops a receiver that is going away, without making a pump for it.
    static void ForgetReceiver(CMsg* receiver);

    void PushMsgThis(CMsg* receiver);
    void EraseMsgThis(CMsg* receiver);
    // Drops the window from the receivers and as the main receiver.
    void EraseCWndThis(CMsg* window);
    void SetMainWnd(CMsg* mainReceiver);
    void SetDataObject(CData* link);
    // The password (stored form) the link logs on with when it comes back
    // after a lost link.
    void SetLinkPassword(const char* storedPassword);
    // Sees each frame before it is offered and takes none (the host's trace).
    void SetFrameObserver(std::function<void(const char* frame, int length)> observer);

    // Delivers every frame the link has received, each whole. A frame too
    // short to hold a code is dropped and logged.
    void LoopReceiver();
    // When the frame being delivered reached the link, however late the
    // window got round to it; the time now while none is (a line the
    // operator typed, a frame handed to a window directly).
    std::time_t FrameArrival() const;

    // The two halves of CMsg.
    bool SendFrame(short code, const char* payload, short length);
    bool LinkUp() const;
    void DeliverWindowMsg(UINT message, WPARAM wParam, LPARAM lParam);

private:
    CMsgProc() = default;

    struct Registration {
        CMsg* receiver;
        std::uint64_t serial;  // tells a receiver apart from a later one at the same address
    };

    bool IsStillRegistered(const Registration& registration) const;
    // True once Release ran inside a handler: nothing of this pump may be touched.
    bool IsReleased() const { return instance_.get() != this; }
    void DeliverFrame(const char* frame, int length);

    std::vector<Registration> receivers_;
    std::uint64_t nextSerial_ = 0;
    CMsg* main_ = nullptr;
    CData* link_ = nullptr;
    std::function<void(const char*, int)> observer_;
    std::optional<std::time_t> arrival_;

    static std::unique_ptr<CMsgProc> instance_;
};
