// Files between two operators over the local server: the page's side with
// its file panel, the colleague with his own link and component.
#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CFileDialog.h"
#include "chat/ChatClock.h"
#include "chat/CSCtrlDlg.h"
#include "ChatFilesFixture.h"
#include "CMyRichEditCtrl.h"
#include "common/CMsgDlg.h"
#include "DroppedFiles.h"
#include "EventWait.h"
#include "HotKeys.h"
#include "IniFile.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFiveMegabytes = 0x500000;

class ChatColleagueFilesTest : public ChatFilesTest {
protected:
    void SetUp() override {
        ChatFilesTest::SetUp();
        ASSERT_TRUE(Open(colleague));
    }

    // The page sends a 5 MB file; the colleague takes it. The line that tells how they met.
    void SendFiveMegabytes(const wchar_t* linkLine) {
        const fs::path file = TestFiles::Make("report.bin", kFiveMegabytes);
        SendWithButton(file);
        const std::string offer = ColleagueGetsControl();
        EXPECT_EQ(offer, Int32(kOwnId) + Int32(kPeerId) + "5" + Int32(int(kFiveMegabytes)) + "report.bin");
        EXPECT_TRUE(PumpUntil([&] { return Panel().IsWindowVisible() != FALSE; }));

        const fs::path target = TestFiles::Folder("in") / "report.bin";
        peerParcel.ConfigureColleague(server, kPeerId, kOwnId, 1, "", 0);
        ASSERT_EQ(peerParcel->Start(1), S_OK);
        ASSERT_EQ(peerParcel.WaitFor(PARCEL_INCOMING), LONGLONG(kFiveMegabytes));
        peerParcel->put_FilePath(target.wstring().c_str());
        ASSERT_EQ(peerParcel->Accept(), S_FALSE);
        ASSERT_EQ(peerParcel.WaitFor(PARCEL_FINISHED, Parcel::kWholeFileMs), LONGLONG(kFiveMegabytes));
        EXPECT_TRUE(peerParcel.Saw(PARCEL_PROGRESS));

        EXPECT_TRUE(DisplayShows(L"report.bin发送完成"));
        EXPECT_NE(DisplayText().Find(linkLine), -1);
        EXPECT_TRUE(TestFiles::Contents(target) == TestFiles::Contents(file));
        EXPECT_FALSE(Panel().IsWindowVisible());
        EXPECT_EQ(Panel().m_nBusy, 0);
    }

    // The colleague's next file control offers a screen shot.
    bool ColleagueIsOfferedAScreenShot() {
        const std::string control = ColleagueGetsControl();
        return control.size() > 13 && control.substr(8, 1) == "5" && control.ends_with(".jpg");
    }
};

// Runs a function before the application delivers any event, so a test sees
// the state between two events however they were batched.
class BeforeEachEvent : public QObject {
public:
    explicit BeforeEachEvent(std::function<void()> run) : run_(std::move(run)) { qApp->installEventFilter(this); }
    ~BeforeEachEvent() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent*) override {
        run_();
        return false;
    }

private:
    std::function<void()> run_;
};

// The clock moves a second before each event, so every progress report of the
// page's own transfer comes a second after the last and shows the speed. The
// status is read between events: the last report's text is cleared by the
// finish that follows it.
TEST_F(ChatColleagueFilesTest, FiveMegabytesGoStraightToTheColleague) {
    std::time_t now = Now();
    std::vector<CString> shown;
    {
        BeforeEachEvent sample([&] {
            ChatClock::Set(++now);
            CString status;
            Panel().GetDlgItem(CFileDlg::IDC_STATUS)->GetWindowText(status);
            if (status.Find(L"速度：") == 0 && (shown.empty() || shown.back() != status)) shown.push_back(status);
        });
        SendFiveMegabytes(L"已经建立UDP直连");
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Right(6).str(), L"/5.00M");
}

