// How the client ends, as a real process on a private X display against the
// local server. Another program holds the operator's database (a write lock)
// while a visitor's lines come, so the client keeps them; however it then
// ends (a logon elsewhere, a signal to end, the menu's quit, the window
// manager's close under [ExitMode] 1) it stores them, once and in order,
// before it exits. Under any other [ExitMode] the window manager's close only
// hides the window: the client stays logged on and takes the lines that come.
#include <QTimer>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CUtility.h"
#include "EventWait.h"
#include "ForeignWriter.h"
#include "main/DeskLayout.h"
#include "MsgCodes.h"
#include "RunningClientTest.h"
#include "ServerAccounts.h"
#include "StoredChatLines.h"
#include "TestFiles.h"
#include "VekClientApp.h"

namespace {

// How long the other program keeps the file once the client was told to end.
constexpr int kLetGoMs = 500;

class HostEndingTest : public RunningClientTest {
public:
    void LogOnElsewhere() { ASSERT_TRUE(server.Inject(kOwnId, MSG_LOGON_ELSEWHERE, "")); }
    void Terminate() { Signal(SIGTERM); }
    void Interrupt() { Signal(SIGINT); }
    void HangUp() { Signal(SIGHUP); }
    // The window manager's close button or Alt+F4.
    void CloseFromTheWindowManager() {
        const std::uint32_t window = MainWindow();
        ASSERT_NE(window, 0u);
        x.AskToClose(window);
    }
    // The tabbed form's menu button, then the menu's last item, 退出.
    void QuitFromTheMenu() {
        const std::uint32_t window = MainWindow();
        ASSERT_NE(window, 0u);
        const OtherXClient::Size size = x.SizeOf(window);
        const DeskLayout layout(CSize(size.width, size.height), DeskLayout::FirstTreeBottom(size.height));
        const CPoint button = layout.MenuButton().CenterPoint();
        x.Click(window, button.x, button.y);
        ASSERT_TRUE(EventWait::Until([&] { return x.FindPopup(client.Pid()) != 0; }, kWaitMs));
        x.Chord({OtherXClient::kUp});
        x.Chord({OtherXClient::kReturn});
    }
};

struct EndCase {
    const char* name;
    Form form;
    void (HostEndingTest::*end)();
};

void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class HostEndingKeptLinesTest : public HostEndingTest, public testing::WithParamInterface<EndCase> {};

TEST_P(HostEndingKeptLinesTest, AreStoredOnceAndInOrderBeforeTheClientExits) {
    ASSERT_NO_FATAL_FAILURE(StartClient(GetParam().form));
    ForeignWriter other(Database());
    ASSERT_TRUE(other.Holds());
    for (const wchar_t* line : {L"第一句", L"第二句", L"第三句"}) VisitorSays(line);
    ASSERT_TRUE(HandledAllSentBefore("lines kept")) << client.Output();
    ASSERT_TRUE(StoredChatLines::In(Database()).empty());

    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, [&] { other.End(); });
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().end)());
    letGo.start(kLetGoMs);
    EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
    EXPECT_EQ(StoredChatLines::In(Database()), (std::vector<std::string>{"第一句", "第二句", "第三句"}));
}

// Each instantiation is a suite of its own, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(
    NoWindow, HostEndingKeptLinesTest,
    testing::Values(EndCase{"LogonElsewhere", Form::Tabbed, &HostEndingTest::LogOnElsewhere},
                    EndCase{"Sigterm", Form::Tabbed, &HostEndingTest::Terminate},
                    EndCase{"Sigint", Form::Tabbed, &HostEndingTest::Interrupt},
                    EndCase{"Sighup", Form::Tabbed, &HostEndingTest::HangUp},
                    EndCase{"ClassicSigterm", Form::Classic, &HostEndingTest::Terminate}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Window, HostEndingKeptLinesTest,
    testing::Values(EndCase{"MenuQuit", Form::Tabbed, &HostEndingTest::QuitFromTheMenu},
                    EndCase{"WindowManagersClose", Form::Tabbed, &HostEndingTest::CloseFromTheWindowManager},
                    EndCase{"ClassicWindowManagersClose", Form::Classic, &HostEndingTest::CloseFromTheWindowManager}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

class HostHideTest : public HostEndingTest, public testing::WithParamInterface<Form> {};

TEST_P(HostHideTest, TheWindowManagersCloseWithoutExitMode1HidesAndTheClientGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartClient(GetParam()));
    CUtility::Instance()->WriteIniString("ExitMode", "state", "0", "1001\\info.ini");
    const std::uint32_t window = MainWindow();
    ASSERT_NE(window, 0u);
    x.AskToClose(window);
    ASSERT_TRUE(EventWait::Until([&] { return !x.IsShown(window); }, kWaitMs));

    VisitorSays(L"之后的一句");
    EXPECT_TRUE(EventWait::Until(
        [&] { return StoredChatLines::In(Database()) == std::vector<std::string>{"之后的一句"}; }, kWaitMs))
        << client.Output();
    EXPECT_TRUE(client.Running());
    EXPECT_TRUE(ListedOnline());
    Terminate();
    EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
}

INSTANTIATE_TEST_SUITE_P(Forms, HostHideTest, testing::Values(Form::Tabbed, Form::Classic),
                         [](const testing::TestParamInfo<Form>& info) { return testing::PrintToString(info.param); });

// Started under nohup, the client is not meant to end when its terminal goes:
// a hang-up leaves it logged on and working; a request to end still ends it.
TEST_F(HostEndingTest, AClientStartedWithHangUpsIgnoredStaysOnAfterOne) {
    client.IgnoreAtStart(SIGHUP);
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed));
    HangUp();
    EXPECT_TRUE(HandledAllSentBefore("after the hang-up")) << client.Output();
    EXPECT_TRUE(client.Running());
    EXPECT_TRUE(ListedOnline());
    Terminate();
    EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
}

