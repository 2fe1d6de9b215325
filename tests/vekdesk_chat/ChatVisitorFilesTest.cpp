// Files and pictures between the operator and a visitor played by the local
// server, and what the links of a received file may open.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "CFileDialog.h"
#include "ChatFilesFixture.h"
#include "CMyRichEditCtrl.h"
#include "MsgCodes.h"
#include "SystemMessageBox.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

namespace {

namespace fs = std::filesystem;

std::string PngBytes() {
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
    return files;
}

class ChatVisitorFilesTest : public ChatFilesTest {
protected:
    void SetUp() override {
        ChatFilesTest::SetUp();
        visitor = AddVisitor("V1001", L"1_北京访客");
        visitor->requestField2 = std::wstring(server.VisitorAddress().begin(), server.VisitorAddress().end());
        ASSERT_TRUE(Open(visitor));
    }

    // The visitor's offer reaches the page through the server.
    void VisitorOffers(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(server.StageVisitorFile("V1001", {name, bytes}));
        ASSERT_TRUE(server.Inject(kOwnId, MSG_SEND_FILE_WEB, VisitorOffer(*visitor, name, int(bytes.size()))));
    }
    bool DisplayHasPicture() {
        auto* display = dynamic_cast<CMyRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_DISPLAY));
        return display && display->FindLast(L"\xFFFC") >= 0;
    }
    fs::path CatchScreen() const { return TestProgramFolder::Path() / "CatchScreen"; }

    strWebInfo* visitor = nullptr;
};

// The first offer of a visitor whose page did not exist yet comes from the
// main window, handed on from the frame's code field.
TEST_F(ChatVisitorFilesTest, AVisitorsPictureIsShownInTheDisplay) {
    const std::string png = PngBytes();
    ASSERT_TRUE(server.StageVisitorFile("V1001", {"photo.png", png}));
    const std::string frame = Frame(MSG_SEND_FILE_WEB, VisitorOffer(*visitor, "photo.png", int(png.size())));
    page->HandleForwardedMsg(frame.data() + 3, int(frame.size()) - 3);
    ASSERT_TRUE(PumpUntil([&] { return DisplayHasPicture(); }));
    EXPECT_NE(DisplayText().Find(L"1_北京访客 12:30:05"), -1);
    const std::vector<fs::path> kept = FilesIn(CatchScreen());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".png");
    EXPECT_EQ(kept[0].stem().string().size(), 38u);  // a GUID
    EXPECT_TRUE(TestFiles::Contents(kept[0]) == png);
    EXPECT_FALSE(Panel().IsWindowVisible());
}

struct PictureNameCase {
    const char* name;
    std::string offered;
    std::vector<std::string> there;
    std::string kept;  // empty: a GUID with the offered extension
};

// A picture whose name begins with 0x03 keeps the rest of its name, by the
// rules of every received name: its base name only, never over a file there.
TEST_F(ChatVisitorFilesTest, AReceivedPictureKeepsItsNameOnlyWhenItAsks) {
    const std::vector<PictureNameCase> cases{
        {"a marked name", "\x03shot.png", {}, "shot.png"},
        {"a marked path", "\x03..\\..\\up.png", {}, "up.png"},
        {"a marked name that is taken", "\x03shot.png", {"shot.png"}, "shot (2).png"},
        {"a mark further in", "a\x03b.png", {}, ""},
        {"no mark", "photo.gif", {}, ""},
    };
    const std::string png = PngBytes();
    for (const PictureNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(CatchScreen());
        fs::create_directories(CatchScreen());
        for (const std::string& name : c.there) std::ofstream(CatchScreen() / name) << "earlier";
        VisitorOffers(c.offered, png);
        fs::path arrived;
        ASSERT_TRUE(PumpUntil([&] {
            for (const fs::path& file : FilesIn(CatchScreen()))
                if (TestFiles::Contents(file) == png) arrived = file;
            return !arrived.empty() && Panel().m_nBusy == 0;
        }));
        EXPECT_EQ(FilesIn(CatchScreen()).size(), c.there.size() + 1);
        if (c.kept.empty()) {
            EXPECT_EQ(arrived.stem().string().size(), 38u);  // a GUID
            EXPECT_EQ(arrived.extension(), fs::path(c.offered).extension());
        } else {
            EXPECT_EQ(arrived.filename(), c.kept);
        }
    }
}

