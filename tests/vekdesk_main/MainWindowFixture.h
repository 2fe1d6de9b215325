#pragma once
// A main window under test: a host window that records what the window sends
// it, a fresh store, pump and database for each test, and frames to deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BusRecorder.h"
#include "CInfoMgr.h"
#include "CMsg.h"
#include "common/CMsgDlg.h"
#include "conversations/CIntegratedDlg.h"
#include "CWnd.h"
#include "main/VekDeskDlg.h"
#include "TestChatPane.h"

class CData;

// The host program's window, as far as the main window talks to it.
class RecordingHost : public CWnd {
public:
    bool CreateHost();
    std::vector<CString> stateTexts;
    int closeCount = 0;
    // Every other message the host got, in order.
    struct Message {
        UINT message;
        WPARAM wParam;
    };
    std::vector<Message> others;
    int Count(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class MainWindowTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;

    // The frame as the pump hands it over: link bytes, code, payload.
    static std::string Frame(short code, const std::string& payload);
    // The visitor head of a frame: site number, an unread int32, the key.
    static std::string VisitorHead(int siteId, const std::string& key);
    static std::string Int32(int value);
    // The logon reply of the local server's shape: "Y", rights, 0x02, records.
    static std::string LogonPayload(const std::string& rights, const std::vector<std::string>& records);

protected:
    void SetUp() override;
    void TearDown() override;

    static void CloseToolWindows();
    // Creates the window as the host does (the bridge box is answered).
    void OpenWindow(CData* link = nullptr);
    bool Deliver(short code, const std::string& payload);

    CIntegratedDlg* Integrated() const;
    // What the conversation area handed to its chat windows.
    struct HandedFrames {
        const PaneJournal& journal;
        const strPeerInfo* LastPeer() const { return journal.frames.empty() ? nullptr : journal.frames.back().peer; }
        std::string LastFrame() const { return journal.frames.empty() ? std::string() : journal.frames.back().bytes; }
        int FramesTaken() const { return static_cast<int>(journal.frames.size()); }
    };
    HandedFrames Handed() const { return HandedFrames{panes}; }
    CString ItemText(int id) const;
    std::string LogText() const;

    // The boxes shown while the window was made.
    std::vector<CMsgDlg::ShownBox> startupBoxes;
    PaneJournal panes;
    RecordingHost host;
    VekDeskDlg* window = nullptr;
    HWND windowHandle = nullptr;
    CInfoMgr& store();
};

// Text as frames carry it (GBK).
std::string Gbk(const wchar_t* text);

