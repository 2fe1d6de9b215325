// The operator's own file as the logon opens it: a file or disk that refuses
// already at the opening, and a file that goes away while the client runs.
// Nothing the client was given is lost either way.
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "ForeignQuery.h"
#include "ImmutableFiles.h"
#include "main/LocalMessageStore.h"
#include "OperatorFileTest.h"
#include "SmallDisk.h"
#include "StoredChatLines.h"
#include "TestFiles.h"
#include "TestProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace own_database_file {
namespace {

constexpr int kUserId = 1234;
const std::vector<std::string> kLines = {"第一句", "第二句", "第三句"};
const char* const kMadeAnew = "本地数据库文件已被移走或删除，已在原位置重新创建：";

std::filesystem::path Folder() { return TestProgramFolder::Path() / std::to_string(kUserId); }
std::filesystem::path File() { return Folder() / "userdata.dat"; }

std::string Utf8(const CString& text) { return QString::fromStdWString(text.str()).toStdString(); }

std::filesystem::path LogFile() { return TestProgramFolder::Path() / "log.txt"; }

class OwnDatabaseFileTest : public OperatorFileTest {
protected:
    static void Say(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            EXPECT_TRUE(db().InsertChatLine({L"V1001", QString::fromStdString(line).toStdWString(), L"", L"访客"}));
    }
    // The texts of the boxes shown until `count` of them came.
    static std::vector<std::string> Told(std::size_t count) {
        std::vector<std::string> told;
        EventWait::Until([&] {
            for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) told.push_back(Utf8(box.text));
            return told.size() >= count;
        });
        return told;
    }
    static std::vector<std::string> Tables(const std::filesystem::path& file) {
        return ForeignQuery::FirstColumn(file, "SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name");
    }
};

const std::vector<std::string> kTables = {"Answer", "Bulletin", "Chat", "Group", "LeaveWord", "Phrase", "Problem",
                                          "sqlite_sequence"};

// A way the file or its disk refuses the opening, held until `lift`.
struct OpeningRefusal {
    const char* name;
    // Makes the refusal; null where this machine cannot.
    std::function<std::shared_ptr<void>()> hold;
    std::function<void(void*)> lift;
};

void PrintTo(const OpeningRefusal& refusal, std::ostream* out) { *out << refusal.name; }

std::shared_ptr<void> Immutable(std::vector<std::filesystem::path> paths) {
    auto files = std::make_shared<ImmutableFiles>(std::move(paths));
    return files->Held() ? files : nullptr;
}

void LiftImmutable(void* files) { static_cast<ImmutableFiles*>(files)->Lift(); }

// The disk holds the folder; the file is made there first when `withFile`.
std::function<std::shared_ptr<void>()> FullDisk(bool withFile) {
    return [withFile]() -> std::shared_ptr<void> {
        auto disk = std::make_shared<SmallDisk>(Folder());
        if (!disk->Held()) return nullptr;
        if (withFile) {
            EXPECT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
            CUserDatabase::Release();
        }
        disk->Fill();
        return disk;
    };
}

const OpeningRefusal kOpeningRefusals[] = {
    {"FileMayNotBeWritten",
     [] {
         EXPECT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
         CUserDatabase::Release();
         return Immutable({File()});
     },
     LiftImmutable},
    {"FolderMayNotBeWritten",
     [] {
         std::filesystem::create_directories(Folder());
         return Immutable({Folder()});
     },
     LiftImmutable},
    {"DiskFullWithoutTheFile", FullDisk(false), [](void* disk) { static_cast<SmallDisk*>(disk)->Free(); }},
    {"DiskFullWithTheFile", FullDisk(true), [](void* disk) { static_cast<SmallDisk*>(disk)->Free(); }},
};

class RefusedOpeningTest : public OwnDatabaseFileTest, public testing::WithParamInterface<OpeningRefusal> {};

// The logon goes on without a word of failure; the lines are kept, told
// once, and stored by themselves, in order and with their tables, once the
// file can be opened for writing.
TEST_P(RefusedOpeningTest, LinesAreKeptToldOnceAndStoredOnceTheFileOpens) {
    const std::shared_ptr<void> refusal = GetParam().hold();
    if (!refusal) GTEST_SKIP() << "this machine cannot make the file refuse that way";
    const std::size_t droppedBefore = CUserDatabase::DroppedRows();
    EXPECT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    Say(kLines);
    EXPECT_EQ(Told(1), std::vector<std::string>{"保存失败！"});
    EXPECT_TRUE(StoredChatLines::In(File()).empty());

    GetParam().lift(refusal.get());
    EXPECT_TRUE(EventWait::Until([] { return StoredChatLines::In(File()).size() >= kLines.size(); }));
    EXPECT_EQ(StoredChatLines::In(File()), kLines);
    EXPECT_EQ(Tables(File()), kTables);
    Say({"之后"});
    EXPECT_EQ(StoredChatLines::In(File()).size(), kLines.size() + 1);
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
    EXPECT_EQ(CUserDatabase::DroppedRows(), droppedBefore);
}

INSTANTIATE_TEST_SUITE_P(Ways, RefusedOpeningTest, testing::ValuesIn(kOpeningRefusals),
                         [](const testing::TestParamInfo<OpeningRefusal>& info) { return std::string(info.param.name); });

// A way the file goes away while it is open, and where what it held is then.
struct Removal {
    const char* name;
    std::function<void()> remove;
    // The file that went, where it can still be read; empty when it is gone.
    std::filesystem::path (*wentTo)();
};

void PrintTo(const Removal& removal, std::ostream* out) { *out << removal.name; }

const Removal kRemovals[] = {
    {"Removed", [] { std::filesystem::remove(File()); }, [] { return std::filesystem::path(); }},
    {"Renamed", [] { std::filesystem::rename(File(), Folder() / "old.dat"); },
     [] { return Folder() / "old.dat"; }},
    {"FolderRenamed", [] { std::filesystem::rename(Folder(), Folder().string() + ".old"); },
     [] { return std::filesystem::path(Folder().string() + ".old") / "userdata.dat"; }},
};

class RemovedFileTest : public OwnDatabaseFileTest, public testing::WithParamInterface<Removal> {};

// Lines after the file went are stored in a file made anew at its path, with
// its tables; the file that went keeps what it was given; the operator is
// told once.
TEST_P(RemovedFileTest, LinesAfterwardsGoToAFileMadeAnewAtItsPath) {
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kUserId));
    Say({"之前"});
    GetParam().remove();
    Say(kLines);

    EXPECT_EQ(StoredChatLines::In(File()), kLines);
    EXPECT_EQ(Tables(File()), kTables);
    EXPECT_EQ(ForeignQuery::FirstColumn(File(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    const std::vector<std::string> told = Told(1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind(kMadeAnew, 0), 0u) << told[0];
    EXPECT_EQ(TestFiles::Occurrences(LogFile(), "no longer at its path"), 1u) << TestFiles::Contents(LogFile());
    CUserDatabase::Release();
    if (const std::filesystem::path wentTo = GetParam().wentTo(); !wentTo.empty()) {
        EXPECT_EQ(StoredChatLines::In(wentTo), std::vector<std::string>{"之前"});
    }
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovedFileTest, testing::ValuesIn(kRemovals),
                         [](const testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace own_database_file
