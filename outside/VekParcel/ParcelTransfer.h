#pragma once
// One transfer of VekParcel on a thread of its own: the offer, the link to
// the peer (straight, through the relay, or to the visitor), the bytes, and
// the events that report each step.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ParcelSocket.h"
#include "VekParcel.h"

struct ParcelSettings {
    LONG peerKind = PARCEL_COLLEAGUE;
    std::wstring ownId;
    std::wstring peerId;
    std::wstring peerAddress;
    LONG peerPort = 0;
    std::wstring relayAddress;
    LONG relayPort = 0;
    LONG content = PARCEL_FILE;
    std::wstring filePath;
    LONGLONG fileSize = 0;
};

// A wide path as the file system names it.
std::filesystem::path ParcelPath(const std::wstring& path);

class ParcelTransfer {
public:
    // Called on the transfer's thread for each event.
    using Report = std::function<void(DISPID event, LONGLONG value)>;

    ParcelTransfer(const ParcelSettings& settings, bool receive, Report report);
    // Stops, and waits for the thread.
    ~ParcelTransfer();
    ParcelTransfer(const ParcelTransfer&) = delete;
    ParcelTransfer& operator=(const ParcelTransfer&) = delete;

    // Takes the offered file into `path`; false when no offer waits.
    bool Accept(const std::filesystem::path& path);
    // The offer is out and the peer has not answered yet.
    bool AwaitsAnswer() const { return awaitsAnswer_; }
    LONGLONG OfferedSize() const { return offeredSize_; }
    LONGLONG BytesDone() const { return bytesDone_; }

private:
    struct Offer {
        std::string host;
        int port = 0;
        std::string token;
        LONGLONG size = 0;
    };

    void Run();
    void SendToColleague();
    void ReceiveFromColleague();
    void SendToVisitor();
    void ReceiveFromVisitor();

    // The sender's side once the peer is on the line.
    void StreamFile(ParcelSocket& link, LONG state);
    // The receiver's side once the peer is on the line; the file is made already.
    void ReceiveFile(ParcelSocket& link, LONG state);
    // Through the relay: the joined link, or invalid after the failure was reported.
    ParcelSocket JoinRelay(const std::string& token, LONGLONG size);
    std::optional<Offer> ReadOffer(ParcelSocket& link);
    // The file to send: its size now (nullopt when it cannot be read) and name.
    std::optional<LONGLONG> OutgoingSize() const;
    std::string OutgoingName() const;
    // The offer is out: the peer is asked.
    void ReportOffered(LONGLONG size);
    // Waits for Accept; false when stopped first.
    bool AwaitAcceptance(LONGLONG size);
    bool CreateTarget();
    // Stores the whole file; false, leaving it to DropTarget, when that fails.
    bool KeepTarget();
    void DropTarget();
    // The peer ended the transfer on purpose: a colleague's refusal or cancel
    // comes with his frames, a visitor's has only this.
    void PeerEnded();
    void ReportState(LONG state) { report_(PARCEL_CONNECTED, state); }
    void ReportProgress(bool always);

    const ParcelSettings settings_;
    const bool receive_;
    const Report report_;
    StopSignal stop_;
    std::atomic<bool> awaitsAnswer_{false};
    std::atomic<LONGLONG> offeredSize_{0};
    std::atomic<LONGLONG> bytesDone_{0};

    std::mutex mutex_;
    std::condition_variable accepted_;
    bool awaitsAcceptance_ = false;
    bool stopping_ = false;
    std::optional<std::filesystem::path> target_;

    // The file being written, removed unless it arrived whole.
    int targetFd_ = -1;
    bool targetClosed_ = false;
    std::chrono::steady_clock::time_point lastProgress_;
    std::thread thread_;
};
