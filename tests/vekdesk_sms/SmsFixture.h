#pragma once
// The SMS window of operator 1001 ("王经理", with the SMS right), logged on
// to the local server, opened as the main window opens it; colleagues 1002
// to 1004 are in the store (the server knows numbers for all three).
#include <functional>
#include <string>
#include <vector>

#include "sms/CSmsPlatformDlg.h"
#include "sms/CSmsSendDlg.h"
#include "sms/CSmsSetDlg.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

class SmsTest : public testing::Test {
public:
    static constexpr int kOwnId = 1001;

protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window through the opener of the main window, and waits
    // for the server's details to fill it.
    void Open();
    bool PumpUntil(const std::function<bool()>& done);
    // The texts of the skinned boxes answered so far (kept until taken).
    std::vector<std::wstring> Boxes();
    // Runs the pump until `count` boxes were answered; their texts.
    std::vector<std::wstring> BoxesAfterPump(std::size_t count);
    void Command(CWnd& page, int id);
    std::wstring Text(CWnd& control) const;
    std::vector<std::wstring> SeatNames() const;
    // Waits until the server took a send; the sends it took since the last call.
    std::vector<std::string> SmsSentAtServer();

    CSmsSetDlg& Settings() const { return *window->SettingsPage(); }
    CSmsSendDlg& Sending() const { return *window->SendPage(); }

    VekServerProcess server;
    TestOperator link{kOwnId};
    CSmsPlatformDlg* window = nullptr;
    HWND windowHandle = nullptr;
    std::vector<std::wstring> boxes_;
};
