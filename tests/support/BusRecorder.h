#pragma once
// A window on the bus that records each bus message it sees and takes none;
// on the bus for as long as it lives.
#include <algorithm>
#include <vector>

#include "CMsg.h"
#include "CMsgProc.h"

class BusRecorder : public CMsg {
public:
    BusRecorder() { CMsgProc::Instance()->PushMsgThis(this); }
    ~BusRecorder() { CMsgProc::ForgetReceiver(this); }
    bool OnReadWindowMsg(UINT message, WPARAM, LPARAM) override {
        messages.push_back(message);
        return false;
    }
    int Count(UINT message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }

    std::vector<UINT> messages;
};
