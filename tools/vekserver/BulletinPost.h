#pragma once
// Bulletins that operators publish (MSG_BULLETIN: the text in GBK, 0x02, an
// int32 per recipient). A recipient logged on gets it at once as
// MSG_BULLETIN: the sender's int32 id, the text, 0x02, the time. For one who
// is not, it waits, and comes with the stored bulletins the operator asks
// for (MSG_GET_BULLETIN: sender id, text, time), at every asking.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class OperatorSession;
class VekServer;

class BulletinPost {
public:
    explicit BulletinPost(VekServer& server) : server_(server) {}

    // True for a published bulletin, delivered or kept (or, when its layout
    // is broken, dropped with a log line). For MSG_GET_BULLETIN the waiting
    // bulletins are sent and the result is false, so the built-in stored
    // ones follow.
    bool Take(OperatorSession& session, std::int16_t code, std::string_view payload);

private:
    void Publish(int senderId, std::string_view payload);

    VekServer& server_;
    std::map<int, std::vector<std::string>> waiting_;  // MSG_GET_BULLETIN payloads by recipient
};
