/*
 * Exercises the ADO-style recordset layer against an AdoDatabase whose SetUp creates two tables,
 * LeaveWord and Phrase. Phrase has a COUNTER key, and the tests expect added rows to get Pid 1, 2,
 * 3 and so on. Each test opens a keyset, optimistically locked set through OpenSet and fills it
 * through AddPhrase. It then checks cursor movement, the BOF and EndOfFile flags, RecordCount,
 * pending edits, deletes, Find, value kinds and read-only queries. Names joins every Pname with
 * semicolons, so one string shows both which rows exist and their order.
 */
#include "AdoDatabase.h"
#include "WideText.h"

#include <gtest/gtest.h>

namespace {

class RecordsetTest : public testing::Test {
protected:
    void SetUp() override {
        // The column definitions use Jet-style types and tab separators. Phrase's COUNTER column
        // is what numbers the Pid values that later tests check.
        db.Run(L"CREATE TABLE [LeaveWord]([Lwname]\t\tVARCHAR(255),[Lwdate]\t\tDATETIME,[Email]\t\t\tVARCHAR(255),"
               L"[Tel]\t\t\tVARCHAR(255),[Content]\t\tLONGCHAR,[State]\t\t\tINTEGER)");
        db.Run(L"CREATE TABLE [Phrase]([Pid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Ptype]\t\t\tLONGCHAR,"
               L"[Pname]\t\t\tLONGCHAR,[Pcontent]\t\tLONGCHAR)");
    }
    // adOpenKeyset allows moving backwards and by count, and adLockOptimistic allows AddNew, edits
    // and Delete. A failing Open throws _com_error out of this helper, which ClosedSetRefusesUse
    // relies on.
    _RecordsetPtr OpenSet(const wchar_t* sql) {
        _RecordsetPtr rows;
        rows.CreateInstance();
        rows->Open(sql, db.connection, adOpenKeyset, adLockOptimistic, adCmdUnknown);
        return rows;
    }
    // Adds one row and writes it with Update. One field is set through PutCollect and another
    // through Fields with a lowercase name, so every insert also exercises case-insensitive
    // lookup. After Update the new row stays current, which is why tests can read its Pid right
    // away.
    void AddPhrase(_RecordsetPtr& rows, const wchar_t* type, const wchar_t* name) {
        rows->AddNew();
        rows->PutCollect("Ptype", type);
        rows->GetFields()->GetItem(L"pname")->PutValue(name);
        rows->PutCollect("Pcontent", L"内容 it's");
        rows->Update();
    }
    // Leaves the cursor at EndOfFile. For example, rows a and c give "a;c;".
    std::wstring Names(_RecordsetPtr& rows) {
        std::wstring names;
        for (rows->MoveFirst(); !rows->EndOfFile(); rows->MoveNext())
            names += static_cast<std::wstring>(rows->GetCollect("Pname")) + L";";
        return names;
    }
    AdoDatabase db;
};

// On an empty set both BOF and EndOfFile hold, and there is no current row to read or move past.
// The field list still describes all four Phrase columns.
TEST_F(RecordsetTest, EmptySetIsAtBothEnds) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    EXPECT_TRUE(rows->BOF());
    EXPECT_TRUE(rows->EndOfFile());
    EXPECT_EQ(rows->RecordCount(), 0);
    EXPECT_EQ(rows->GetFields()->GetCount(), 4);
    EXPECT_THROW(rows->GetCollect("Pname"), _com_error);
    EXPECT_THROW(rows->MoveNext(), _com_error);
}

TEST_F(RecordsetTest, AddNewStoresRowsAndReadsBackTheirCounter) {
    _RecordsetPtr rows = OpenSet(L"SELECT Pid,Ptype,Pname,Pcontent FROM Phrase order by Ptype,Pname");
    AddPhrase(rows, L"t", L"first");
    // The set stays on the added row, so its counter can be read by name here and by ordinal 0
    // below.
    EXPECT_EQ(static_cast<long>(rows->GetCollect("Pid")), 1);
    AddPhrase(rows, L"t", L"second");
    EXPECT_EQ(static_cast<long>(rows->GetCollect(0)), 2);
    EXPECT_EQ(rows->RecordCount(), 2);

    // A second set sees both rows. Ordered by Pid descending, MoveLast lands on the first row
    // added.
    _RecordsetPtr again = OpenSet(L"SELECT * FROM Phrase order by Pid desc");
    EXPECT_EQ(Names(again), L"second;first;");
    again->MoveLast();
    EXPECT_EQ(static_cast<std::wstring>(again->GetCollect("Pcontent")), L"内容 it's");
    // Under SELECT * the ordinals follow the table definition, so index 1 is Ptype.
    EXPECT_EQ(again->GetFields()->GetItem(1)->GetName(), L"Ptype");
}

