/*
 * Passes a receiver's sends, link checks and window messages to the shared message processor, and
 * removes the receiver from it on destruction.
 */
#include "CMsg.h"

#include "CMsgProc.h"

CMsg::~CMsg() { CMsgProc::ForgetReceiver(this); }

bool CMsg::Send(const short& code, const char* payload, const short& length) {
    return CMsgProc::Instance()->SendFrame(code, payload, length);
}

bool CMsg::LinkUp() const { return CMsgProc::Instance()->LinkUp(); }

void CMsg::SendWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    CMsgProc::Instance()->DeliverWindowMsg(message, wParam, lParam);
}