TEST_F(ChatColleagueFilesTest, FiveMegabytesGoThroughTheRelayWhenTheColleagueCannotReachTheSender) {
    ASSERT_TRUE(server.SetDirectFiles(false));
    SendFiveMegabytes(L"已经建立TCP中转");
}

// Saved under a name without a dot, the file keeps the offered extension from
// its first dot; a file of that name that exists is left alone.
TEST_F(ChatColleagueFilesTest, AnOfferedFileIsSavedWhereTheOperatorChoseWithoutOverwriting) {
    const fs::path file = TestFiles::Make("report.tar.gz", 300000);
    ColleagueOffers(file, "report.tar.gz");
    ASSERT_TRUE(DisplayShows(L"给您发送文件：report.tar.gz(另存为:拒绝)"));
    const fs::path folder = TestFiles::Folder("in");
    std::ofstream(folder / "report.tar.gz") << "mine";

    CFileDialog::AnswerNext((folder / "report").wstring().c_str());
    ClickLink(L"另存为", 3);
    EXPECT_EQ(CFileDialog::LastShown().fileName, L"report.tar.gz");
    ASSERT_EQ(peerParcel.WaitFor(PARCEL_FINISHED), 300000);
    EXPECT_TRUE(DisplayShows(L"打开文件 打开文件夹"));
    EXPECT_EQ(DisplayText().Find(L"(另存为:拒绝)"), -1);
    EXPECT_TRUE(TestFiles::Contents(folder / "report (2).tar.gz") == TestFiles::Contents(file));
    EXPECT_EQ(TestFiles::Contents(folder / "report.tar.gz"), "mine");
}

TEST_F(ChatColleagueFilesTest, ARefusedOfferLeavesNothingBehind) {
    ColleagueOffers(TestFiles::Make("plan.doc", 1000), "plan.doc");
    ASSERT_TRUE(DisplayShows(L"(另存为:拒绝)"));
    ClickLink(L"拒绝", 2);
    EXPECT_EQ(ColleagueGetsControl(), Int32(kOwnId) + Int32(kPeerId) + "6");
    EXPECT_NE(DisplayText().Find(L"您拒绝了对方发送来的文件(plan.doc)"), -1);
    EXPECT_EQ(DisplayText().Find(L"(另存为:拒绝)"), -1);
    EXPECT_FALSE(fs::exists(TestFiles::Folder("in") / "plan.doc"));
    EXPECT_FALSE(fs::exists(TestProgramFolder::Path() / "CatchScreen"));
    EXPECT_FALSE(peerParcel.Saw(PARCEL_FINISHED));
}

TEST_F(ChatColleagueFilesTest, TheColleagueEndingHisOfferTakesItsLinksAway) {
    ColleagueOffers(TestFiles::Make("plan.doc", 1000), "plan.doc");
    ASSERT_TRUE(DisplayShows(L"(另存为:拒绝)"));
    peerParcel->Stop();
    ASSERT_TRUE(peer.Send(MSG_SEND_FILE_USER, Int32(kOwnId) + "6" + Int32(0)));
    EXPECT_TRUE(DisplayShows(L"对方终止文件传输！"));
    EXPECT_EQ(DisplayText().Find(L"(另存为:拒绝)"), -1);
    // Now the send button works again: no offer waits.
    SendWithButton(TestFiles::Make("a.txt", 10));
    EXPECT_EQ(ColleagueGetsControl().substr(8, 1), "5");
}

TEST_F(ChatColleagueFilesTest, CancellingTheOwnOfferTellsTheColleague) {
    SendWithButton(TestFiles::Make("big.iso", 100000));
    ASSERT_EQ(ColleagueGetsControl().substr(8, 1), "5");
    ASSERT_TRUE(PumpUntil([&] { return Panel().IsWindowVisible() != FALSE; }));
    CMsgDlg::AnswerNext(IDYES);
    Panel().SendMessage(WM_COMMAND, MAKEWPARAM(CFileDlg::IDC_CANCEL, BN_CLICKED));
    EXPECT_EQ(ColleagueGetsControl(), Int32(kOwnId) + Int32(kPeerId) + "6" + Int32(100000));
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_EQ(Panel().m_nBusy, 0);
}

