// The logging-in window: its poll of the link decides the result from the
// first frame, which stays queued for the main window.
#include <QTimer>

#include <functional>
#include <string>

#include "CData.h"
#include "CLoadingDlg.h"
#include "CUtility.h"
#include "EventWait.h"
#include "GateTest.h"
#include "VekServerProcess.h"
#include "WindowProbe.h"

namespace {

std::string Frame(const std::string& payload) { return std::string("\0\0\0\0\x20", 5) + payload; }

class LoadingDlgTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        dialog.m_pData = &link;
    }
    // Runs the window modally; `whileOpen` runs once it is up.
    INT_PTR RunWith(const std::function<void()>& whileOpen) {
        QTimer::singleShot(0, whileOpen);
        return dialog.DoModal();
    }
    void Poll() { dialog.SendMessage(WM_TIMER, CLoadingDlg::TIMER_LOOK_RECV); }
    void Queue(const std::string& payload) {
        const std::string frame = Frame(payload);
        link.QueueReceived(frame.data(), static_cast<int>(frame.size()));
    }
    bool LogOnTo(const VekServerProcess& server, const char* password) {
        std::string stored = password;
        CUtility::Instance()->EncryptString(stored.data());
        link.SetUserId(1001);
        link.SetPwd(stored.c_str());
        return link.Connect("127.0.0.1", server.TcpPort()) &&
               EventWait::Until([&] { return link.LookRecv(nullptr, 0) != 0; });
    }

    CData link;
    CLoadingDlg dialog;
};

struct ReplyCase {
    const char* name;
    std::string payload;
    INT_PTR result;
    std::uint32_t reason;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

const ReplyCase REPLY_CASES[] = {
    {"AcceptedWhateverFollows", "YSRC\x02" "9", IDYES, 0},
    {"AcceptedAlone", "Y", IDYES, 0},
    {"RefusedWithAReason", "N12", IDNO, 12},
    {"RefusedWithDigitsThenText", "N7x9", IDNO, 7},
    {"RefusedWithoutDigits", "Nabc", IDNO, 0},
    {"RefusedBare", "N", IDNO, 0},
    // A company of thousands: the operator list makes the reply far longer than 8192 bytes.
    {"AcceptedLongerThanTheBuffer", "YSR\x02" + std::string(80000, 'x'), IDYES, 0},
    {"RefusedLongerThanTheBuffer", "N3 " + std::string(20000, 'x'), IDNO, 3},
};

class LoadingReplyTest : public LoadingDlgTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(LoadingReplyTest, TheFirstFrameDecidesAndStaysQueued) {
    link.SetLastError3(99);
    Queue(GetParam().payload);
    EXPECT_EQ(RunWith([&] { Poll(); }), GetParam().result);
    EXPECT_EQ(link.GetLastError3(), GetParam().result == IDNO ? GetParam().reason : 99u);
    EXPECT_EQ(link.PendingLength(), static_cast<int>(Frame(GetParam().payload).size()));
}

INSTANTIATE_TEST_SUITE_P(Replies, LoadingReplyTest, testing::ValuesIn(REPLY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingDlgTest, WithoutAReplyItPollsEvery200MsUntilTheCloseButtonEndsItWith3) {
    bool pollingWhileOpen = false;
    const INT_PTR result = RunWith([&] {
        Poll();
        pollingWhileOpen = dialog.IsWindowVisible() &&
                           dialog.GetActiveTimers() == std::map<UINT_PTR, UINT>{{CLoadingDlg::TIMER_LOOK_RECV, 200}};
        CWnd* close = dialog.GetDlgItem(CLoadingDlg::IDC_CLOSE_BUTTON);
        WindowProbe::LeftClick(close, 8, 6);
    });
    EXPECT_TRUE(pollingWhileOpen);
    EXPECT_EQ(result, CLoadingDlg::CLOSED_BY_OPERATOR);
}

TEST_F(LoadingDlgTest, TheTop30PixelsAreTheCaption) {
    const INT_PTR result = RunWith([&] {
        CRect rect;
        dialog.GetWindowRect(&rect);
        EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rect.left + 50, rect.top + 29)), HTCAPTION);
        EXPECT_NE(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rect.left + 50, rect.top + 30)), HTCAPTION);
        EXPECT_EQ(rect.Width(), 327);
        EXPECT_EQ(rect.Height(), 358);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CLoadingDlg::IDC_CANCEL_BUTTON, BN_CLICKED), 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}

// A move into the middle band sends the pointer to the window's top-left
// corner; the caption band and the bottom 30 pixels leave it where it is.
TEST_F(LoadingDlgTest, APointerInTheMiddleBandGoesToTheTopLeftCorner) {
    struct MoveCase {
        int y;
        bool sent;
    };
    const MoveCase cases[] = {{0, false}, {29, false}, {30, true}, {200, true}, {327, true}, {328, false}, {357, false}};
    const CPoint away(1500, 900);
    RunWith([&] {
        CRect window;
        dialog.GetWindowRect(&window);
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(c.y);
            SetCursorPos(away.x, away.y);
            WindowProbe::MouseMoveTo(&dialog, 100, c.y, Qt::NoButton);
            POINT at{};
            GetCursorPos(&at);
            EXPECT_EQ(CPoint(at), c.sent ? window.TopLeft() : away);
        }
        dialog.EndDialog(IDCANCEL);
    });
}

class LoadingServerTest : public LoadingDlgTest {
protected:
    void SetUp() override {
        LoadingDlgTest::SetUp();
        ASSERT_TRUE(server.Start());
    }
    VekServerProcess server;
};

TEST_F(LoadingServerTest, AnAcceptedLogonEndsWithIdYesAndLeavesTheReplyForTheMainWindow) {
    ASSERT_TRUE(LogOnTo(server, "1234"));
    EXPECT_EQ(RunWith([&] { Poll(); }), IDYES);
    char frame[8192] = {};
    ASSERT_GT(link.LookRecv(frame, sizeof frame), 5);
    EXPECT_EQ(frame[3], 0x00);
    EXPECT_EQ(frame[4], 0x20);
    EXPECT_EQ(frame[5], 'Y');
}

TEST_F(LoadingServerTest, ARefusedLogonEndsWithIdNoAndHandsTheReasonToTheLink) {
    ASSERT_TRUE(LogOnTo(server, "4321"));
    EXPECT_EQ(RunWith([&] { Poll(); }), IDNO);
    EXPECT_EQ(link.GetLastError3(), 2u);
    char frame[8192] = {};
    ASSERT_GT(link.LookRecv(frame, sizeof frame), 6);
    EXPECT_EQ(std::string(frame + 5, 2), "N2");
}

}  // namespace
