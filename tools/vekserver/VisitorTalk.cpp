/*
 * Answers operators' call invitations and remote-assistance frames on behalf of played visitors.
 * The constructor subscribes to every frame that VekServer reports from an operator. OnFrame keeps
 * four codes, reads the site and visitor key, and hands the frame to AnswerCall or
 * AnswerAssistance, or logs a cancel. A single refusing set per key, edited by SetAccepting,
 * decides both kinds of answer.
 */
#include "VisitorTalk.h"

#include "MsgCodes.h"
#include "TalkRelay.h"
#include "VekServer.h"
#include "VisitorRequests.h"
#include "WireFrame.h"

namespace {

constexpr std::size_t kKeyAt = 4;
// The site int32 plus a 32-byte key.
constexpr std::size_t kPayloadBytes = 36;

}  // namespace

VisitorTalk::VisitorTalk(VekServer& server, TalkRelay& relay) : QObject(&server), server_(server), relay_(relay) {
    connect(&server, &VekServer::FrameFromOperator, this, [this](int user, qint16 code, const QByteArray& payload) {
        // The string_view points into the signal's QByteArray, so it is only valid during this
        // call.
        OnFrame(user, code, std::string_view(payload.constData(), static_cast<std::size_t>(payload.size())));
    });
}

void VisitorTalk::SetAccepting(const std::string& key, bool accepting) {
    if (accepting) {
        refusing_.erase(key);
    } else {
        refusing_.insert(key);
    }
}

void VisitorTalk::OnFrame(int operatorId, std::int16_t code, std::string_view payload) {
    const bool call = code == MSG_VIDEO_INVITE_WEB || code == MSG_AUDIO_INVITE_WEB;
    if (!call && code != MSG_STRL_WEB && code != MSG_STRL_CANCEL_WEB) return;
    if (payload.size() < kPayloadBytes) {
        qWarning("vekserver: frame 0x%04x of operator %d too short for its visitor key; dropped",
                 unsigned(std::uint16_t(code)), operatorId);
        return;
    }
    const std::int32_t site = WireFrame::ReadInt32(payload, 0);
    const std::string key = VisitorRequests::KeyAt(payload, kKeyAt);
    const std::string who = std::to_string(operatorId);
    // The calls return void, so each return simply ends OnFrame after dispatching.
    if (call) return AnswerCall(operatorId, code, site, key);
    if (code == MSG_STRL_WEB) return AnswerAssistance(operatorId, site, key);
    // Only MSG_STRL_CANCEL_WEB gets this far. It is logged for the visitor whatever the refusing
    // set says, and no frame is sent back.
    server_.VisitorHears(key, "remote assistance cancelled by " + who);
}

void VisitorTalk::AnswerCall(int operatorId, std::int16_t code, std::int32_t site, const std::string& key) {
    const std::string media = code == MSG_VIDEO_INVITE_WEB ? "video" : "audio";
    if (refusing_.count(key)) {
        server_.VisitorHears(key, media + " invitation of " + std::to_string(operatorId) + " refused");
        // A refused call sends nothing to the operator. The refusal is only recorded.
        return;
    }
    server_.VisitorHears(key, media + " invitation of " + std::to_string(operatorId) + " accepted");
    // The relay is told to expect this operator's call before the invite-back frame goes out.
    relay_.ExpectVisitorCall(key, operatorId);
    server_.Inject(operatorId, code == MSG_VIDEO_INVITE_WEB ? MSG_VIDEO_WEB : MSG_AUDIO_WEB,
                   VisitorRequests::Head(site, key));
}

void VisitorTalk::AnswerAssistance(int operatorId, std::int32_t site, const std::string& key) {
    const std::string who = std::to_string(operatorId);
    if (refusing_.count(key)) {
        server_.VisitorHears(key, "remote assistance of " + who + " refused");
        // Unlike a refused call, a refused assistance sends the operator an explicit refuse frame
        // with the visitor's head.
        server_.Inject(operatorId, MSG_STRL_REFUSE_WEB, VisitorRequests::Head(site, key));
        return;
    }
    if (!relay_.ShareVisitorScreen(key, operatorId)) {
        qWarning("vekserver: remote assistance of operator %d for %s: no session at the relay", operatorId,
                 key.c_str());
        // When the relay has no session, the visitor hears nothing and no frame goes out. Only the
        // warning remains.
        return;
    }
    server_.VisitorHears(key, "remote assistance of " + who + " accepted");
}
