#pragma once
// What tells the two main-window forms apart where they share their
// handlers: the ids of the controls that differ, the counter captions, the
// pump and request timers, and the few points where one form does more.
#include <span>

#include "WinDefs.h"

struct MainForm {
    struct RequestTimer {
        UINT_PTR id;
        UINT elapse;
    };

    // The class name that starts the form's log lines.
    const char* logName;
    int titleId;
    int ownNameId;
    int noticeLineId;
    // "%d" is the count.
    const wchar_t* leaveWordCaption;
    const wchar_t* bulletinCaption;
    int visitorColumnWidth;
    UINT receiveMs;
    // Armed after the first logon reply, and after the other form took over.
    std::span<const RequestTimer> logonTimers;
    std::span<const RequestTimer> resumeTimers;
    // After the other form took over, while the store holds no public phrase.
    UINT resumePhraseMs;
    // The phrase timer tells the phrase pickers to reload before it asks.
    bool phraseTimerReloads;
    // WM_LOGON_DONE goes on the bus after the logon reply.
    bool announcesLogonDone;
    // The window comes to the front when a page pop-up closes.
    bool raisedByClosedPopup;
    // A visitor whose conversation the server opens gets a talking row.
    bool listsDialogVisitor;
};
