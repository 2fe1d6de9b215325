#pragma once
// The hand-overs that web pages asked for while the operator chooses the
// colleague: each target dialog carries the tag of its own hand-over, so a
// second request never takes the visitor of the first, and a visitor has
// one dialog at a time.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "WinDefs.h"

class HandOverBook {
public:
    // The visitor key (GBK, cut to 32 bytes) and the conversation's number;
    // the tag the target dialog hands back. A hand-over kept earlier for the
    // same visitor is dropped.
    LPARAM Keep(std::string visitorKey, std::int32_t number);
    // The target dialog opened for that hand-over.
    void SetDialog(LPARAM tag, HWND dialog);
    // The dialog of the visitor's hand-over still waiting; null when none
    // waits. The handle may be stale: the operator may have closed it.
    HWND DialogOf(const std::string& visitorKey) const;
    // The MSG_TURN_DIALOG payload for the chosen colleague; the hand-over is
    // done. Nothing for a tag that is unknown or done already.
    std::optional<std::string> Take(LPARAM tag, int targetUserId);

private:
    static std::string KeyOf(const std::string& visitorKey);

    struct HandOver {
        std::string visitorKey;
        std::int32_t number = 0;
        HWND dialog = nullptr;
    };
    std::map<LPARAM, HandOver> handOvers_;
    LPARAM nextTag_ = 1;
};