// What came as a picture but holds none is offered as any received file:
// nothing shows as saved before the operator answers, and nothing of it
// stays under "CatchScreen\": saved, it is where he chose; refused, or left
// unanswered when the page goes, it is gone.
TEST_F(ChatVisitorFilesTest, APictureThatIsNoPictureIsOfferedAsAFile) {
    const std::string script = "#!/bin/sh\nrm -rf ~\n";
    VisitorOffers("cat.png", script);
    ASSERT_TRUE(DisplayShows(L"给您发送文件：cat.png(另存为:拒绝)"));
    EXPECT_EQ(DisplayText().Find(L"打开文件"), -1);
    EXPECT_FALSE(DisplayHasPicture());
    const fs::path saved = TestFiles::Folder("in") / "cat.png";
    CFileDialog::AnswerNext(saved.wstring().c_str());
    ClickLink(L"另存为", 3);
    ASSERT_TRUE(DisplayShows(L"打开文件 打开文件夹"));
    EXPECT_NE(DisplayText().Find((L"已保存到\"" + saved.wstring() + L"\"").c_str()), -1);
    EXPECT_TRUE(TestFiles::Contents(saved) == script);
    EXPECT_TRUE(FilesIn(CatchScreen()).empty());

    VisitorOffers("dog.gif", script);
    ASSERT_TRUE(DisplayShows(L"给您发送文件：dog.gif(另存为:拒绝)"));
    ClickLink(L"拒绝", 2);
    EXPECT_NE(DisplayText().Find(L"您拒绝了对方发送来的文件(dog.gif)"), -1);
    EXPECT_EQ(Sent(MSG_SEND_FILE_WEB, 1).size(), 1u);
    EXPECT_TRUE(FilesIn(CatchScreen()).empty());

    VisitorOffers("bird.jpg", script);
    ASSERT_TRUE(DisplayShows(L"给您发送文件：bird.jpg(另存为:拒绝)"));
    EXPECT_FALSE(FilesIn(CatchScreen()).empty());
    page->DestroyWindow();
    page = nullptr;
    EXPECT_TRUE(FilesIn(CatchScreen()).empty());
}

// A held file that cannot go where the operator chose stays held, with its
// offer: he reads that the save failed and chooses again, another place or
// the refusal. Nothing of it is lost on the way.
TEST_F(ChatVisitorFilesTest, AHeldFileThatCannotBeSavedThereWaitsForAnotherChoice) {
    const std::string script = "#!/bin/sh\nrm -rf ~\n";
    const fs::path in = TestFiles::Folder("in");
    std::ofstream(in / "notes.txt") << "a file";
    const struct {
        const char* name;
        fs::path there;
    } places[] = {
        {"a folder that does not exist", in / "missing" / "cat.png"},
        {"a path through a file", in / "notes.txt" / "cat.png"},
        {"a place nobody may write to", "/sys/cat.png"},
    };
    const auto failedSaves = [&] {
        const std::wstring text = DisplayText().str();
        const std::wstring notice = L"系统消息：文件保存失败！";
        int count = 0;
        for (std::size_t at = text.find(notice); at != std::wstring::npos; at = text.find(notice, at + 1)) ++count;
        return count;
    };
    VisitorOffers("cat.png", script);
    ASSERT_TRUE(DisplayShows(L"给您发送文件：cat.png(另存为:拒绝)"));
    const std::vector<fs::path> held = FilesIn(CatchScreen());
    ASSERT_EQ(held.size(), 1u);
    int failed = 0;
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        CFileDialog::AnswerNext(place.there.wstring().c_str());
        ClickLink(L"另存为", 3);
        EXPECT_EQ(failedSaves(), ++failed);
        EXPECT_TRUE(ShowsLink(L"另存为:拒绝)"));
        EXPECT_TRUE(ShowsLink(L"拒绝)"));
        EXPECT_EQ(DisplayText().Find(L"已保存到"), -1);
        EXPECT_EQ(FilesIn(CatchScreen()), held);
        EXPECT_TRUE(TestFiles::Contents(held[0]) == script);
        EXPECT_FALSE(fs::exists(place.there));
    }
    // The offer still waits for the answer.
    const int boxes = SystemMessageBox::ShownCount();
    SystemMessageBox::AnswerNext(IDOK);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_DIVERT);
    ASSERT_EQ(SystemMessageBox::ShownCount(), boxes + 1);
    EXPECT_EQ(SystemMessageBox::LastText(), L"请先接收或取消当前文件传输，才能转接！");

    const fs::path saved = in / "cat.png";
    CFileDialog::AnswerNext(saved.wstring().c_str());
    ClickLink(L"另存为", 3);
    ASSERT_TRUE(DisplayShows(L"打开文件 打开文件夹"));
    EXPECT_TRUE(TestFiles::Contents(saved) == script);
    EXPECT_TRUE(FilesIn(CatchScreen()).empty());
    EXPECT_EQ(DisplayText().Find(L"(另存为:拒绝)"), -1);

    VisitorOffers("dog.gif", script);
    ASSERT_TRUE(DisplayShows(L"给您发送文件：dog.gif(另存为:拒绝)"));
    CFileDialog::AnswerNext((in / "missing" / "dog.gif").wstring().c_str());
    ClickLink(L"另存为", 3);
    EXPECT_EQ(failedSaves(), failed + 1);
    ClickLink(L"拒绝", 2);
    EXPECT_NE(DisplayText().Find(L"您拒绝了对方发送来的文件(dog.gif)"), -1);
    EXPECT_EQ(Sent(MSG_SEND_FILE_WEB, 1).size(), 1u);
    EXPECT_TRUE(FilesIn(CatchScreen()).empty());
}

