#pragma once
// The message endpoint that networked windows inherit as a second base. The
// pump (CMsgProc) offers it server frames and bus messages; a handler returns
// true for what it took.
//
// wParam and lParam are pointer-sized: bus messages carry record pointers.
#include "WinDefs.h"

class CMsg {
public:
    CMsg(const CMsg&) = delete;
    CMsg& operator=(const CMsg&) = delete;

    // A frame (link bytes 0-2, code at 3-4, payload from 5) and its length.
    virtual bool OnRead(const char* frame, const int& length) { return false; }
    virtual bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) { return false; }

    // Sends `length` payload bytes under `code` through the pump's link;
    // false when there is no link or it refuses.
    bool Send(const short& code, const char* payload, const short& length);
    // Whether the pump's link takes frames now: false while it is lost or
    // logging on again.
    bool LinkUp() const;
    // Offers a message to every registered receiver, then to the main
    // receiver when none took it.
    void SendWindowMsg(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CMsg() = default;
    // Leaves the pump, so a receiver that forgot to is never called after it
    // is gone. Not virtual: nothing deletes a window through this base.
    ~CMsg();
};
