/*
 * Carries frames between the data link and registered receivers, as one shared instance.
 * PushMsgThis gives each receiver a serial, so a receiver removed and added again during a
 * dispatch is told apart from its old registration. LoopReceiver reads pending frames, skips those
 * without a code, and passes each to DeliverFrame, which offers it to receivers in registration
 * order until one takes it, then to main_. Handlers may release the instance or run the loop
 * again, so each dispatch works on a snapshot and checks IsReleased after every call.
 */
#include "CMsgProc.h"

#include <algorithm>
#include <string>
#include <utility>

#include "CData.h"
#include "CFrameReader.h"
#include "CMsg.h"
#include "CUtility.h"

std::unique_ptr<CMsgProc> CMsgProc::instance_;

CMsgProc* CMsgProc::Instance() {
    if (!instance_) instance_.reset(new CMsgProc());
    return instance_.get();
}

void CMsgProc::Release() { instance_.reset(); }

void CMsgProc::ForgetReceiver(CMsg* receiver) {
    // Uses instance_ directly, so a receiver destroyed after Release does not bring the processor
    // back.
    if (instance_) instance_->EraseCWndThis(receiver);
}

void CMsgProc::PushMsgThis(CMsg* receiver) {
    const bool known = std::any_of(receivers_.begin(), receivers_.end(),
                                   [receiver](const Registration& r) { return r.receiver == receiver; });
    // A null or already registered receiver is ignored, and a known one keeps its first serial.
    if (receiver && !known) receivers_.push_back({receiver, nextSerial_++});
}

void CMsgProc::EraseMsgThis(CMsg* receiver) {
    std::erase_if(receivers_, [receiver](const Registration& r) { return r.receiver == receiver; });
}

void CMsgProc::EraseCWndThis(CMsg* window) {
    EraseMsgThis(window);
    // main_ is cleared too, so a destroyed main receiver gets no fallback call.
    if (main_ == window) main_ = nullptr;
}

void CMsgProc::SetMainWnd(CMsg* mainReceiver) { main_ = mainReceiver; }

void CMsgProc::SetDataObject(CData* link) { link_ = link; }

void CMsgProc::SetLinkPassword(const char* storedPassword) {
    if (link_) link_->SetPwd(storedPassword);
}

void CMsgProc::SetFrameObserver(std::function<void(const char*, int)> observer) { observer_ = std::move(observer); }

bool CMsgProc::IsStillRegistered(const Registration& registration) const {
    return std::any_of(receivers_.begin(), receivers_.end(), [&registration](const Registration& r) {
        return r.receiver == registration.receiver && r.serial == registration.serial;
    });
}

void CMsgProc::LoopReceiver() {
    // One buffer per call: a handler may run this again while its own frame
    // is still being read. It grows to the frame, and is never cleared: each
    // frame is copied in whole and the link puts a NUL after it.
    std::unique_ptr<char[]> buffer;
    int capacity = 0;
    while (link_) {
        const int pending = link_->PendingLength();
        if (pending == 0) return;
        // Grows only when the frame plus its NUL would not fit: with capacity 4096, a 5000-byte
        // frame gets 5001 bytes, or RECEIVE_BUFFER_SIZE if that is larger. Capacity starts at 0,
        // so the first frame always allocates.
        if (pending >= capacity) {
            capacity = std::max(pending + 1, RECEIVE_BUFFER_SIZE);
            buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity));
        }
        const std::time_t arrived = link_->PendingArrival();
        const int length = link_->Recv(buffer.get(), capacity);
        if (!CFrameReader(buffer.get(), length).HasCode()) {
            CUtility::Instance()->WriteToLog(("CMsgProc: dropped a frame of " + std::to_string(length) + " bytes without a code").c_str());
            continue;
        }
        // A handler's modal box may deliver later frames before this one is done.
        const std::optional<std::time_t> outer = std::exchange(arrival_, arrived);
        DeliverFrame(buffer.get(), length);
        // Stops at once when a handler released the processor, without restoring arrival_.
        if (IsReleased()) return;
        // Restores the enclosing frame's arrival time, or none at the outermost level.
        arrival_ = outer;
    }
}

// Outside any delivery it returns the current clock time.
std::time_t CMsgProc::FrameArrival() const { return arrival_.value_or(std::time(nullptr)); }

void CMsgProc::DeliverFrame(const char* frame, int length) {
    if (observer_) observer_(frame, length);
    // Copied so that receivers which register or unregister while handling the frame do not
    // disturb this loop.
    const std::vector<Registration> snapshot = receivers_;
    for (const Registration& registration : snapshot) {
        if (IsReleased()) return;
        // A true return from OnRead ends delivery, and main_ then gets nothing.
        if (IsStillRegistered(registration) && registration.receiver->OnRead(frame, length)) return;
    }
    if (IsReleased()) return;
    if (main_) main_->OnRead(frame, length);
}

bool CMsgProc::SendFrame(short code, const char* payload, short length) {
    // Refuses a missing link, a negative length, or a non-empty payload given as null; an empty
    // payload may be null.
    if (!link_ || length < 0 || (length > 0 && !payload)) return false;
    return link_->Send(code, payload, length);
}

bool CMsgProc::LinkUp() const { return link_ && link_->IsConnected(); }

void CMsgProc::DeliverWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    const std::vector<Registration> snapshot = receivers_;
    bool taken = false;
    // Unlike frames, a window message goes to every registered receiver, and main_ gets it only
    // when none of them took it.
    for (const Registration& registration : snapshot) {
        if (IsReleased()) return;
        if (IsStillRegistered(registration) && registration.receiver->OnReadWindowMsg(message, wParam, lParam)) taken = true;
    }
    if (!taken && !IsReleased() && main_) main_->OnReadWindowMsg(message, wParam, lParam);
}