TEST_F(RecordsetTest, WalkMovesBothWaysAndByCount) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) AddPhrase(rows, L"t", name);
    rows->MoveFirst();
    // From the first row, Move(2) counts forward two rows: a to c.
    rows->Move(2);
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("Pname")), L"c");
    rows->MovePrevious();
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("Pname")), L"b");
    rows->MovePrevious();
    // From b, two steps back pass a and land before it, which sets BOF but not EndOfFile.
    rows->MovePrevious();
    EXPECT_TRUE(rows->BOF());
    EXPECT_FALSE(rows->EndOfFile());
    rows->MoveFirst();
    // Moving past the last row does not throw; the cursor stops at EndOfFile.
    rows->Move(10);
    EXPECT_TRUE(rows->EndOfFile());
}

TEST_F(RecordsetTest, ChangesAreWrittenByUpdateOrByMovingOn) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    for (const wchar_t* name : {L"a", L"b"}) AddPhrase(rows, L"t", name);
    rows->MoveFirst();
    rows->PutCollect("Pname", L"A2");
    // MoveNext writes the pending edit to the first row before leaving it; the second row's edit
    // is written by the explicit Update.
    rows->MoveNext();
    rows->PutCollect("Pname", L"B2");
    rows->Update();
    _RecordsetPtr again = OpenSet(L"SELECT * FROM Phrase order by Pid");
    EXPECT_EQ(Names(again), L"A2;B2;");
}

TEST_F(RecordsetTest, DeletedRowStaysCurrentUntilTheMoveSoDeletingAllReachesEveryRow) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    for (const wchar_t* name : {L"a", L"b", L"c"}) AddPhrase(rows, L"t", name);
    rows->MoveFirst();
    rows->Move(1);
    // Deletes b, the second of three rows.
    rows->Delete(adAffectCurrent);
    // The deleted row is still current, but its values can no longer be read.
    EXPECT_THROW(rows->GetCollect("Pname"), _com_error);
    // The count drops at once, and later walks skip the deleted row.
    EXPECT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(Names(rows), L"a;c;");

    // Because a deleted row stays current until MoveNext, this loop removes every row rather than
    // every second one. The count query confirms that none remain.
    for (rows->MoveFirst(); !rows->EndOfFile(); rows->MoveNext()) {
        rows->Delete(adAffectCurrent);
        rows->Update();
    }
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM Phrase")), 0);
}

TEST_F(RecordsetTest, FindSeeksForwardFromTheCurrentRow) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    for (const wchar_t* name : {L"a", L"b", L"c", L"b"}) AddPhrase(rows, L"t", name);
    rows->MoveFirst();
    // A quoted '3' still matches the integer Pid 3, which is row c.
    rows->Find(L"Pid = '3'");
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("Pname")), L"c");
    rows->MoveFirst();
    // Matching ignores case, so 'B' finds the first b, Pid 2.
    rows->Find(L"Pname = 'B'");
    EXPECT_EQ(static_cast<long>(rows->GetCollect("Pid")), 2);
    // A skip count of 1 starts from the row after the current one, so the next b, Pid 4, is found.
    // The bracketed column name is accepted.
    rows->Find(L"[Pname] = 'b'", 1);
    EXPECT_EQ(static_cast<long>(rows->GetCollect("Pid")), 4);
    // When nothing matches, the cursor is left at EndOfFile.
    rows->Find(L"Pname like 'x%'");
    EXPECT_TRUE(rows->EndOfFile());
    rows->MoveLast();
    // Searching backward from the last row, Pid 4, the first row with a Pid below 3 is Pid 2.
    rows->Find(L"Pid < 3", 0, adSearchBackward);
    EXPECT_EQ(static_cast<long>(rows->GetCollect("Pid")), 2);
    // A value that cannot be compared with the counter, and a column that does not exist, both
    // throw.
    EXPECT_THROW(rows->Find(L"Pid = 'abc'"), _com_error);
    EXPECT_THROW(rows->Find(L"Nope = 1"), _com_error);
}

TEST_F(RecordsetTest, DateFieldsTakeDateTextsAndRefuseOthers) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM LeaveWord ORDER BY Lwdate DESC");
    rows->AddNew();
    // The text has a one-digit day and hour. It reads back as a Date-kind value whose text is
    // zero-padded.
    rows->PutCollect("Lwdate", L"2009-11-4 9:05:00");
    rows->PutCollect("State", 1);
    rows->Update();
    EXPECT_EQ(rows->GetCollect("Lwdate").GetKind(), _variant_t::Kind::Date);
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("Lwdate")), L"2009-11-04 09:05:00");
    // Columns never set on the new row read as null.
    EXPECT_TRUE(rows->GetCollect("Email").IsNull());
    rows->AddNew();
    // Text that does not read as a date is refused as soon as it is put, before any Update.
    EXPECT_THROW(rows->PutCollect("Lwdate", L"yesterday"), _com_error);
}

