#pragma once
// The integrated conversation area of the tabbed main window (template 9002).
// For now it only takes what the main window hands it: the peer whose pane
// should open (WM_OPEN_CHAT) and the frames for it (WM_PEER_MESSAGE). The
// chat panes and their tab strip replace this.
#include <string>

#include "CDialog.h"
#include "StoreRecords.h"

class CIntegratedDlg : public CDialog {
public:
    enum { IDD = 9002 };

    CIntegratedDlg() = default;

    // What reached the area last: the peer and the frame from its code field.
    const strPeerInfo* LastPeer() const { return lastPeer_; }
    const std::string& LastFrame() const { return lastFrame_; }
    int FramesTaken() const { return framesTaken_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const strPeerInfo* lastPeer_ = nullptr;
    std::string lastFrame_;
    int framesTaken_ = 0;
};
