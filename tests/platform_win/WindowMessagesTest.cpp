#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <vector>

#include "CWnd.h"
#include "EventWait.h"
#include "WinApi.h"
#include "WindowProbe.h"

namespace {

constexpr UINT WM_TEST_A = WM_USER + 1;
constexpr UINT WM_TEST_B = WM_USER + 2;

// A window that writes down every user message and timer tick it gets.
class RecordingWnd : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER || message == WM_TIMER) seen.emplace_back(message, wParam);
        if (message == WM_TEST_A) return static_cast<LRESULT>(wParam) * 2;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Counts its own deletions; deletes itself once its window is gone.
class SelfDeletingWnd : public CWnd {
public:
    explicit SelfDeletingWnd(int* deleted) : deleted_(deleted) {}
    ~SelfDeletingWnd() override { ++*deleted_; }
    void PostNcDestroy() override { delete this; }

private:
    int* deleted_;
};

class DestroyOrderWnd : public CWnd {
public:
    explicit DestroyOrderWnd(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnDestroy() override { log_->push_back(name_ + ":destroy"); }
    void PostNcDestroy() override { log_->push_back(name_ + ":postncdestroy"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

void CreateTopLevel(CWnd& window) {
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"test", WS_POPUP, CRect(10, 10, 210, 110), nullptr, 0));
}

}  // namespace

TEST(WindowMessagesTest, SendAnswersAtOncePostArrivesLaterInOrder) {
    RecordingWnd window;
    CreateTopLevel(window);
    window.PostMessage(WM_TEST_B, 1);
    EXPECT_EQ(window.SendMessage(WM_TEST_A, 21), 42);
    window.PostMessage(WM_TEST_B, 2);
    ASSERT_EQ(window.seen.size(), 1u);
    WindowProbe::ProcessEvents();
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_TEST_A, 21}, {WM_TEST_B, 1}, {WM_TEST_B, 2}};
    EXPECT_EQ(window.seen, expected);
}

TEST(WindowMessagesTest, StaleHandlesFindNothing) {
    HWND handle;
    {
        RecordingWnd window;
        CreateTopLevel(window);
        handle = window.m_hWnd;
        EXPECT_TRUE(::IsWindow(handle));
        EXPECT_TRUE(::PostMessage(handle, WM_TEST_B));
    }
    // The posted message outlived its window and is dropped when it comes due.
    WindowProbe::ProcessEvents();
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
    EXPECT_EQ(::SendMessage(handle, WM_TEST_A, 1), 0);
    EXPECT_FALSE(::PostMessage(handle, WM_TEST_B));
}

TEST(WindowMessagesTest, TimersTickRestartAndStop) {
    RecordingWnd window;
    CreateTopLevel(window);
    window.SetTimer(7, 20);
    window.SetTimer(9, 5000);
    window.SetTimer(9, 3000);
    EXPECT_EQ(window.GetActiveTimers(), (std::map<UINT_PTR, UINT>{{7, 20}, {9, 3000}}));
    const auto ticksOf7 = [&] { return std::count(window.seen.begin(), window.seen.end(), std::make_pair(WM_TIMER, WPARAM{7})); };
    EXPECT_TRUE(EventWait::Until([&] { return ticksOf7() >= 2; }));
    EXPECT_TRUE(window.KillTimer(7));
    EXPECT_FALSE(window.KillTimer(7));
    window.seen.clear();
    WindowProbe::ProcessEvents(100);  // five periods of the stopped timer, whose ticks must not come
    EXPECT_TRUE(window.seen.empty());
    window.DestroyWindow();
    EXPECT_TRUE(window.GetActiveTimers().empty());
}

TEST(WindowMessagesTest, WindowDeletesItselfAfterDestroyOnce) {
    int deleted = 0;
    auto* window = new SelfDeletingWnd(&deleted);
    CreateTopLevel(*window);
    const HWND handle = window->m_hWnd;
    window->DestroyWindow();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(::IsWindow(handle));
    WindowProbe::ProcessEvents();
    EXPECT_EQ(deleted, 1);
}

TEST(WindowMessagesTest, ClosingDestroysWindowAndItsChildrenFirstParentLast) {
    std::vector<std::string> log;
    DestroyOrderWnd parent(&log, "parent");
    CreateTopLevel(parent);
    DestroyOrderWnd child(&log, "child");
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 5));
    EXPECT_EQ(parent.GetDlgItem(5), &child);
    parent.SendMessage(WM_CLOSE);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:destroy", "child:destroy", "child:postncdestroy",
                                             "parent:postncdestroy"}));
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

TEST(WindowMessagesTest, GeometryIsReportedEvenWhileHidden) {
    struct SizeWnd : CWnd {
        CSize last;
        void OnSize(UINT, int cx, int cy) override { last = CSize(cx, cy); }
    } window;
    CreateTopLevel(window);
    window.MoveWindow(30, 40, 320, 200);
    EXPECT_EQ(window.last, CSize(320, 200));
    CRect rect;
    window.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(30, 40, 350, 240));
    window.GetClientRect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 320, 200));
    window.SetWindowPos(nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER);
    window.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(30, 40, 130, 90));
}

TEST(WindowMessagesTest, WorkAreaCanBeSetForTests) {
    const RECT area{0, 0, 1920, 1040};
    SetWorkAreaOverride(&area);
    RECT got{};
    GetWorkArea(&got);
    EXPECT_EQ(CRect(got), CRect(area));
    SetWorkAreaOverride(nullptr);
    GetWorkArea(&got);
    EXPECT_EQ(CRect(got), CRect(0, 0, 1920, 1080));
}

namespace {

void ShowToast(CWnd& toast) {
    ASSERT_TRUE(toast.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, nullptr, L"toast", WS_POPUP,
                               CRect(300, 300, 500, 400), nullptr, 0));
    toast.SetWindowPos(reinterpret_cast<const CWnd*>(HWND_TOPMOST), 300, 300, 200, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    WindowProbe::ProcessEvents();
}

void BringToFront(CWnd& window) {
    window.ShowWindow(SW_SHOW);
    window.SetForegroundWindow();
    ASSERT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == window.m_hWnd; }));
}

}  // namespace

// A toast shows on top without taking the foreground from the window the
// operator works in, whatever the platform does on showing it (Qt's
// offscreen platform activates every window it shows).
TEST(WindowMessagesTest, AWindowThatTakesNoActivationLeavesTheForegroundWhereItWas) {
    CWnd front;
    CreateTopLevel(front);
    ASSERT_NO_FATAL_FAILURE(BringToFront(front));
    CWnd toast;
    ASSERT_NO_FATAL_FAILURE(ShowToast(toast));
    EXPECT_TRUE(EventWait::Until([&] { return ::GetForegroundWindow() == front.m_hWnd; }));
    // Once it was shown, a window the operator activates still takes the foreground.
    CWnd next;
    CreateTopLevel(next);
    BringToFront(next);
}

// Where the platform still activates the toast while another program has
// the activation, no window of ours comes up in its place.
TEST(WindowMessagesTest, AWindowThatTakesNoActivationTakesNoneFromAnotherProgram) {
    CWnd front;
    CreateTopLevel(front);
    ASSERT_NO_FATAL_FAILURE(BringToFront(front));
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(::GetForegroundWindow(), nullptr);
    CWnd toast;
    ASSERT_NO_FATAL_FAILURE(ShowToast(toast));
    WindowProbe::ProcessEvents();
    EXPECT_NE(::GetForegroundWindow(), front.m_hWnd);
}
