#pragma once
// The classic main window under test, with the tabbed window's host, store
// and frames; its chat frame makes stand-in chat windows.
#include "classic/CClassicDlg.h"
#include "MainWindowFixture.h"

class ClassicWindowTest : public MainWindowTest {
protected:
    static constexpr int kColleague = 1002;

    // Creates the window as the host does; `ownId` decides administration.
    void OpenClassic(int ownId = kOwnId);
    bool DeliverClassic(short code, const std::string& payload);
    // The logon reply naming the operator and three colleagues.
    void LogOn();
    // Client rectangle of a control.
    CRect Place(int id) const;
    bool Visible(int id) const;
    CString Text(int id) const;
    void Command(int id);
    // What the host got of one message: the wParams in order.
    std::vector<WPARAM> HostGot(UINT message) const;

    CClassicDlg* classic = nullptr;
};
