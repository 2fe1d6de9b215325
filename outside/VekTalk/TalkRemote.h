#pragma once
// Remote assistance of one VekTalk instance. The inviting side (mode 0)
// meets the relay, tells its panel to invite the peer (event 1) and then
// watches: it shows the pictures of the peer's screen. The invited side
// (mode 1) asks its operator; accepted, it meets the relay and shares its
// screen, a few pictures a second, scaled; refused, it says so (event 3).
// Either operator's stop button ends it (event 4). Events leave through
// `fire`, on this thread.
#include <QTimer>
#include <functional>
#include <memory>

#include "ParcelWire.h"
#include "TalkLink.h"
#include "TalkSettings.h"
#include "TalkView.h"
#include "VekTalk.h"

class TalkRemote {
public:
    TalkRemote(const TalkSettings& settings, std::function<void(RemoteEvent)> fire);
    TalkRemote(const TalkRemote&) = delete;
    TalkRemote& operator=(const TalkRemote&) = delete;

    HRESULT Start(HWND panel);
    HRESULT Answer(bool accept);
    HRESULT Stop();

    TalkState State() const { return state_; }
    bool Sharing() const { return sharer_.isActive(); }
    int PicturesShown() const { return shown_; }
    int PicturesSent() const { return sent_; }
    QString StatusText() const { return view_ ? view_->Status() : QString(); }

private:
    void Connect();
    void Refuse();
    void OnUnit(const parcel_wire::Unit& unit);
    void OnClosed(bool reached);
    void OnPaired();
    void ShowPicture(const std::string& jpeg);
    void SharePicture();
    // The operator's stop button.
    void StopByOperator();
    void Halt(const QString& status);

    const TalkSettings& settings_;
    std::function<void(RemoteEvent)> fire_;
    TalkState state_ = TALK_IDLE;
    std::unique_ptr<TalkView> view_;
    std::unique_ptr<TalkLink> link_;
    std::unique_ptr<TalkLink> farewell_;
    QTimer sharer_;
    int shown_ = 0;
    int sent_ = 0;
};