// An end that drops lines says so in its exit status (every end above
// stored its lines and exited 0).
TEST_F(HostEndingTest, AnEndThatDropsLinesExitsWithItsOwnStatus) {
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed));
    ForeignWriter other(Database());
    ASSERT_TRUE(other.Holds());
    VisitorSays(L"第一句");
    ASSERT_TRUE(HandledAllSentBefore("line kept")) << client.Output();
    Terminate();
    EXPECT_EQ(client.WaitForExit(), VekClientApp::EXIT_ROWS_LOST) << client.Output();
}

// Nobody at the screen, and the file locked: the client leaves the server
// before its box waits on the operator, so the server takes him as gone and
// passes him nothing more. Every line it passed him until then is kept with
// the others; a second request to end ends the wait, and the lines are
// stored if the file takes them by then, else dropped, and counted.
struct UnansweredCase {
    const char* name;
    bool fileLetGoWhileTheBoxWaits;
};

void PrintTo(const UnansweredCase& end, std::ostream* out) { *out << end.name; }

class HostUnansweredEndTest : public HostEndingTest, public testing::WithParamInterface<UnansweredCase> {
protected:
    // Lines the visitor sends as the end begins, until the server has nobody
    // to pass them to; the ones it passed.
    std::vector<std::string> LinesPassedAsTheClientLeaves() {
        std::vector<std::string> passed;
        EventWait::Until([&] {
            const std::wstring line = L"路上" + std::to_wstring(passed.size());
            if (!VisitorLinePassed(line)) return true;
            passed.push_back(QString::fromStdWString(line).toStdString());
            return false;
        }, kWaitMs);
        return passed;
    }
};

TEST_P(HostUnansweredEndTest, LeavesTheServerFirstAndLosesNoLineUntilASecondSignalEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartClient(Form::Tabbed, Boxes::Shown));
    ASSERT_TRUE(LogonRowsIn()) << client.Output();
    std::optional<ForeignWriter> other(std::in_place, Database());
    ASSERT_TRUE(other->Holds());
    std::vector<std::string> lines{"第一句", "第二句", "第三句"};
    for (const std::string& line : lines) VisitorSays(QString::fromStdString(line).toStdWString().c_str());
    ASSERT_TRUE(HandledAllSentBefore("lines kept")) << client.Output();

    Terminate();
    for (const std::string& line : LinesPassedAsTheClientLeaves()) lines.push_back(line);
    EXPECT_FALSE(ListedOnline());
    ASSERT_TRUE(EventWait::Until([&] { return x.FindWindow(client.Pid(), "Vekora") != 0; }, kWaitMs))
        << client.Output();
    EXPECT_TRUE(client.Running());
    if (GetParam().fileLetGoWhileTheBoxWaits) other.reset();
    Terminate();

    if (GetParam().fileLetGoWhileTheBoxWaits) {
        EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
        EXPECT_EQ(StoredChatLines::In(Database()), lines);
    } else {
        EXPECT_EQ(client.WaitForExit(), VekClientApp::EXIT_ROWS_LOST) << client.Output();
        EXPECT_TRUE(StoredChatLines::In(Database()).empty());
        const std::string dropped = "Rows dropped when the database closed: " + std::to_string(lines.size());
        EXPECT_NE(TestFiles::Contents(Log()).find(dropped), std::string::npos) << TestFiles::Contents(Log());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostUnansweredEndTest,
                         testing::Values(UnansweredCase{"LockedForGood", false},
                                         UnansweredCase{"LetGoWhileTheBoxWaits", true}),
                         [](const testing::TestParamInfo<UnansweredCase>& info) { return std::string(info.param.name); });

}  // namespace
