/*
 * Reads and writes table Phrase through the shared CUserDatabase instance. All, Containing and
 * RunQuery turn rows into PersonalPhrase values through Read, in type-then-title order. Add,
 * Change and Remove count as done only when the database reports exactly one row touched. Text
 * values travel as bound parameters: PrepareCommand must run first, then the BindText calls in the
 * order of the statement's placeholders.
 */
#include "phrases/PersonalPhrases.h"

#include "common/CUserDatabase.h"
#include "common/LikePattern.h"

namespace {

// Joined with kOrder by a space; Containing places its WHERE clause between the two.
constexpr const char* kPhraseColumns = "SELECT Pid,Ptype,Pname,Pcontent FROM Phrase";
constexpr const char* kOrder = "order by Ptype,Pname";

// Walks from the recordset's current row to its end. A _com_error from GetCollect is not caught
// here; both callers catch it.
std::vector<PersonalPhrase> Read(_RecordsetPtr& rows) {
    std::vector<PersonalPhrase> phrases;
    for (; !rows->EndOfFile(); rows->MoveNext())
        phrases.push_back({static_cast<int>(static_cast<long>(rows->GetCollect(L"Pid"))),
                           CUserDatabase::TextOf(rows->GetCollect(L"Ptype")), CUserDatabase::TextOf(rows->GetCollect(L"Pname")),
                           CUserDatabase::TextOf(rows->GetCollect(L"Pcontent"))});
    // Rows already read are dropped if a later row throws, because the callers return nothing on
    // the exception.
    return phrases;
}

void BindText(const char* column, const std::wstring& text) {
    CUserDatabase::Instance()->AddTextParameter(column, text);
}

}  // namespace

std::vector<PersonalPhrase> PersonalPhrases::All() {
    _RecordsetPtr rows;
    // A failed query and an empty table both give an empty vector, so the caller cannot tell them
    // apart.
    if (!CUserDatabase::Instance()->Query(rows, "%s %s", kPhraseColumns, kOrder)) return {};
    try {
        return Read(rows);
    } catch (const _com_error&) {
        return {};
    }
}

std::optional<std::vector<PersonalPhrase>> PersonalPhrases::Containing(const std::wstring& text) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // Two placeholders, each followed by the escape clause; they are bound below in the same
    // order, Pname then Ptype.
    if (!database.PrepareCommand("%s WHERE Pname LIKE ? %s OR Ptype LIKE ? %s %s", kPhraseColumns, LikePattern::ESCAPE_CLAUSE,
                                 LikePattern::ESCAPE_CLAUSE, kOrder)) {
        return std::nullopt;
    }
    // The same escaped pattern is bound to both placeholders, so a row matches when either column
    // contains the text.
    const std::wstring pattern = LikePattern::Containing(text);
    BindText("Pname", pattern);
    BindText("Ptype", pattern);
    return RunQuery();
}

std::optional<std::vector<PersonalPhrase>> PersonalPhrases::RunQuery() {
    _RecordsetPtr rows;
    // Returns nullopt for -1 or a null recordset, which keeps failure apart from an empty result.
    if (CUserDatabase::Instance()->ExecuteQuery(rows) == -1 || !rows) return std::nullopt;
    try {
        return Read(rows);
    } catch (const _com_error&) {
        return std::nullopt;
    }
}

bool PersonalPhrases::Add(const PersonalPhrase& phrase) {
    if (!CUserDatabase::Instance()->PrepareCommand("INSERT INTO Phrase(Ptype,Pname,Pcontent) VALUES(?,?,?)")) return false;
    BindTexts(phrase);
    // Zero rows, or more than one, also counts as failure.
    return CUserDatabase::Instance()->ExecuteCommand() == 1;
}

bool PersonalPhrases::Change(const PersonalPhrase& phrase) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // The key is formatted into the SQL with %d; only the three texts are bound.
    if (!database.PrepareCommand("UPDATE Phrase SET Ptype=?,Pname=?,Pcontent=? WHERE Pid=%d", phrase.id)) return false;
    BindTexts(phrase);
    return database.ExecuteCommand() == 1;
}

// False as well when no row has this key.
bool PersonalPhrases::Remove(int id) { return CUserDatabase::Instance()->Execute(L"DELETE FROM Phrase WHERE Pid=%d", id) == 1; }

// The order Ptype, Pname, Pcontent matches the placeholders of both the INSERT and the UPDATE.
void PersonalPhrases::BindTexts(const PersonalPhrase& phrase) {
    BindText("Ptype", phrase.type);
    BindText("Pname", phrase.name);
    BindText("Pcontent", phrase.content);
}
