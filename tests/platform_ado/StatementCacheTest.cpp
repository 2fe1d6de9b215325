/*
 * Tests StatementCache, which lends compiled SQLite statements for a connection handle and SQL
 * text as Lease objects. It also tests, through AdoDatabase, how the connection reuses translated
 * Jet text. While a Lease lives, its statement is in use. When the Lease ends, the statement goes
 * back to the cache reset and with its bindings cleared, ready for the next Acquire of the same
 * text. The constructor's number is the capacity. When the cache is full, the least recently used
 * idle statement is dropped, but a statement still lent never is. A second Acquire of text already
 * in use compiles a separate statement.
 */
#include "AdoDatabase.h"
#include "SqliteStatement.h"
#include "StatementCache.h"

#include <gtest/gtest.h>

namespace {

class StatementCacheTest : public testing::Test {
protected:
    void SetUp() override { db.Run(L"CREATE TABLE T(n INTEGER, s VARCHAR(20))"); }
    // This is the raw sqlite3 handle that Acquire compiles against.
    sqlite3* Handle() { return db.connection->Handle(); }
    AdoDatabase db;
};

TEST_F(StatementCacheTest, ALentStatementComesBackResetAndUnbound) {
    StatementCache cache(4);
    db.Run(L"INSERT INTO T(n) VALUES(1)");
    db.Run(L"INSERT INTO T(n) VALUES(2)");
    const SqliteStatement* first = nullptr;
    {
        const StatementCache::Lease select = cache.Acquire(Handle(), "SELECT n, ? FROM T ORDER BY n");
        // The address identifies the compiled statement, so later Acquires can be checked for
        // reuse.
        first = &*select;
        select->Bind(1, _variant_t(L"bound"));
        // The lease ends with the statement mid-walk and bound, which the next lease must not see.
        ASSERT_TRUE(select->Step());
        EXPECT_EQ(static_cast<std::wstring>(select->Value(1)), L"bound");
    }
    const StatementCache::Lease again = cache.Acquire(Handle(), "SELECT n, ? FROM T ORDER BY n");
    EXPECT_EQ(&*again, first) << "compiled once";
    ASSERT_TRUE(again->Step());
    EXPECT_EQ(static_cast<long long>(again->Value(0)), 1) << "starts again from the first row";
    EXPECT_TRUE(again->Value(1).IsNull()) << "the earlier binding is gone";
}

TEST_F(StatementCacheTest, ASecondUserOfAStatementInUseGetsOneOfItsOwn) {
    StatementCache cache(4);
    db.Run(L"INSERT INTO T(n) VALUES(1)");
    // outer stays lent and on its first row while inner runs.
    const StatementCache::Lease outer = cache.Acquire(Handle(), "SELECT n FROM T");
    ASSERT_TRUE(outer->Step());
    {
        const StatementCache::Lease inner = cache.Acquire(Handle(), "SELECT n FROM T");
        EXPECT_NE(&*inner, &*outer);
        ASSERT_TRUE(inner->Step());
        EXPECT_FALSE(inner->Step());
    }
    EXPECT_EQ(static_cast<long long>(outer->Value(0)), 1) << "the outer walk is undisturbed";
    // After inner ends, Size is still 1: the cache keeps one statement for this text.
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(StatementCacheTest, TheLeastRecentlyUsedGoesButNeverOneInUse) {
    StatementCache cache(2);
    const StatementCache::Lease held = cache.Acquire(Handle(), "SELECT 1");
    const SqliteStatement* heldStatement = &*held;
    { cache.Acquire(Handle(), "SELECT 2"); }
    { cache.Acquire(Handle(), "SELECT 3"); }  // needs room: "SELECT 2" goes, the held one stays
    EXPECT_EQ(cache.Size(), 2u);
    // The temporary Lease lives to the end of the full expression, so the compared address is
    // still live.
    EXPECT_NE(&*cache.Acquire(Handle(), "SELECT 1"), heldStatement) << "still in use: a second one is made";
}

TEST_F(StatementCacheTest, ClearedWhileLentTheStatementStillWorks) {
    StatementCache cache(2);
    const StatementCache::Lease lent = cache.Acquire(Handle(), "SELECT 7");
    // Clear empties the cache but does not end the lease; the lent statement keeps working.
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    ASSERT_TRUE(lent->Step());
    EXPECT_EQ(static_cast<long long>(lent->Value(0)), 7);
}

TEST_F(StatementCacheTest, BadTextIsRefusedAndNotKept) {
    StatementCache cache(2);
    // Text that fails to compile throws _com_error and leaves nothing in the cache.
    EXPECT_THROW(cache.Acquire(Handle(), "SELEC nonsense"), _com_error);
    EXPECT_EQ(cache.Size(), 0u);
}

// Through the connection: the same Jet text run again after the schema
// changed means what the new schema says.
TEST_F(StatementCacheTest, ASchemaChangeRetranslatesTheSameText) {
    db.Run(L"CREATE TABLE P(a INTEGER, b INTEGER)");
    db.Run(L"INSERT INTO P VALUES(1, 2)");
    EXPECT_EQ(static_cast<std::wstring>(db.Scalar(L"SELECT a + b FROM P")), L"3");
    db.Run(L"DROP TABLE P");
    db.Run(L"CREATE TABLE P(a VARCHAR(5), b VARCHAR(5))");
    db.Run(L"INSERT INTO P VALUES('1', '2')");
    // With integer columns, + adds and gives 3. After the table is recreated with VARCHAR columns,
    // the same text gives 12, so the old schema's meaning is not reused.
    EXPECT_EQ(static_cast<std::wstring>(db.Scalar(L"SELECT a + b FROM P")), L"12");
}

TEST_F(StatementCacheTest, RepeatedCommandsBindEachRunsOwnValues) {
    // The first row binds non-ASCII text and the second a null variant for s.
    const std::pair<_variant_t, _variant_t> rows[] = {
        {_variant_t(1), _variant_t(L"一二三四五六七八九十")}, {_variant_t(2), _variant_t::Null()}, {_variant_t(3), _variant_t(L"x")}};
    for (const auto& [n, s] : rows) {
        // Each row gets a new command with its own parameters.
        _CommandPtr insert;
        insert.CreateInstance();
        insert->PutRefActiveConnection(db.connection);
        insert->PutCommandText(L"INSERT INTO T(n, s) VALUES(?, ?)");
        insert->GetParameters()->Append(insert->CreateParameter(L"n", adInteger, adParamInput, 4, n));
        insert->GetParameters()->Append(insert->CreateParameter(L"s", adVarChar, adParamInput, 20, s));
        insert->Execute(nullptr, nullptr, adCmdText);
    }
    _RecordsetPtr all = db.connection->Execute(L"SELECT n, s FROM T ORDER BY n", nullptr);
    for (const auto& [n, s] : rows) {
        ASSERT_FALSE(all->EndOfFile());
        EXPECT_EQ(static_cast<long long>(all->GetCollect(0)), static_cast<long long>(n));
        // A stored null must read back as null; only non-null texts are compared.
        EXPECT_EQ(all->GetCollect(1).IsNull(), s.IsNull());
        if (!s.IsNull()) {
            EXPECT_EQ(static_cast<std::wstring>(all->GetCollect(1)), static_cast<std::wstring>(s));
        }
        all->MoveNext();
    }
}

TEST_F(StatementCacheTest, TablesOfKeptStatementsCanStillBeDropped) {
    db.Run(L"INSERT INTO T(n) VALUES(1)");
    EXPECT_EQ(static_cast<long long>(db.Scalar(L"SELECT count(*) FROM T")), 1);
    // The count query has already run once on T, and the drop must still succeed. The same query
    // afterwards throws because the table is gone.
    db.Run(L"DROP TABLE T");
    EXPECT_THROW(db.Scalar(L"SELECT count(*) FROM T"), _com_error);
}

}  // namespace
