// The tabbed main window logged on to the local server, with real chat
// pages, while another program holds the operator's database: the window
// keeps working. A chat request that comes behind visitor lines the file
// kept out is accepted at once: nothing waits for the lock, which the other
// program keeps until the accept went out (the time the request took is
// recorded as the property request_wait_ms). The lines are stored by
// themselves, in order and once, after the lock goes.
#include <chrono>

#include "chat/CChatDlg.h"
#include "common/CUserDatabase.h"
#include "conversations/ChatPaneMaker.h"
#include "ForeignReader.h"
#include "ForeignWriter.h"
#include "FrameBytes.h"
#include "LockWaits.h"
#include "main/LocalMessageStore.h"
#include "MainWindowOnServer.h"
#include "MsgCodes.h"

namespace {

const std::vector<std::wstring> kLines = {L"在吗", L"我想问一下价格", L"还有运费", L"谢谢"};

class LockedDatabaseTest : public MainWindowOnServerTest {
protected:
    void SetUp() override {
        MainWindowOnServerTest::SetUp();
        Integrated()->SetPaneMaker(ChatPaneMaker::MakeChatDlg);
        ASSERT_TRUE(PumpUntil([&] { return store().GetMyInfo() != nullptr; }));
        window->CheckDlgButton(VekDeskDlg::IDC_AUTO_ACCEPT, BST_CHECKED);
        window->SendMessage(WM_COMMAND, VekDeskDlg::IDC_AUTO_ACCEPT);
    }
    static std::string Request(const char* key) {
        return VisitorHead(3, key) + Key("S") + "page\x02" + Gbk(L"访客") + "\x02" "ref";
    }
    // The visitor's request, until its accept reached the server; false when it did not.
    bool Accepts(const char* key) {
        if (!server.Inject(kOwnId, MSG_CHAT_REQ, Request(key))) return false;
        return PumpUntil([&] {
            for (const VekServerProcess::Frame& frame : server.Received(kOwnId))
                if (frame.code == MSG_CHAT_REQ && frame.payload.substr(4, 32) == Key(key)) return true;
            return false;
        });
    }
    bool Says(const char* key, const std::wstring& line) {
        return server.Inject(kOwnId, MSG_CHAT_WEB,
                             VisitorHead(3, key) + "1" + Gbk(line.c_str()) + "\x02" + Gbk(L"访客") + "\x02\x02\x02");
    }
    // The visitor's line is on the page.
    bool Shows(const char* key, const std::wstring& line) {
        auto* page = dynamic_cast<CChatDlg*>(Integrated()->GetTabStrip().GetPane(store().FindWeb(key)));
        return PumpUntil([&] {
            CString text;
            if (page) page->GetDlgItem(CChatDlg::IDC_DISPLAY)->GetWindowText(text);
            return text.Find(line.c_str()) != -1;
        });
    }
    static std::vector<std::wstring> StoredLines() {
        std::vector<std::wstring> lines;
        _RecordsetPtr rows;
        if (!CUserDatabase::Instance()->Query(rows, "SELECT Content FROM Chat")) return lines;
        for (; !rows->EndOfFile(); rows->MoveNext()) lines.push_back(CUserDatabase::TextOf(rows->GetCollect("Content")));
        return lines;
    }
    // A second visitor's request, accepted; records how long it waited.
    void ExpectNextRequestAccepted() {
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_TRUE(Accepts("VK2"));
        const auto waited = std::chrono::steady_clock::now() - asked;
        RecordProperty("request_wait_ms",
                       static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
    }
    static std::filesystem::path Database() { return LocalMessageStore::DatabasePath(kOwnId); }

    // Made before the window opens the database, so that it counts its waits.
    LockWaits lockWaits;
};

TEST_F(LockedDatabaseTest, ARequestBehindLinesAWriterKeptOutIsAcceptedAtOnce) {
    ASSERT_TRUE(Accepts("VK1"));
    ForeignWriter writer(Database());
    ASSERT_TRUE(writer.Holds());
    // The first line waits a moment for the lock before it is kept.
    ASSERT_TRUE(Says("VK1", kLines.front()));
    ASSERT_TRUE(Shows("VK1", kLines.front()));
    lockWaits.Reset();
    for (std::size_t line = 1; line < kLines.size(); ++line) ASSERT_TRUE(Says("VK1", kLines[line]));
    ExpectNextRequestAccepted();
    ASSERT_TRUE(Shows("VK1", kLines.back()));
    EXPECT_EQ(lockWaits.Count(), 0);
    EXPECT_TRUE(StoredLines().empty());
    writer.End();
    ASSERT_TRUE(PumpUntil([] { return StoredLines().size() >= kLines.size(); }));
    EXPECT_EQ(StoredLines(), kLines);
}

TEST_F(LockedDatabaseTest, ReaderKeepsNeitherLinesNorRequestsWaiting) {
    ASSERT_TRUE(Accepts("VK1"));
    ForeignReader reader(Database());
    ASSERT_TRUE(reader.Holds());
    lockWaits.Reset();
    for (const std::wstring& line : kLines) ASSERT_TRUE(Says("VK1", line));
    ExpectNextRequestAccepted();
    ASSERT_TRUE(Shows("VK1", kLines.back()));
    EXPECT_EQ(lockWaits.Count(), 0);
    EXPECT_EQ(StoredLines(), kLines);
    EXPECT_TRUE(reader.Holds());
}

}  // namespace
