#pragma once
// An audio or video call of one VekTalk instance. The side that starts meets
// the relay first and, once the relay holds the call, has its panel invite
// the colleague; the side that answers asks its operator, then meets the
// relay too, or refuses. Both then start their devices, tell each other
// their microphone level and whether their camera runs, and end when either
// hangs up. Everything the chat page shows of it reaches the panel as
// WM_TALK_EVENT.
#include <memory>
#include <string>

#include "ParcelWire.h"
#include "TalkDevices.h"
#include "TalkLink.h"
#include "TalkSettings.h"
#include "TalkView.h"
#include "VekTalk.h"

class TalkCall {
public:
    enum Media : LONG { NONE = 0, AUDIO = 1, VIDEO = 2 };

    // The settings are the instance's; a call reads them as it starts.
    explicit TalkCall(const TalkSettings& settings) : settings_(settings) {}
    TalkCall(const TalkCall&) = delete;
    TalkCall& operator=(const TalkCall&) = delete;

    HRESULT Start(HWND panel, Media media);
    HRESULT Answer(bool accept);
    HRESULT HangUp();
    void ShowPeerAudio(int level);
    void ShowPeerVideo(int running);

    TalkState State() const { return state_; }
    Media CurrentMedia() const { return state_ == TALK_IDLE ? NONE : media_; }
    int PeerAudio() const { return peerAudio_; }
    int PeerVideo() const { return peerVideo_; }
    QString StatusText() const { return view_ ? view_->Status() : QString(); }

private:
    void Connect(char mode);
    void Refuse();
    void OnUnit(const parcel_wire::Unit& unit);
    void OnClosed(bool reached);
    void OnPaired();
    void OnPeerValue(const parcel_wire::Unit& unit);
    void StartDevices();
    void Finish(const QString& status);
    void Post(TalkEvent event, LPARAM value) const;
    // The TalkStatus for audio, or the one after it for video.
    LPARAM ByMedia(TalkStatus audio) const { return audio + (media_ == VIDEO ? 1 : 0); }
    QString MediaName() const;

    const TalkSettings& settings_;
    HWND panel_ = nullptr;
    Media media_ = NONE;
    TalkState state_ = TALK_IDLE;
    int peerAudio_ = 0;
    int peerVideo_ = 0;
    std::unique_ptr<TalkView> view_;
    std::unique_ptr<TalkLink> link_;
    std::unique_ptr<TalkLink> farewell_;
    TalkDevices devices_;
};
