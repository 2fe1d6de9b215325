#pragma once
// The main window's place on the bus: each message that reaches it, with
// its record and, for a public message, its text.
#include <string>
#include <vector>

#include "CMsg.h"
#include "CMsgProc.h"
#include "main/VekDeskMessages.h"

class BusEnd : public CMsg {
public:
    struct Heard {
        UINT message;
        WPARAM record;
        std::string text;
        bool operator==(const Heard&) const = default;
    };
    BusEnd() { CMsgProc::Instance()->SetMainWnd(this); }
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override {
        heard.push_back({message, wParam, message == WM_OPEN_PUBLIC_MSG ? reinterpret_cast<const char*>(lParam) : ""});
        return true;
    }
    std::vector<Heard> heard;
};
