// The host's stand-in main window, driven in-process.
#include <gtest/gtest.h>

#include <string>

#include "CData.h"
#include "CListBox.h"
#include "CMsgProc.h"
#include "EventWait.h"
#include "HostMainWnd.h"

namespace {

std::string Frame(unsigned short code, const std::string& payload) {
    return std::string("\0\0\0", 3) + static_cast<char>(code & 0xFF) + static_cast<char>(code >> 8) + payload;
}

class HostMainWndTest : public testing::Test {
protected:
    void SetUp() override {
        CMsgProc::Instance()->SetDataObject(&link);
        ASSERT_TRUE(window.CreateAndShow());
        CMsgProc::Instance()->SetMainWnd(&window);
    }
    void TearDown() override {
        window.DestroyWindow();
        CMsgProc::Release();
    }
    void Queue(unsigned short code, const std::string& payload) {
        const std::string frame = Frame(code, payload);
        link.QueueReceived(frame.data(), static_cast<int>(frame.size()));
    }
    CString Text(int id) {
        CString text;
        window.GetDlgItemText(id, text);
        return text;
    }
    CListBox& Frames() { return *static_cast<CListBox*>(window.GetDlgItem(HostMainWnd::IDC_FRAMES)); }

    CData link;
    HostMainWnd window{1001};
};

TEST_F(HostMainWndTest, ShowsTheOperatorAndPumpsEveryReceivedFrameIntoTheList) {
    EXPECT_EQ(Text(HostMainWnd::IDC_OPERATOR), CString(L"Operator 1001 logged on"));
    EXPECT_EQ(window.GetActiveTimers().size(), 1u);
    Queue(0x2000, "YSRC\x02");
    Queue(0x0001, std::string("\xe9\x03\0\0", 4) + "\xc4\xe3\xba\xc3 hello");
    window.SendMessage(WM_TIMER, window.GetActiveTimers().begin()->first);
    ASSERT_EQ(Frames().GetCount(), 2);
    CString line;
    Frames().GetText(1, line);
    EXPECT_EQ(line, CString(L"0x0001 ....你好 hello"));
    EXPECT_EQ(link.LookRecv(nullptr, 0), 0);
}

TEST_F(HostMainWndTest, PostedLinkLossShowsLinkLost) {
    ::PostMessage(window.m_hWnd, WM_LINK_STATE, static_cast<WPARAM>(-1), 0);
    EXPECT_TRUE(EventWait::Until([&] { return Text(HostMainWnd::IDC_LINK_STATE) == CString(L"Link lost"); }));
}

}  // namespace
