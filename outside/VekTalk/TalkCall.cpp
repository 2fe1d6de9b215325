/*
 * Drives one call through TALK_ASKING, TALK_CONNECTING, TALK_WAITING and TALK_RUNNING, back to
 * TALK_IDLE. Start opens the view and either asks the operator on the answering side or connects
 * at once; Connect opens a link to the relay with CALL_HELLO. The relay's units arrive in OnUnit,
 * which moves the state and starts the devices on PAIRED. Every ending goes through Finish, which
 * stops the devices, closes the link and returns to TALK_IDLE. Panel events are posted, so they
 * reach the panel through its message queue.
 */
#include "TalkCall.h"

#include <QString>

#include "TalkText.h"
#include "TalkWire.h"
#include "WinApi.h"

namespace {

using parcel_wire::JoinFields;
using talk_text::Text;
namespace wire = talk_wire;

}  // namespace

HRESULT TalkCall::Start(HWND panel, Media media) {
    // A second Start while any call is active is refused with a busy status instead of replacing
    // the call.
    if (state_ != TALK_IDLE) {
        Post(TALK_OWN_STATUS, ByMedia(TALK_AUDIO_BUSY));
        return S_FALSE;
    }
    if (!panel) return E_INVALIDARG;
    panel_ = panel;
    // panel_ is stored before the settings check so that the failure event still reaches this
    // panel.
    if (!settings_.Complete()) {
        Post(TALK_FAILURE, TALK_NO_SERVER);
        return E_INVALIDARG;
    }
    media_ = media;
    peerAudio_ = peerVideo_ = 0;
    view_ = std::make_unique<TalkView>(panel);
    view_->SetTitle(MediaName() + Text(" - ") + QString::fromStdString(settings_.peerId));
    view_->ShowText(media == VIDEO ? Text("视频") : Text("音频"));
    Post(TALK_PANEL, media == VIDEO ? kTalkVideoWidth : kTalkAudioWidth);
    if (settings_.mode == TALK_ANSWER) {
        state_ = TALK_ASKING;
        view_->Ask(Text("对方邀请您进行") + MediaName() + Text("，是否接受？"), [this] { Answer(true); },
                   [this] { Answer(false); });
        return S_OK;
    }
    Post(TALK_OWN_STATUS, ByMedia(TALK_AUDIO_RUNNING));
    // '0' marks the starting side in CALL_HELLO; Answer passes '1' for the answering side.
    Connect('0');
    return S_OK;
}

HRESULT TalkCall::Answer(bool accept) {
    if (state_ != TALK_ASKING) return S_FALSE;
    if (!accept) {
        Refuse();
        return S_OK;
    }
    Post(TALK_OWN_STATUS, ByMedia(TALK_AUDIO_RUNNING));
    Connect('1');
    return S_OK;
}

HRESULT TalkCall::HangUp() {
    if (state_ == TALK_IDLE) return S_FALSE;
    // Hanging up while the operator is still being asked counts as refusing.
    if (state_ == TALK_ASKING) return Answer(false);
    // END tells the peer through the relay before Finish closes the link.
    link_->Send(wire::END);
    Post(TALK_OWN_STATUS, ByMedia(TALK_AUDIO_ENDED));
    Finish(Text("您已经中止了") + MediaName());
    return S_OK;
}

void TalkCall::ShowPeerAudio(int level) {
    peerAudio_ = level;
    // -1 hides the level outside a running call; the value itself is still kept for get_PeerAudio.
    if (view_) view_->SetPeerLevel(state_ == TALK_RUNNING ? level : -1);
}

void TalkCall::ShowPeerVideo(int running) {
    peerVideo_ = running;
    if (view_ && media_ == VIDEO && state_ == TALK_RUNNING)
        view_->ShowText(running ? Text("对方的摄像头已打开") : Text("对方没有摄像头"));
}

// ---------------------------------------------------------------- the relay

void TalkCall::Connect(char mode) {
    // The state leaves TALK_IDLE before the link opens, so Start is refused while the connection
    // is being made.
    state_ = TALK_CONNECTING;
    view_->OfferEnd(Text("结束"), [this] { HangUp(); });
    view_->SetStatus(Text("正在连接服务器......"));
    link_ = std::make_unique<TalkLink>(TalkLink::Handlers{[this](const parcel_wire::Unit& unit) { OnUnit(unit); },
                                                          [this](bool reached) { OnClosed(reached); }});
    const std::string media = media_ == VIDEO ? wire::kVideo : wire::kAudio;
    link_->Open(settings_.serverAddress, settings_.serverPort,
                parcel_wire::Encode(wire::CALL_HELLO,
                                    JoinFields({settings_.localId, settings_.peerId, media, std::string(1, mode)})));
}

