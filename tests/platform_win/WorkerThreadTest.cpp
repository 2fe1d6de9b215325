// A worker thread changes windows through the handle functions, which run on
// the user-interface thread while the worker waits; a dialog runs its modal
// loop hidden; the process's end can be diverted.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CDialog.h"
#include "CProgressCtrl.h"
#include "CStatic.h"
#include "EventWait.h"
#include "WinApi.h"

namespace {

constexpr UINT IDD_WORKER = 9010;
constexpr int IDC_LABEL = 10, IDC_BAR = 11;

const bool workerDialogRegistered = DialogTemplates::Register(DialogTemplate{
    IDD_WORKER, 300, 120, WS_POPUP, 0, L"worker",
    {
        {IDC_LABEL, L"Static", {10, 10, 290, 30}, SS_LEFT, L"起"},
        {IDC_BAR, L"msctls_progress32", {10, 40, 290, 60}, 0, L""},
    }});

class WorkerThreadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(IDD_WORKER));
        dialog.ShowWindow(SW_SHOW);
        label = dialog.GetDlgItem(IDC_LABEL)->m_hWnd;
        bar = dialog.GetDlgItem(IDC_BAR)->m_hWnd;
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Runs the work on a thread of its own while this thread keeps its loop going.
    void OnWorker(const std::function<void()>& work) {
        std::atomic<bool> done = false;
        std::thread worker([&] {
            work();
            done = true;
        });
        const bool finished = EventWait::Until([&] { return done.load(); });
        worker.join();
        ASSERT_TRUE(finished);
    }

    CDialog dialog;
    HWND label = nullptr;
    HWND bar = nullptr;
};

TEST_F(WorkerThreadTest, AWorkerSetsAndReadsTextsAndShowsAndEnablesWindows) {
    wchar_t read[8] = {};
    int copied = 0;
    OnWorker([&] {
        ::SetWindowText(label, L"正在下载新版本...");
        copied = ::GetWindowText(label, read, 8);
        ::ShowWindow(bar, SW_HIDE);
        ::EnableWindow(label, FALSE);
    });
    CString text;
    dialog.GetDlgItem(IDC_LABEL)->GetWindowText(text);
    EXPECT_EQ(text, CString(L"正在下载新版本..."));
    EXPECT_EQ(copied, 7);
    EXPECT_STREQ(read, L"正在下载新版本");
    EXPECT_FALSE(dialog.GetDlgItem(IDC_BAR)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(IDC_LABEL)->IsWindowEnabled());
}

TEST_F(WorkerThreadTest, AProgressBarTakesItsMessages) {
    OnWorker([&] {
        ::SendMessage(bar, PBM_SETRANGE32, 0, 3);
        ::SendMessage(bar, PBM_SETSTEP, 1);
        ::SendMessage(bar, PBM_STEPIT);
        ::SendMessage(bar, PBM_STEPIT);
    });
    auto* progress = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_BAR));
    EXPECT_EQ(progress->GetPos(), 2);
    EXPECT_EQ(::SendMessage(bar, PBM_SETPOS, 3), 2);
    EXPECT_EQ(::SendMessage(bar, PBM_GETPOS), 3);
}

TEST_F(WorkerThreadTest, HandleFunctionsOnAWindowThatIsGoneDoNothing) {
    const HWND gone = label;
    dialog.DestroyWindow();
    wchar_t read[4] = {L'x'};
    EXPECT_FALSE(::SetWindowText(gone, L"x"));
    EXPECT_EQ(::GetWindowText(gone, read, 4), 0);
    EXPECT_EQ(read[0], L'\0');
    EXPECT_FALSE(::EnableWindow(gone, TRUE));
}

TEST(HiddenModalLoop, RunsUntilEndDialog) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_WORKER));
    ::PostMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(dialog.RunModalLoop(), IDCANCEL);
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

TEST(ExitProcess, ADivertedEndReturnsWithItsCode) {
    UINT code = 99;
    SetExitProcessOverride([&](UINT exitCode) { code = exitCode; });
    ExitProcess(3);
    SetExitProcessOverride(nullptr);
    EXPECT_EQ(code, 3u);
}

}  // namespace
