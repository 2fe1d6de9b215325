#pragma once
// Takes the first logon reply before the main window can, as a reply lost
// on its way would be.
#include "CFrameReader.h"
#include "CMsg.h"
#include "CMsgProc.h"
#include "MsgCodes.h"

class LogonReplyThief : public CMsg {
public:
    LogonReplyThief() { CMsgProc::Instance()->PushMsgThis(this); }
    bool OnRead(const char* frame, const int& length) override {
        if (taken || CFrameReader(frame, length).Code() != MSG_LOGON) return false;
        taken = true;
        return true;
    }
    bool taken = false;
};
