#pragma once
// The classic main window as far as its chat frame needs it: the link the
// frame asks for visitors' details through. It makes the frame with test
// panes and ends it as the classic window does, by destroying its window.
#include "CMsg.h"
#include "conversations/CClassicFrameDlg.h"
#include "TestChatPane.h"

class FrameOwner : public CMsg {
public:
    FrameOwner() = default;
    ~FrameOwner();
    // Copies the skin and creates the hidden frame with test panes.
    bool Open(PaneJournal& journal);
    // Destroys the frame's window; the frame deletes itself.
    void CloseFrame();
    CClassicFrameDlg& Container() { return *frame; }

    CClassicFrameDlg* frame = nullptr;

private:
    HWND frameHandle_ = nullptr;
};
