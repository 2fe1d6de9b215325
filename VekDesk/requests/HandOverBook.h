#pragma once
// The hand-overs that web pages asked for while the operator chooses the
// colleague: each target dialog carries the tag of its own hand-over, so a
// second request never takes the visitor of the first.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "WinDefs.h"

class HandOverBook {
public:
    // The visitor key (GBK, cut to 32 bytes) and the conversation's number;
    // the tag the target dialog hands back.
    LPARAM Keep(std::string visitorKey, std::int32_t number);
    // The MSG_TURN_DIALOG payload for the chosen colleague; the hand-over is
    // done. Nothing for a tag that is unknown or done already.
    std::optional<std::string> Take(LPARAM tag, int targetUserId);

private:
    struct HandOver {
        std::string visitorKey;
        std::int32_t number = 0;
    };
    std::map<LPARAM, HandOver> handOvers_;
    LPARAM nextTag_ = 1;
};
