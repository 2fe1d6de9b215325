#pragma once
// What a VekTalk instance is told before a call or remote assistance starts.
#include <string>

struct TalkSettings {
    int mode = 0;  // TalkMode
    std::string localId;
    std::string peerId;
    std::string localName;
    std::string peerName;
    std::string serverAddress;
    int serverPort = 0;

    bool Complete() const { return !localId.empty() && !peerId.empty() && !serverAddress.empty() && serverPort > 0; }
};