// Above 2 GiB nothing wraps: the dropped file is offered at its size, and
// the frame's 32-bit field stays positive.
TEST_F(ChatColleagueFilesTest, ADroppedFileBeyondTwoGigabytesIsOfferedAtItsSize) {
    const fs::path file = TestFiles::Folder("out") / "disk.img";
    std::ofstream(file).close();
    const auto size = std::uintmax_t{0x80000000} + 5;
    fs::resize_file(file, size);
    const DroppedFiles drop({file.wstring()});
    ENDROPFILES dropped;
    dropped.nmhdr.idFrom = CChatDlg::IDC_INPUT;
    dropped.nmhdr.code = EN_DROPFILES;
    dropped.hDrop = drop.Handle();
    page->SendMessage(WM_NOTIFY, CChatDlg::IDC_INPUT, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(ColleagueGetsControl(), Int32(kOwnId) + Int32(kPeerId) + "5" + Int32(0x7FFFFFFF) + "disk.img");
    peerParcel.ConfigureColleague(server, kPeerId, kOwnId, 1, "", 0);
    ASSERT_EQ(peerParcel->Start(1), S_OK);
    EXPECT_EQ(peerParcel.WaitFor(PARCEL_INCOMING), LONGLONG(size));
    peerParcel->Stop();
}

// The send button takes at most 1 GB, and never a program or an empty file.
TEST_F(ChatColleagueFilesTest, TheSendButtonRefusesWhatMustNotGo) {
    const fs::path large = TestFiles::Folder("out") / "large.bin";
    std::ofstream(large).close();
    fs::resize_file(large, 0x40000001);
    SendWithButton(large);
    EXPECT_NE(DisplayText().Find(L"文件过大，大小不能超过1G！"), -1);
    struct Case {
        const char* name;
        std::size_t size;
        const wchar_t* box;
    };
    for (const Case& c : {Case{"SETUP.EXE", 10, L"此类型文件存在潜在的不安全因素，不能发送。"},
                          Case{"page.jsp", 10, L"此类型文件存在潜在的不安全因素，不能发送。"},
                          Case{"empty.txt", 0, L"文件大小为0，不能发送！"}}) {
        SCOPED_TRACE(c.name);
        SystemMessageBox::AnswerNext(IDOK);
        SendWithButton(TestFiles::Make(c.name, c.size));
        EXPECT_EQ(SystemMessageBox::LastText(), c.box);
        EXPECT_EQ(SystemMessageBox::LastCaption(), L"Vek");
    }
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_TRUE(server.Received(kOwnId).empty());
}

// The capture button: the chosen part of the screen goes to the colleague as
// a JPEG and shows in the display; a second shot waits for the first.
TEST_F(ChatColleagueFilesTest, AScreenShotGoesAsAPictureAndTheNextWaitsForIt) {
    CaptureScreen();

    const std::string offer = ColleagueGetsControl();
    ASSERT_GE(offer.size(), 13u);
    EXPECT_EQ(offer.substr(0, 9), Int32(kOwnId) + Int32(kPeerId) + "5");
    const std::string name = offer.substr(13);
    EXPECT_EQ(name.size(), 38u + 4u);
    EXPECT_EQ(name.substr(38), ".jpg");
    const fs::path folder = TestProgramFolder::Path() / "CatchScreen";
    EXPECT_TRUE(fs::exists(folder / name));
    EXPECT_FALSE(fs::exists(folder / (name.substr(0, 38) + ".bmp")));
    auto* display = dynamic_cast<CMyRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_DISPLAY));
    EXPECT_GE(display->FindLast(L"\xFFFC"), 0);
    EXPECT_FALSE(Panel().IsWindowVisible());

    page->SendMessage(WM_COMMAND, CChatDlg::IDC_CAPTURE);
    EXPECT_TRUE(WaitsForAPicture());
}

