#include "AdoDatabase.h"
#include "ConnectionString.h"
#include "FileRefusal.h"
#include "ForeignReader.h"
#include "TestProgramFolder.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

std::wstring JetString(const std::filesystem::path& file) { return AdoDatabase::ConnectionStringFor(file); }

// What another program's lock kept from happening fails as locked, not as
// some other error.
void ExpectLockedOut(const std::function<void()>& attempt) {
    try {
        attempt();
        ADD_FAILURE() << "done under another program's lock";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), adErrResourceLocked) << WideText::ToUtf8(error.Description());
    }
}

TEST(ConnectionString, ReadsProviderAndQuotedDataSource) {
    const ConnectionString parsed(
        L"Provider=Microsoft.JET.OLEDB.4.0; Data source=\"/tmp/a;b.dat\";Jet OLEDB:Database Password=x;");
    EXPECT_TRUE(parsed.NamesJetProvider());
    EXPECT_EQ(parsed.DataSource(), L"/tmp/a;b.dat");
    EXPECT_FALSE(ConnectionString(L"Provider=SQLOLEDB;Data Source=x").NamesJetProvider());
}

TEST(Catalog, CreatesAnOpenDatabaseOnceOnly) {
    const auto file = TestProgramFolder::Path() / "new.dat";
    ADOX::_CatalogPtr catalog;
    catalog.CreateInstance();
    _ConnectionPtr made = catalog->Create(JetString(file));
    EXPECT_EQ(made->GetState(), adStateOpen);
    EXPECT_TRUE(std::filesystem::file_size(file) > 0);
    EXPECT_THROW(catalog->Create(JetString(file)), _com_error);
    EXPECT_THROW(catalog->Create(JetString(TestProgramFolder::Path() / "no-folder" / "x.dat")), _com_error);
}

TEST(Connection, OpenRefusesWhatIsNoDatabase) {
    const auto text = TestProgramFolder::Path() / "text.dat";
    std::ofstream(text) << "this is not a database file, just some words that fill a page of text";
    const std::wstring refused[] = {JetString(text), JetString(TestProgramFolder::Path() / "missing.dat"),
                                    L"Provider=SQLOLEDB;Data Source=" + text.wstring(), L"Provider=Microsoft.Jet.OLEDB.4.0"};
    for (const std::wstring& connectionString : refused) {
        _ConnectionPtr connection;
        connection.CreateInstance();
        try {
            connection->Open(connectionString, L"", L"", adOptionUnspecified);
            ADD_FAILURE() << "opened " << WideText::ToUtf8(connectionString);
        } catch (const _com_error& error) {
            EXPECT_FALSE(error.Description().empty());
            EXPECT_EQ(connection->GetState(), adStateClosed);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(TestProgramFolder::Path() / "missing.dat"));
}

TEST(Connection, ExecuteReportsRowsAffectedAndClosedConnectionRaises) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a INTEGER)");
    EXPECT_EQ(db.Run(L"INSERT INTO t(a) VALUES(1)"), 1);
    db.Run(L"INSERT INTO t(a) VALUES(2)");
    EXPECT_EQ(db.Run(L"UPDATE t SET a = a + 10"), 2);
    EXPECT_EQ(db.Run(L"SELECT a FROM t"), 2);
    _RecordsetPtr none = db.connection->Execute(L"DELETE FROM t WHERE a = 11", nullptr);
    EXPECT_EQ(none->GetState(), adStateClosed);
    db.connection->Close();
    EXPECT_EQ(db.connection->GetState(), adStateClosed);
    EXPECT_THROW(db.Run(L"SELECT a FROM t"), _com_error);
}

TEST(Connection, ModeReadOpensForReadingOnly) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a INTEGER)");
    db.Run(L"INSERT INTO t(a) VALUES(1)");
    db.connection->Close();
    EXPECT_TRUE(ConnectionString(L"Provider=Microsoft.Jet.OLEDB.4.0;Mode=Read").ReadOnly());
    EXPECT_FALSE(ConnectionString(L"Provider=Microsoft.Jet.OLEDB.4.0;Mode=ReadWrite").ReadOnly());
    _ConnectionPtr reader;
    reader.CreateInstance();
    reader->Open(JetString(db.file) + L";Mode=Read", L"", L"", adOptionUnspecified);
    EXPECT_EQ(static_cast<long>(reader->Execute(L"SELECT count(*) FROM t", nullptr)->GetCollect(0L)), 1);
    EXPECT_THROW(reader->Execute(L"INSERT INTO t(a) VALUES(2)", nullptr), _com_error);
}

