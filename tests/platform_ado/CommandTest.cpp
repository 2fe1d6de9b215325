#include "AdoDatabase.h"

#include <gtest/gtest.h>

namespace {

class CommandTest : public testing::Test {
protected:
    void SetUp() override {
        db.Run(L"CREATE TABLE [Bulletin]([Bid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Uid]\t\t\tINTEGER, "
               L"[BContent]\t\tLONGCHAR,[BTime]\t\t\tDATETIME,[BState]        INTEGER )");
        command.CreateInstance();
        command->PutRefActiveConnection(db.connection);
    }
    void Bind(const wchar_t* name, DataTypeEnum type, const _variant_t& value, long size) {
        command->GetParameters()->Append(command->CreateParameter(name, type, adParamInput, size, value));
    }
    AdoDatabase db;
    _CommandPtr command;
};

TEST_F(CommandTest, BoundTextsRoundTripUnchanged) {
    const std::wstring texts[] = {L"it's", L"'; DROP TABLE Bulletin; --", L"公告：今天下午三点开会", L"?", L""};
    command->PutCommandText(L"INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(7,Now,?,1)");
    for (const std::wstring& text : texts) {
        _CommandPtr insert;
        insert.CreateInstance();
        insert->PutRefActiveConnection(db.connection);
        insert->PutCommandText(command->GetCommandText());
        insert->GetParameters()->Append(insert->CreateParameter(L"BContent", adVarChar, adParamInput,
                                                                static_cast<long>(text.size()), text));
        _variant_t affected;
        insert->Execute(&affected, nullptr, adCmdText);
        EXPECT_EQ(static_cast<long>(affected), 1);
    }
    command->PutCommandText(L"SELECT BContent FROM Bulletin WHERE BContent = ? ORDER BY Bid");
    Bind(L"BContent", adVarChar, texts[2], static_cast<long>(texts[2].size()));
    _variant_t found;
    _RecordsetPtr rows = command->Execute(&found);
    EXPECT_EQ(static_cast<long>(found), 1);
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("BContent")), texts[2]);

    _RecordsetPtr all = db.connection->Execute(L"SELECT BContent FROM Bulletin ORDER BY Bid", nullptr);
    for (const std::wstring& text : texts) {
        ASSERT_FALSE(all->EndOfFile());
        EXPECT_EQ(static_cast<std::wstring>(all->GetCollect(0)), text);
        all->MoveNext();
    }
}

TEST_F(CommandTest, DateAndNumberParametersAreConverted) {
    command->PutCommandText(L"INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(?,?,?,1)");
    Bind(L"Uid", adInteger, L"10000", 0);
    Bind(L"BTime", adDBTimeStamp, L"2009-11-4 8:00", 0);
    Bind(L"BContent", adVarChar, L"x", 1);
    command->Execute(nullptr);
    _RecordsetPtr rows = db.connection->Execute(L"SELECT Uid, BTime FROM Bulletin WHERE BTime < #2009-11-05#", nullptr);
    EXPECT_EQ(static_cast<long>(rows->GetCollect("Uid")), 10000);
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect("BTime")), L"2009-11-04 08:00:00");
}

struct BadCommand {
    const char* name;
    const wchar_t* sql;
    int boundValues;
    const wchar_t* value;
    long size;
};

class CommandFailure : public CommandTest, public testing::WithParamInterface<BadCommand> {};

TEST_P(CommandFailure, RaisesComErrorWithDescriptionAndChangesNothing) {
    command->PutCommandText(GetParam().sql);
    for (int i = 0; i < GetParam().boundValues; ++i) Bind(L"BContent", adVarChar, GetParam().value, GetParam().size);
    try {
        command->Execute(nullptr);
        FAIL() << "no error";
    } catch (const _com_error& error) {
        EXPECT_FALSE(error.Description().empty());
        EXPECT_FALSE(error.Source().empty());
        EXPECT_NE(error.Error(), 0u);
    }
    EXPECT_EQ(static_cast<long>(db.Scalar(L"SELECT count(*) FROM Bulletin")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFailure,
    testing::Values(BadCommand{"MissingValue", L"INSERT INTO Bulletin(BContent) VALUES(?)", 0, L"", 0},
                    BadCommand{"ExtraValue", L"INSERT INTO Bulletin(BContent) VALUES(?)", 2, L"a", 1},
                    BadCommand{"LongerThanSize", L"INSERT INTO Bulletin(BContent) VALUES(?)", 1, L"abcdef", 3},
                    BadCommand{"SyntaxError", L"INSERT INTO Bulletin(BContent VALUES(?)", 1, L"a", 1},
                    BadCommand{"UnknownTable", L"INSERT INTO Nowhere(BContent) VALUES(?)", 1, L"a", 1},
                    BadCommand{"SecondStatement", L"INSERT INTO Bulletin(BContent) VALUES(?); DELETE FROM Bulletin",
                               1, L"a", 1}),
    [](const testing::TestParamInfo<BadCommand>& info) { return info.param.name; });

TEST_F(CommandTest, DateParameterMustHoldADate) {
    command->PutCommandText(L"INSERT INTO Bulletin(BTime) VALUES(?)");
    Bind(L"BTime", adDate, L"not a date", 0);
    EXPECT_THROW(command->Execute(nullptr), _com_error);
}

TEST_F(CommandTest, CommandWithoutConnectionRaises) {
    _CommandPtr loose;
    loose.CreateInstance();
    loose->PutCommandText(L"SELECT 1");
    EXPECT_THROW(loose->Execute(nullptr), _com_error);
    _CommandPtr none;
    EXPECT_THROW(none->Execute(nullptr), _com_error);
}

}  // namespace
