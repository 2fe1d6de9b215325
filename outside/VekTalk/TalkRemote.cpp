#include "TalkRemote.h"

#include <QBuffer>
#include <QImage>

#include "CBitmap.h"
#include "ScreenBitmap.h"
#include "TalkText.h"
#include "TalkWire.h"

namespace {

using parcel_wire::JoinFields;
namespace wire = talk_wire;

constexpr int kShareEveryMs = 400;
constexpr int kShareWidth = 800;
constexpr int kShareHeight = 600;
constexpr int kJpegQuality = 60;

using talk_text::Text;

}  // namespace

TalkRemote::TalkRemote(const TalkSettings& settings, std::function<void(RemoteEvent)> fire)
    : settings_(settings), fire_(std::move(fire)) {
    QObject::connect(&sharer_, &QTimer::timeout, [this] { SharePicture(); });
}

HRESULT TalkRemote::Start(HWND panel) {
    if (state_ != TALK_IDLE) return E_FAIL;
    if (!panel) return E_INVALIDARG;
    shown_ = sent_ = 0;
    view_ = std::make_unique<TalkView>(panel);
    view_->SetTitle(Text("远程协助 - ") + QString::fromStdString(settings_.peerName));
    if (!settings_.Complete()) {
        view_->OfferEnd(Text("停止"), [this] { StopByOperator(); });
        view_->SetStatus(Text("连接服务器失败，请检查网络"));
        return E_INVALIDARG;
    }
    if (settings_.mode == TALK_ANSWER) {
        state_ = TALK_ASKING;
        view_->ShowText(Text("对方请求远程协助"));
        view_->Ask(Text("接受后，对方将看到您的屏幕。是否接受？"), [this] { Answer(true); }, [this] { Answer(false); });
        return S_OK;
    }
    view_->ShowText(Text("对方的屏幕将显示在这里"));
    Connect();
    return S_OK;
}

HRESULT TalkRemote::Answer(bool accept) {
    if (state_ != TALK_ASKING) return S_FALSE;
    if (accept) {
        Connect();
    } else {
        Refuse();
    }
    return S_OK;
}

HRESULT TalkRemote::Stop() {
    const bool ran = view_ || link_;
    sharer_.stop();
    if (link_) {
        link_->Send(wire::END);
        link_->Close();
    }
    view_.reset();
    state_ = TALK_IDLE;
    return ran ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------- the relay

void TalkRemote::Connect() {
    state_ = TALK_CONNECTING;
    view_->OfferEnd(Text("停止"), [this] { StopByOperator(); });
    view_->SetStatus(Text("正在连接服务器......"));
    link_ = std::make_unique<TalkLink>(TalkLink::Handlers{[this](const parcel_wire::Unit& unit) { OnUnit(unit); },
                                                          [this](bool reached) { OnClosed(reached); }});
    link_->Open(settings_.serverAddress, settings_.serverPort,
                parcel_wire::Encode(wire::ASSIST_HELLO, JoinFields({settings_.localId, settings_.peerId,
                                                                    std::to_string(settings_.mode)})));
}

void TalkRemote::Refuse() {
    farewell_ = std::make_unique<TalkLink>(TalkLink::Handlers{[](const parcel_wire::Unit&) {}, [](bool) {}});
    farewell_->Open(settings_.serverAddress, settings_.serverPort,
                    parcel_wire::Encode(wire::REFUSE, JoinFields({"A", settings_.localId, settings_.peerId})), true);
    Halt(Text("您拒绝了对方的远程协助请求"));
    view_->HideButtons();
    fire_(REMOTE_REFUSED);
}

void TalkRemote::OnUnit(const parcel_wire::Unit& unit) {
    switch (unit.kind) {
    case wire::WAITING:
        state_ = TALK_WAITING;
        view_->SetStatus(Text("等待对方接受......"));
        return fire_(REMOTE_INVITE);
    case wire::PAIRED: return OnPaired();
    case wire::PICTURE: return ShowPicture(unit.body);
    case wire::REFUSE: return Halt(Text("对方拒绝了远程协助"));
    case wire::NO_PEER:
    case wire::END: return Halt(Text("远程协助已结束"));
    default: return;
    }
}

void TalkRemote::OnClosed(bool reached) {
    Halt(reached ? Text("远程协助已结束") : Text("连接服务器失败，请检查网络"));
}

void TalkRemote::OnPaired() {
    state_ = TALK_RUNNING;
    if (settings_.mode == TALK_START) {
        view_->SetStatus(Text("正在查看对方的屏幕"));
        return;
    }
    view_->SetStatus(Text("对方正在查看您的屏幕"));
    view_->ShowText(Text("您的屏幕正在共享"));
    SharePicture();
    sharer_.start(kShareEveryMs);
}

void TalkRemote::ShowPicture(const std::string& jpeg) {
    if (settings_.mode != TALK_START || state_ != TALK_RUNNING) return;
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(jpeg.data()), static_cast<int>(jpeg.size()), "JPG")) return;
    view_->ShowPicture(picture);
    ++shown_;
}

void TalkRemote::SharePicture() {
    const HBITMAP screen = CopyScreenBitmap();
    if (!screen) return;
    const QImage picture = CBitmap::ImageOf(screen)->scaled(kShareWidth, kShareHeight, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
    DeleteBitmap(screen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", kJpegQuality)) return;
    link_->Send(wire::PICTURE, std::string_view(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
    ++sent_;
}

void TalkRemote::StopByOperator() {
    if (link_) link_->Send(wire::END);
    Halt(Text("您已经停止了远程协助"));
    fire_(REMOTE_STOPPED);
}

// The view stays, with its stop button, until the panel stops it.
void TalkRemote::Halt(const QString& status) {
    sharer_.stop();
    if (link_) link_->Close();
    state_ = TALK_IDLE;
    if (!view_) return;
    view_->SetStatus(status);
}
