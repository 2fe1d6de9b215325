// The chat log while another program reads the operator's database (a
// backup, a database browser): every visitor line is stored, once, in the
// order it came.
#include <chrono>

#include "ChatServerFixture.h"
#include "common/CMsgDlg.h"
#include "ForeignReader.h"
#include "main/LocalMessageStore.h"
#include "MsgCodes.h"

namespace {

class ChatLogLockTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        visitor = AddVisitor("V1001", L"1_北京访客");
        ASSERT_TRUE(Open(visitor));
    }
    bool VisitorSays(const std::wstring& line) { return server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(*visitor, line)); }
    bool Shown(const std::wstring& line) {
        return PumpUntil([&] { return DisplayText().Find(line.c_str()) != -1; });
    }
    static std::filesystem::path Database() { return LocalMessageStore::DatabasePath(kOwnId); }
    std::vector<std::wstring> StoredLines() const {
        std::vector<std::wstring> lines;
        for (const std::vector<std::wstring>& row : ChatTable()) lines.push_back(row[1]);
        return lines;
    }
    strWebInfo* visitor = nullptr;
};

TEST_F(ChatLogLockTest, LinesThatCameWhileTheFileWasReadForASecondAreAllStored) {
    const std::vector<std::wstring> lines = {L"第一句", L"第二句", L"第三句", L"第四句", L"第五句"};
    {
        const ReaderForAWhile reader(Database(), std::chrono::seconds(1));
        ASSERT_TRUE(reader.Held());
        for (const std::wstring& line : lines) ASSERT_TRUE(VisitorSays(line));
        ASSERT_TRUE(Shown(lines.back()));
    }
    EXPECT_EQ(StoredLines(), lines);
}

// Held for longer than a write waits: the line is kept and stored, before
// the next one, once the file is free; the operator is not bothered.
TEST_F(ChatLogLockTest, ALineTheFileStayedLockedAgainstIsStoredBeforeTheNextLine) {
    ForeignReader reader(Database());
    ASSERT_TRUE(reader.Holds());
    ASSERT_TRUE(VisitorSays(L"锁住时的一句"));
    ASSERT_TRUE(Shown(L"锁住时的一句"));
    EXPECT_TRUE(StoredLines().empty());
    reader.End();
    ASSERT_TRUE(VisitorSays(L"之后的一句"));
    ASSERT_TRUE(Shown(L"之后的一句"));
    EXPECT_EQ(StoredLines(), (std::vector<std::wstring>{L"锁住时的一句", L"之后的一句"}));
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
}

}  // namespace