// Another program reading the file in its rollback journal: a write waits
// for it as long as it is told to, and one it keeps out for longer fails.
TEST(Connection, WriteWaitsForAnotherProgramReadingTheFileAsLongAsItIsTold) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a INTEGER)");
    db.connection->SetLockWait(10000);
    {
        const ReaderForAWhile reader(db.file, std::chrono::milliseconds(300));
        ASSERT_TRUE(reader.Held());
        EXPECT_EQ(db.Run(L"INSERT INTO t(a) VALUES(1)"), 1);
    }
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM t")), 1);
}

TEST(Connection, WriteKeptOutLongerThanItWaitsFailsAsLocked) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a INTEGER)");
    ForeignReader reader(db.file);
    ASSERT_TRUE(reader.Holds());
    ExpectLockedOut([&] { db.Run(L"INSERT INTO t(a) VALUES(1)"); });
    reader.End();
    EXPECT_EQ(db.Run(L"INSERT INTO t(a) VALUES(1)"), 1);
}

// In the write-ahead journal another program's reading keeps no write out,
// and the switch is refused while a reader holds the rollback journal.
TEST(Connection, WriteAheadLogLetsWritesThroughWhileAnotherProgramReads) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a INTEGER)");
    {
        ForeignReader reader(db.file);
        ASSERT_TRUE(reader.Holds());
        ExpectLockedOut([&] { db.connection->UseWriteAheadLog(); });
    }
    db.connection->UseWriteAheadLog();
    ForeignReader reader(db.file);
    ASSERT_TRUE(reader.Holds());
    EXPECT_EQ(db.Run(L"INSERT INTO t(a) VALUES(1)"), 1);
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM t")), 1);
}

struct RefusalCase {
    FileRefusal::Kind kind;
    unsigned error;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { PrintTo(refusal.kind, out); }

class RefusedFileTest : public testing::TestWithParam<RefusalCase> {};

// A write the file or its disk refuses fails with the error that says why,
// one that a later try may get past, and it does once the file takes writes.
TEST_P(RefusedFileTest, AWriteFailsWithTheReasonUntilTheFileTakesItAgain) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a LONGCHAR)");
    // Longer than a page: it needs a new one.
    const std::vector<_variant_t> row = {_variant_t(std::wstring(5000, L'x'))};
    FileRefusal refusal(GetParam().kind, db.file, [&](const std::wstring& sql) { db.Run(sql); });
    if (!refusal.Held()) GTEST_SKIP() << "this machine cannot make a file refuse writes that way";
    try {
        db.connection->Apply(L"INSERT INTO t(a) VALUES(?)", row);
        ADD_FAILURE() << "written while refused";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), GetParam().error) << WideText::ToUtf8(error.Description());
        EXPECT_TRUE(IsRefusalOfTheFile(error.Error()));
    }
    refusal.Lift();
    EXPECT_EQ(db.connection->Apply(L"INSERT INTO t(a) VALUES(?)", row), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedFileTest,
                         testing::Values(RefusalCase{FileRefusal::Kind::Locked, adErrResourceLocked},
                                         RefusalCase{FileRefusal::Kind::DiskFull, adErrOutOfSpace},
                                         RefusalCase{FileRefusal::Kind::Moved, adErrPermissionDenied},
                                         RefusalCase{FileRefusal::Kind::JournalRefused, adErrOpeningFile},
                                         RefusalCase{FileRefusal::Kind::Unwritable, adErrWriteFile}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return testing::PrintToString(info.param);
                         });

// What no later try gets past is no refusal of the file.
TEST(Connection, AFaultOfTheStatementIsNoRefusalOfTheFile) {
    AdoDatabase db;
    db.Run(L"CREATE TABLE t(a INTEGER NOT NULL)");
    for (const wchar_t* statement : {L"INSERT INTO nowhere(a) VALUES(1)", L"INSERT INTO t(a) VALUES(NULL)"}) {
        try {
            db.Run(statement);
            ADD_FAILURE() << WideText::ToUtf8(statement);
        } catch (const _com_error& error) {
            EXPECT_FALSE(IsRefusalOfTheFile(error.Error())) << WideText::ToUtf8(error.Description());
        }
    }
}

TEST(Connection, KnowsTheStringItWasOpenedWith) {
    AdoDatabase db;
    EXPECT_EQ(db.connection->GetConnectionString(), JetString(db.file));
    db.connection->Close();
    EXPECT_EQ(db.connection->GetConnectionString(), L"");
}

}  // namespace