TEST_F(RecordsetTest, QueriesOverSeveralTablesOrGroupsAreReadOnly) {
    _RecordsetPtr phrases = OpenSet(L"SELECT * FROM Phrase");
    AddPhrase(phrases, L"t", L"a");
    // Aggregate, grouped and two-table queries must refuse AddNew even under optimistic locking.
    // The plain single-table query is opened read-only so that it must refuse as well.
    for (const wchar_t* sql : {L"SELECT max(Pid) as id FROM Phrase", L"SELECT Ptype FROM Phrase GROUP BY Ptype",
                               L"SELECT p.Pname FROM Phrase p, LeaveWord l", L"SELECT Pname FROM Phrase"}) {
        _RecordsetPtr rows;
        rows.CreateInstance();
        const bool readOnly = std::wstring(sql) == L"SELECT Pname FROM Phrase";
        rows->Open(sql, db.connection, adOpenKeyset, readOnly ? adLockReadOnly : adLockOptimistic, adCmdUnknown);
        // The SQL is streamed as UTF-8 so that a failure names the query.
        EXPECT_THROW(rows->AddNew(), _com_error) << WideText::ToUtf8(sql);
    }
}

TEST_F(RecordsetTest, ClosedSetRefusesUse) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    EXPECT_EQ(rows->GetState(), adStateOpen);
    rows->Close();
    EXPECT_EQ(rows->GetState(), adStateClosed);
    // After Close, even reading EndOfFile throws.
    EXPECT_THROW(rows->EndOfFile(), _com_error);
    // A query on a missing table throws from Open, inside OpenSet.
    EXPECT_THROW(OpenSet(L"SELECT * FROM Nowhere"), _com_error);
}

// Every kind of value SQLite can hold reads back the same, in a set that can
// be updated, in a read-only one and in one that a statement returns.
TEST_F(RecordsetTest, ValuesReadBackAsStoredInEveryKindOfSet) {
    db.Run(L"CREATE TABLE Mixed(Id INTEGER, Real DOUBLE, Word VARCHAR(20), Stamp DATETIME, Data BLOB)");
    db.Run(L"INSERT INTO Mixed VALUES(-7, 2.5, '客服 it''s', '2009-11-04 09:05:00', X'616263')");
    // The second row holds nulls, an empty string, and a DATETIME column holding text that is not
    // a date.
    db.Run(L"INSERT INTO Mixed VALUES(NULL, NULL, '', 'not a date', NULL)");
    // Reads every row and column by ordinal, writing "null" for nulls and tagging Date-kind
    // values. The expected string therefore shows both value and kind: the non-date Stamp text
    // comes back as plain text without the tag.
    const auto read = [](_RecordsetPtr& rows) {
        std::wstring seen;
        for (rows->MoveFirst(); !rows->EndOfFile(); rows->MoveNext()) {
            for (long column = 0; column < rows->GetFields()->GetCount(); ++column) {
                const _variant_t value = rows->GetCollect(column);
                seen += value.IsNull() ? L"null" : static_cast<std::wstring>(value);
                seen += value.GetKind() == _variant_t::Kind::Date ? L"(date);" : L";";
            }
        }
        return seen;
    };
    const std::wstring expected =
        L"-7;2.5;客服 it's;2009-11-04 09:05:00(date);abc;null;null;;not a date;null;";
    _RecordsetPtr updatable = OpenSet(L"SELECT * FROM Mixed");
    EXPECT_EQ(read(updatable), expected);
    _RecordsetPtr readOnly;
    readOnly.CreateInstance();
    // A forward-only, read-only set must read the same values as the updatable one.
    readOnly->Open(L"SELECT * FROM Mixed", db.connection, adOpenForwardOnly, adLockReadOnly, adCmdText);
    EXPECT_EQ(read(readOnly), expected);
    // Execute hands back its set directly from the connection.
    _RecordsetPtr returned = db.connection->Execute(L"SELECT * FROM Mixed", nullptr, adCmdText);
    EXPECT_EQ(read(returned), expected);
}

