#pragma once
// How played visitors answer operators' invitations to calls and requests
// for remote assistance (MSG_VIDEO_INVITE_WEB, MSG_AUDIO_INVITE_WEB,
// MSG_STRL_WEB: int32 site, key[32]). A visitor that accepts a call invites
// the operator back (MSG_VIDEO_WEB or MSG_AUDIO_WEB) and waits at the talk
// relay; one that accepts remote assistance shares its screen there; one that
// refuses remote assistance says so (MSG_STRL_REFUSE_WEB). Visitors accept
// unless told otherwise. What they hear is kept with the visitor's record.
#include <QObject>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class TalkRelay;
class VekServer;

class VisitorTalk : public QObject {
    Q_OBJECT

public:
    VisitorTalk(VekServer& server, TalkRelay& relay);

    void SetAccepting(const std::string& key, bool accepting);

private:
    void OnFrame(int operatorId, std::int16_t code, std::string_view payload);
    void AnswerCall(int operatorId, std::int16_t code, std::int32_t site, const std::string& key);
    void AnswerAssistance(int operatorId, std::int32_t site, const std::string& key);

    VekServer& server_;
    TalkRelay& relay_;
    std::set<std::string> refusing_;
};