// A screen shot that the colleague ends with '6' is no longer on its way:
// the next one goes.
TEST_F(ChatColleagueFilesTest, AScreenShotTheColleagueEndedHoldsTheNextOneUpNoLonger) {
    CaptureScreen();
    ASSERT_TRUE(ColleagueIsOfferedAScreenShot());
    ASSERT_TRUE(peer.Send(MSG_SEND_FILE_USER, Int32(kOwnId) + "6" + Int32(0)));
    ASSERT_TRUE(DisplayShows(L"对方终止文件传输！"));
    CaptureScreen();
    EXPECT_FALSE(WaitsForAPicture());
    EXPECT_TRUE(ColleagueIsOfferedAScreenShot());
}

// A file sent while a screen shot still connects takes its place: once that
// file is done with, the next screen shot goes.
TEST_F(ChatColleagueFilesTest, AFileSentOverAConnectingScreenShotHoldsTheNextOneUpNoLonger) {
    CaptureScreen();
    ASSERT_TRUE(ColleagueIsOfferedAScreenShot());
    SendWithButton(TestFiles::Make("notes.txt", 10));
    ASSERT_EQ(ColleagueGetsControl(), Int32(kOwnId) + Int32(kPeerId) + "5" + Int32(10) + "notes.txt");
    ASSERT_TRUE(PumpUntil([&] { return Panel().IsWindowVisible() != FALSE; }));
    CMsgDlg::AnswerNext(IDYES);
    Panel().SendMessage(WM_COMMAND, MAKEWPARAM(CFileDlg::IDC_CANCEL, BN_CLICKED));
    ASSERT_EQ(ColleagueGetsControl().substr(8, 1), "6");
    CaptureScreen();
    EXPECT_FALSE(WaitsForAPicture());
    EXPECT_TRUE(ColleagueIsOfferedAScreenShot());
}

// Closing with a transfer under way while the colleague's remote assistance
// runs: the assistance is cancelled first, then the transfer ends.
TEST_F(ChatColleagueFilesTest, ClosingCancelsRemoteAssistanceThenTheTransfer) {
    SendWithButton(TestFiles::Make("report.bin", 1000));
    ASSERT_FALSE(ColleagueGetsControl().empty());
    ASSERT_TRUE(PumpUntil([&] { return Panel().IsWindowVisible() != FALSE; }));
    ASSERT_TRUE(peer.Send(MSG_STRL_USER, Int32(kOwnId)));
    CWnd& remote = *page->GetRemotePanel();
    ASSERT_TRUE(PumpUntil([&] { return remote.IsWindowVisible() != FALSE; }));
    SentUpTo(MSG_SEND_FILE_USER);  // the offer

    EXPECT_TRUE(page->CloseChat());
    // What the close posted runs, then a marker follows it on the link: a
    // second cancel would reach the server before the marker.
    int passes = 0;
    EventWait::Until([&] { return ++passes > 3; });
    ASSERT_TRUE(link.Send(MSG_MY_INFO, ""));
    std::vector<short> codes;
    for (const VekServerProcess::Frame& frame : SentUpTo(MSG_MY_INFO)) {
        const bool fileEnd = frame.code == MSG_SEND_FILE_USER && frame.payload.substr(4, 1) == "6";
        if (fileEnd || frame.code == MSG_STRL_CANCEL_USER) codes.push_back(frame.code);
    }
    EXPECT_EQ(codes, (std::vector<short>{MSG_STRL_CANCEL_USER, MSG_SEND_FILE_USER}));
    EXPECT_FALSE(Panel().IsWindowVisible());
}