// Rows changed in the middle of a large set keep their neighbours as they were.
TEST_F(RecordsetTest, ManyRowsWalkFindAndChange) {
    constexpr int kRows = 2000;
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    db.Run(L"BEGIN");  // one write to disk for all rows
    // Names run from 名0 upward while Pid counts from 1, so each row's Pid is its name number plus
    // 1.
    for (int i = 0; i < kRows; ++i) AddPhrase(rows, L"t", (L"名" + std::to_wstring(i)).c_str());
    db.Run(L"COMMIT");
    _RecordsetPtr again = OpenSet(L"SELECT Pid, Pname FROM Phrase ORDER BY Pid");
    EXPECT_EQ(again->RecordCount(), kRows);
    again->MoveFirst();
    again->Find(L"Pname = '名1234'");
    ASSERT_FALSE(again->EndOfFile());
    // 名1234 is the 1235th row added, hence Pid 1235.
    EXPECT_EQ(static_cast<long>(again->GetCollect("Pid")), 1235);
    // The new name is longer than the old one; this edit is written by MoveNext, and the
    // neighbour's shorter name by Update.
    again->PutCollect("Pname", L"a much longer name than the one before");
    again->MoveNext();
    again->PutCollect("Pname", L"x");
    again->Update();
    int checked = 0;
    // Every row is checked. Only 1235 and 1236 changed; for example, id 1237 must still hold
    // 名1236.
    for (again->MoveFirst(); !again->EndOfFile(); again->MoveNext(), ++checked) {
        const long id = static_cast<long>(again->GetCollect("Pid"));
        const std::wstring expected = id == 1235   ? L"a much longer name than the one before"
                                      : id == 1236 ? L"x"
                                                   : L"名" + std::to_wstring(id - 1);
        ASSERT_EQ(static_cast<std::wstring>(again->GetCollect("Pname")), expected) << id;
    }
    EXPECT_EQ(checked, kRows);
    // The next set takes over the buffers of one that went.
    again.Release();
    rows.Release();
    // Pid 1 and 2 must still hold their first names.
    _RecordsetPtr small = OpenSet(L"SELECT Pid, Pname FROM Phrase WHERE Pid <= 2 ORDER BY Pid");
    EXPECT_EQ(small->RecordCount(), 2);
    EXPECT_EQ(Names(small), L"名0;名1;");
}

TEST_F(RecordsetTest, FieldsAreFoundByNameWhateverTheCaseOrByIndex) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    AddPhrase(rows, L"t", L"a");
    // Aliases, one of them non-ASCII, become the field names.
    _RecordsetPtr named = OpenSet(L"SELECT Pid, Pname AS 名称, Ptype AS Typ FROM Phrase");
    EXPECT_EQ(static_cast<std::wstring>(named->GetCollect("名称")), L"a");
    // The narrow and wide forms of the same name find the same field.
    EXPECT_EQ(static_cast<std::wstring>(named->GetCollect(L"名称")), L"a");
    // tYP and TYP match the alias Typ regardless of case, whether passed as text or as a variant.
    EXPECT_EQ(static_cast<std::wstring>(named->GetCollect("tYP")), L"t");
    EXPECT_EQ(static_cast<std::wstring>(named->GetCollect(_variant_t(L"TYP"))), L"t");
    // Ordinals are accepted as long, size_t and int; index 2 is Typ.
    EXPECT_EQ(static_cast<long>(named->GetCollect(0L)), 1);
    EXPECT_EQ(static_cast<std::wstring>(named->GetCollect(size_t{2})), L"t");
    // A prefix, a longer name, a malformed name and the empty name are not matched, and each
    // throws.
    for (const char* wrong : {"Ty", "Typo", "T\x80P", ""}) EXPECT_THROW(named->GetCollect(wrong), _com_error) << wrong;
    // There are only three fields, so index 3 is past the end.
    EXPECT_THROW(named->GetCollect(3), _com_error);
}

TEST_F(RecordsetTest, DeletingTheFirstRowsLeavesTheRestCountedAndReachable) {
    _RecordsetPtr rows = OpenSet(L"SELECT * FROM Phrase");
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"}) AddPhrase(rows, L"t", name);
    rows->MoveFirst();
    // Each pass deletes the current row and then moves on, removing a, b and c.
    for (int i = 0; i < 3; ++i) {
        rows->Delete(adAffectCurrent);
        rows->MoveNext();
    }
    // Only d remains, and the cursor sits on it rather than at BOF.
    EXPECT_EQ(rows->RecordCount(), 1);
    EXPECT_FALSE(rows->BOF());
    EXPECT_EQ(Names(rows), L"d;");
    rows->MoveFirst();
    // Deleting the last remaining row and moving on leaves an empty set: at both ends, with a
    // count of 0.
    rows->Delete(adAffectCurrent);
    rows->MoveNext();
    EXPECT_TRUE(rows->EndOfFile());
    EXPECT_TRUE(rows->BOF());
    EXPECT_EQ(rows->RecordCount(), 0);
}

}  // namespace