// The starter hears of it through the relay; nothing is left to wait for.
void TalkCall::Refuse() {
    // A separate link with empty handlers carries only the REFUSE unit; being kept in farewell_,
    // it outlives this method.
    farewell_ = std::make_unique<TalkLink>(TalkLink::Handlers{[](const parcel_wire::Unit&) {}, [](bool) {}});
    farewell_->Open(settings_.serverAddress, settings_.serverPort,
                    parcel_wire::Encode(wire::REFUSE, JoinFields({"C", settings_.localId, settings_.peerId})), true);
    Post(TALK_OWN_STATUS, ByMedia(TALK_AUDIO_REFUSED));
    Finish(Text("您拒绝了对方的") + MediaName() + Text("请求"));
}

void TalkCall::OnUnit(const parcel_wire::Unit& unit) {
    switch (unit.kind) {
    case wire::WAITING:
        state_ = TALK_WAITING;
        view_->SetStatus(Text("等待对方接受......"));
        // The relay now holds the call, so the panel is asked to invite the colleague for the
        // chosen media.
        Post(media_ == VIDEO ? TALK_INVITE_VIDEO : TALK_INVITE_AUDIO, 0);
        return;
    case wire::PAIRED: return OnPaired();
    case wire::VALUE: return OnPeerValue(unit);
    case wire::REFUSE:
        Post(TALK_PEER_STATUS, ByMedia(TALK_AUDIO_REFUSED));
        return Finish(Text("对方拒绝了您的") + MediaName() + Text("请求"));
    // The relay reporting no peer ends the call just as the peer's END does.
    case wire::NO_PEER:
    case wire::END:
        Post(TALK_PEER_STATUS, ByMedia(TALK_AUDIO_ENDED));
        return Finish(Text("对方中止了") + MediaName());
    default: return;
    }
}

void TalkCall::OnClosed(bool reached) {
    // reached is false when the relay was never reached; a link that closes after being reached is
    // read as the peer ending the call.
    if (!reached) {
        Post(TALK_FAILURE, TALK_NO_SERVER);
        return Finish(Text("连接服务器失败"));
    }
    Post(TALK_PEER_STATUS, ByMedia(TALK_AUDIO_ENDED));
    Finish(Text("对方中止了") + MediaName());
}

void TalkCall::OnPaired() {
    state_ = TALK_RUNNING;
    Post(TALK_OWN_STATUS, TALK_TCP_RELAYED);
    view_->SetStatus(Text("正在") + MediaName());
    StartDevices();
}

void TalkCall::OnPeerValue(const parcel_wire::Unit& unit) {
    const std::vector<std::string> fields = parcel_wire::SplitFields(unit.body);
    // Exactly two fields, media name and value, are expected: a kAudio body with "42" posts
    // TALK_PEER_AUDIO with 42; values above 100 or non-numbers are dropped, and ParseNumber
    // already rejects negatives.
    if (fields.size() != 2) return;
    const std::optional<std::int64_t> value = parcel_wire::ParseNumber(fields[1]);
    if (!value || *value > 100) return;
    if (fields[0] == wire::kAudio) Post(TALK_PEER_AUDIO, static_cast<LPARAM>(*value));
    if (fields[0] == wire::kVideo) Post(TALK_PEER_VIDEO, static_cast<LPARAM>(*value));
}

// Media stay on this machine; the peer learns the level and whether the camera runs.
void TalkCall::StartDevices() {
    bool camera = false;
    if (media_ == VIDEO) {
        // A missing camera does not end the call: only TALK_NO_CAMERA is posted and the peer is
        // told the camera is off.
        camera = devices_.StartCamera(view_->PictureArea());
        if (!camera) Post(TALK_FAILURE, TALK_NO_CAMERA);
    }
    const bool microphone = devices_.StartMicrophone([this](int level) {
        // Each level the microphone reports goes to the peer as an audio VALUE unit.
        if (link_) link_->Send(wire::VALUE, JoinFields({wire::kAudio, std::to_string(level)}));
    });
    if (!microphone) Post(TALK_FAILURE, TALK_NO_MICROPHONE);
    // Starting values give the peer a state to show before the first microphone level arrives.
    link_->Send(wire::VALUE, JoinFields({wire::kAudio, "0"}));
    link_->Send(wire::VALUE, JoinFields({wire::kVideo, camera ? "1" : "0"}));
}

void TalkCall::Finish(const QString& status) {
    devices_.Stop();
    // A refusal finishes without this call having opened a link, hence the check.
    if (link_) link_->Close();
    state_ = TALK_IDLE;
    // Width 0 undoes the width that Start posted for the panel.
    Post(TALK_PANEL, 0);
    if (!view_) return;
    view_->HideButtons();
    view_->SetPeerLevel(-1);
    view_->SetStatus(status);
}

// The event goes in wParam and its value in lParam; PostMessage queues it without waiting for the
// panel.
void TalkCall::Post(TalkEvent event, LPARAM value) const { ::PostMessage(panel_, WM_TALK_EVENT, event, value); }

QString TalkCall::MediaName() const { return media_ == VIDEO ? Text("视频聊天") : Text("音频聊天"); }