// A visitor's offer taken while the operator's own screen shot is still on
// its way ends that picture: the next screen shot goes, and the conversation
// may be handed over.
TEST_F(ChatVisitorFilesTest, AVisitorsOfferOverAScreenShotOnItsWayHoldsNothingUp) {
    ASSERT_TRUE(server.StageVisitorFile("V1001", {"plan.doc", "abc"}));
    CaptureScreen();
    ASSERT_TRUE(Deliver(MSG_SEND_FILE_WEB, VisitorOffer(*visitor, "plan.doc", 3)));
    ASSERT_TRUE(DisplayShows(L"给您发送文件：plan.doc(另存为:拒绝)"));
    ClickLink(L"拒绝", 2);

    // A refusing box is closed as soon as it shows: the test sees it, and
    // waits for nobody.
    const int boxes = SystemMessageBox::ShownCount();
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_DIVERT);
    WindowProbe::ProcessEvents();
    EXPECT_EQ(SystemMessageBox::ShownCount(), boxes) << SystemMessageBox::LastText().str();
    int handOvers = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        handOvers += window->isVisible() && window->windowTitle() == QString::fromWCharArray(L"对话转接");
    EXPECT_EQ(handOvers, 1);

    CaptureScreen();
    ASSERT_FALSE(WaitsForAPicture());
    const std::string shot = fs::path(Panel().FilePath().str()).filename().string();
    EXPECT_TRUE(shot.ends_with(".jpg"));
    EXPECT_TRUE(PumpUntil([&] {
        const std::optional<VekServerProcess::File> received = server.VisitorReceived("V1001");
        return received && received->name == shot;
    }));
}

// A received script, even with its execute bit set, is never run: the link
// shows its folder instead.
TEST_F(ChatVisitorFilesTest, OpeningAReceivedScriptShowsItsFolderAndRunsNothing) {
    VisitorOffers("run.sh", "#!/bin/sh\ntouch ran\n");
    ASSERT_TRUE(DisplayShows(L"给您发送文件：run.sh(另存为:拒绝)"));
    const fs::path folder = TestFiles::Folder("in");
    CFileDialog::AnswerNext((folder / "run.sh").wstring().c_str());
    ClickLink(L"另存为", 3);
    ASSERT_TRUE(DisplayShows(L"打开文件 打开文件夹"));
    const fs::path script = folder / "run.sh";
    ASSERT_TRUE(fs::exists(script));
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);

    LocalOpener opener;
    ClickLink(L"打开文件 ", 4);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(fs::path(opener.opened[0]), folder);
    EXPECT_FALSE(fs::exists(TestProgramFolder::Path() / "ran"));
    EXPECT_FALSE(fs::exists(folder / "ran"));
}

TEST_F(ChatVisitorFilesTest, ADocumentOpensInItsViewer) {
    VisitorOffers("notes.txt", "hello");
    ASSERT_TRUE(DisplayShows(L"(另存为:拒绝)"));
    const fs::path folder = TestFiles::Folder("in");
    CFileDialog::AnswerNext((folder / "notes.txt").wstring().c_str());
    ClickLink(L"另存为", 3);
    ASSERT_TRUE(DisplayShows(L"打开文件 打开文件夹"));
    LocalOpener opener;
    ClickLink(L"打开文件夹", 5);
    ClickLink(L"打开文件 ", 4);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{folder.string(), (folder / "notes.txt").string()}));
}

TEST_F(ChatVisitorFilesTest, RefusingAVisitorsOfferTellsTheServer) {
    VisitorOffers("plan.doc", "abc");
    ASSERT_TRUE(DisplayShows(L"(另存为:拒绝)"));
    ClickLink(L"拒绝", 2);
    const std::vector<std::string> refusals = Sent(MSG_SEND_FILE_WEB, 1);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], Int32(3) + Key("V1001") + Int32(3) + "plan.doc\x02" + Gbk(L"1_北京访客") + "\x02" +
                               server.VisitorAddress());
    EXPECT_TRUE(FilesIn(TestFiles::Folder("in")).empty());
}

// A visitor takes at most 5 MB, and hears that a file comes.
TEST_F(ChatVisitorFilesTest, AVisitorGetsFilesUpToFiveMegabytes) {
    SendWithButton(TestFiles::Make("big.bin", 0x500001));
    EXPECT_NE(DisplayText().Find(L"文件过大，大小不能超过5M！"), -1);
    const fs::path file = TestFiles::Make("price.xls", 0x500000);
    SendWithButton(file);
    std::optional<VekServerProcess::File> received;
    ASSERT_TRUE(
        PumpUntil([&] { return (received = server.VisitorReceived("V1001")).has_value(); }, Parcel::kWholeFileMs));
    EXPECT_EQ(received->name, "price.xls");
    EXPECT_TRUE(received->bytes == TestFiles::Contents(file));
    EXPECT_TRUE(DisplayShows(L"price.xls发送完成"));
    bool notified = false;
    for (const std::string& line : server.VisitorHeard("V1001"))
        notified = notified || line.find("用户正在传送文件price.xls") != std::string::npos;
    EXPECT_TRUE(notified);
}

}  // namespace
