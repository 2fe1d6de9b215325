// The chat log while another program holds the operator's database: a reader
// (a backup, a database browser) keeps no line out; a writer keeps lines out
// only until it lets go, and every visitor line is then stored by itself,
// once, in the order it came, dated when it came.
#include <ctime>

#include "ChatServerFixture.h"
#include "chat/ChatLineHeader.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "ForeignReader.h"
#include "ForeignWriter.h"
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
    // Words and time of each row, in the order stored.
    static std::vector<std::pair<std::wstring, std::wstring>> StoredLines() {
        std::vector<std::pair<std::wstring, std::wstring>> lines;
        _RecordsetPtr rows;
        if (!CUserDatabase::Instance()->Query(rows, "SELECT Content, [Time] FROM Chat")) return lines;
        for (; !rows->EndOfFile(); rows->MoveNext())
            lines.emplace_back(CUserDatabase::TextOf(rows->GetCollect("Content")),
                               CUserDatabase::StoredTextOf(rows->GetCollect("Time")));
        return lines;
    }
    static std::vector<std::wstring> StoredWords() {
        std::vector<std::wstring> words;
        for (const auto& line : StoredLines()) words.push_back(line.first);
        return words;
    }
    strWebInfo* visitor = nullptr;
};

TEST_F(ChatLogLockTest, AReaderKeepsNoLineOut) {
    const std::vector<std::wstring> lines = {L"第一句", L"第二句", L"第三句"};
    ForeignReader reader(Database());
    ASSERT_TRUE(reader.Holds());
    for (const std::wstring& line : lines) ASSERT_TRUE(VisitorSays(line));
    ASSERT_TRUE(Shown(lines.back()));
    EXPECT_EQ(StoredWords(), lines);
    EXPECT_TRUE(reader.Holds());
}

// The lines come in a burst while the file is locked; the lock goes and no
// further line comes. Each is dated when its frame came, not when it was
// stored, and the operator is not bothered.
TEST_F(ChatLogLockTest, LinesAWriterKeptOutAreStoredByThemselvesDatedWhenTheyCame) {
    const std::vector<std::wstring> lines = {L"锁住时的第一句", L"第二句", L"第三句", L"第四句"};
    ForeignWriter writer(Database());
    ASSERT_TRUE(writer.Holds());
    const std::time_t firstSent = std::time(nullptr);
    for (const std::wstring& line : lines) ASSERT_TRUE(VisitorSays(line));
    const std::time_t lastSent = std::time(nullptr);
    ASSERT_TRUE(Shown(lines.back()));
    EXPECT_TRUE(StoredLines().empty());
    writer.End();
    ASSERT_TRUE(PumpUntil([&] { return StoredLines().size() >= lines.size(); }));
    EXPECT_EQ(StoredWords(), lines);
    // A loaded machine may take a moment to read the frames.
    const std::wstring earliest = ChatLineHeader::DateTime(firstSent);
    const std::wstring latest = ChatLineHeader::DateTime(lastSent + 2);
    for (const auto& [words, time] : StoredLines()) {
        EXPECT_GE(time, earliest) << words;
        EXPECT_LE(time, latest) << words;
    }
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
}

}  // namespace