// A file relay that takes queries and never answers them.
class StallingRelay {
public:
    StallingRelay() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~StallingRelay() {
        for (const int connection : connections_) ::close(connection);
        ::close(listener_);
    }
    int Port() const { return port_; }
    // The next query's connection once its request is in; -1 when none came in time.
    int NextQuery() {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1) return -1;
        const int connection = ::accept(listener_, nullptr, nullptr);
        connections_.push_back(connection);
        char request[25];
        std::size_t read = 0;
        pollfd incoming{connection, POLLIN, 0};
        while (read < sizeof request && ::poll(&incoming, 1, 20000) == 1) {
            const ssize_t got = ::recv(connection, request + read, sizeof request - read, 0);
            if (got <= 0) return -1;
            read += static_cast<std::size_t>(got);
        }
        if (read != sizeof request) return -1;
        lastRequest_.assign(request, sizeof request);
        return connection;
    }
    // The request of the last query NextQuery took.
    const std::string& LastRequest() const { return lastRequest_; }
    // Whether the one who asked still waits for the answer there.
    static bool StillWaiting(int connection) {
        char next;
        return ::recv(connection, &next, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> connections_;
    std::string lastRequest_;
};

// A relay query that hangs holds up neither the page nor the next transfer's
// query: that one asks while the first still waits.
TEST_F(ChatFilesTest, ARelayThatDoesNotAnswerHoldsNothingUp) {
    StallingRelay relay;
    sys::IniFile ini(TestProgramFolder::Path() / "VekClient.ini");
    ASSERT_TRUE(ini.WriteInt("File", "FilePortTCP", relay.Port()));
    ASSERT_TRUE(Open(colleague));
    const fs::path file = TestFiles::Make("notes.txt", 10);
    SendWithButton(file);
    const int first = relay.NextQuery();
    ASSERT_GE(first, 0);
    SendWithButton(file);
    ASSERT_GE(relay.NextQuery(), 0);
    EXPECT_TRUE(StallingRelay::StillWaiting(first));
}

// Before each transfer the panel asks the relay with its direction (0 sends,
// 1 receives) and the ids, its operator's first, the colleague's after 0x02.
TEST_F(ChatFilesTest, TheRelayQueryNamesTheDirectionAndBothSides) {
    StallingRelay relay;
    sys::IniFile ini(TestProgramFolder::Path() / "VekClient.ini");
    ASSERT_TRUE(ini.WriteInt("File", "FilePortTCP", relay.Port()));
    ASSERT_TRUE(Open(colleague));
    const auto query = [](char direction) {
        return std::string("\x80\x19\x00\x00" "a", 5) + direction + '\0' + "1001\x02" "1002" + std::string(8, '\0') +
               '\x01';
    };
    SendWithButton(TestFiles::Make("notes.txt", 10));
    ASSERT_GE(relay.NextQuery(), 0);
    EXPECT_EQ(relay.LastRequest(), query(0));
    ASSERT_TRUE(peer.Send(MSG_SEND_FILE_USER, Int32(kOwnId) + "5" + Int32(10) + "plan.doc" + std::string(1, '\0')));
    ASSERT_TRUE(PumpUntil([&] { return Panel().FilePath() == L"plan.doc"; }));
    ASSERT_GE(relay.NextQuery(), 0);
    EXPECT_EQ(relay.LastRequest(), query(1));
}

// The capture key (here "Ctrl + Alt + q": Ctrl+Alt+Q) reaches the page as
// WM_HOTKEY, delivered here as the system would; with the colleague gone, the
// shot is refused with its line. Which key the page holds shows only where
// the desktop has hot keys: ChatHotKeyX11Test, on a real X server.
TEST_F(ChatFilesTest, TheCaptureHotKeyStartsAScreenShot) {
    store().CatchScreenKey = L"Ctrl + Alt + q";
    colleague->state = 0;
    ASSERT_TRUE(Open(colleague));
    page->SendMessage(WM_HOTKEY, CChatDlg::CAPTURE_HOT_KEY, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'Q'));
    EXPECT_TRUE(DisplayShows(L"对方已下线不能发送文件！"));
}

}  // namespace
