#pragma once
// The options window over loopback: the local server, operator 1001 logged
// on through the pump's link, the own record and info.ini in a fresh program
// folder. The window is opened as the main window opens it, through the bus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BusRecorder.h"
#include "CInfoMgr.h"
#include "common/CMsgDlg.h"
#include "options/CSetSystemDlg.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

class OptionsTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;

protected:
    void SetUp() override;
    void TearDown() override;

    // WM_OPEN_SYSTEM_SET with that page; the window it made or found.
    CSetSystemDlg* Open(WPARAM page);
    void Command(CWnd* window, int id);
    void Type(CWnd* page, int id, const std::wstring& text);
    CString Text(CWnd* page, int id) const;
    bool Checked(CWnd* page, int id) const;
    bool Enabled(CWnd* page, int id) const;
    // Whether a frame of that code was delivered.
    bool Delivered(short code) const;
    // Delivers received frames until the condition holds.
    bool PumpUntil(const std::function<bool()>& done);
    // The payloads of the frames with that code the server got from 1001
    // since the last call (every other frame is dropped).
    std::vector<std::string> Sent(short code);
    // Waits until the server got a frame of that code; its payload.
    std::string AwaitSent(short code);
    // Whether the server got nothing of that code: a marker reply, which
    // the server sends after answering whatever came before, is awaited first.
    bool NothingSent(short code);
    // Clicks the page's save button with the next skinned box answered; the
    // boxes shown.
    std::vector<CMsgDlg::ShownBox> SaveAnswering(CWnd* page);
    // Answers the next skinned box and waits until a box was shown; its text.
    CString AwaitBox();
    // The texts of the skinned boxes shown so far.
    std::vector<CString> Boxes();
    // Sends a reply as the server would, then delivers it.
    void Reply(short code, const std::string& payload);
    static std::string Gbk(const std::wstring& text);
    // "question|its group|answer|its group" per answer of the operator's
    // knowledge base, in insertion order.
    static std::vector<std::wstring> KnowledgePairs();
    std::string IniText(const char* section, const char* key) const;
    CInfoMgr& store() { return *CInfoMgr::Instance(); }

    VekServerProcess server;
    TestOperator link{kOwnId};
    strUserInfo* me = nullptr;
    BusRecorder bus;
    CSetSystemDlg* window = nullptr;
    HWND windowHandle = nullptr;
    std::vector<CString> boxes_;
    std::vector<short> delivered_;
};
