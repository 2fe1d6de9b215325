/*
 * Copies the robot's knowledge between the operator's database and a separate knowledge file.
 * Export creates an empty file and opens it through the Jet OLE DB provider. It creates the
 * knowledge tables, copies [Group], Problem and Answer row by row with kTables as the column plan,
 * then makes sure the taught group has a name; if any step fails, the file is removed. Import
 * opens the file for reading only and checks that every kTables column exists. It then maps each
 * file group to a local group number by name through LocalGroup and merges that group's question
 * and answer pairs through RobotKnowledge.
 */
#include "robot/KnowledgeFile.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CUtility.h"
#include "WideText.h"
#include "chat/RobotKnowledge.h"
#include "common/CUserDatabase.h"

namespace {

constexpr int kMaxTextLength = 500;
const std::wstring kCustomGroupName = L"自定义";

// A table copied column by column: numbers placed in the statement, texts bound.
struct Table {
    const char* name;
    // These columns are written into the SQL text as integers or NULL. They come first, both in
    // ColumnList and in the VALUES list.
    std::vector<const char*> numbers;
    // These columns are bound as text parameters and always come after the numbers. Every table
    // here has at least one, so the VALUES list never ends on a comma.
    std::vector<const char*> texts;
};

// Export copies the tables, and Import checks them, in this order.
const Table kTables[] = {
    {"[Group]", {"GId"}, {"GName"}},
    {"Problem", {"PId", "GId"}, {"Problem", "ProblemSpell"}},
    {"Answer", {"AId", "PId", "GId"}, {"Answer"}},
};

std::wstring ConnectionTo(const std::wstring& path) {
    return L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + path + L"\"";
}

std::string SqlNumberOf(const _variant_t& value) {
    // A NULL column becomes the SQL word NULL; any other value is read as a long.
    return value.IsNull() ? std::string("NULL") : std::to_string(static_cast<long>(value));
}

std::string ColumnList(const Table& table) {
    std::string columns;
    // Numbers come first, then texts, the same order CopyRow builds its values in. For Problem
    // this gives "PId,GId,Problem,ProblemSpell".
    for (const auto* list : {&table.numbers, &table.texts}) {
        for (const char* column : *list) {
            if (!columns.empty()) columns += ',';
            columns += column;
        }
    }
    return columns;
}

bool CopyRow(CUserDatabase& target, const Table& table, _RecordsetPtr& row) {
    std::string values;
    // For an Answer row with AId 7, PId 3 and no GId, this gives "INSERT INTO
    // Answer(AId,PId,GId,Answer) VALUES(7,3,NULL,?)", and the answer text is then bound to the one
    // marker.
    for (const char* column : table.numbers) values += SqlNumberOf(row->GetCollect(WideText::FromUtf8(column).c_str())) + ",";
    for (std::size_t at = 0; at < table.texts.size(); ++at) values += at == 0 ? "?" : ",?";
    if (!target.PrepareCommand("INSERT INTO %s(%s) VALUES(%s)", table.name, ColumnList(table).c_str(), values.c_str()))
        return false;
    for (const char* column : table.texts)
        target.AddTextParameter(column, CUserDatabase::StoredTextOf(row->GetCollect(WideText::FromUtf8(column).c_str())));
    // The copy of a row succeeds only when exactly one row went in.
    return target.ExecuteCommand() == 1;
}

bool CopyTable(CUserDatabase& target, const Table& table) {
    _RecordsetPtr rows;
    // The rows are read from the operator's database, not from target.
    if (!CUserDatabase::Instance()->Query(rows, "SELECT %s FROM %s", ColumnList(table).c_str(), table.name))
        return false;
    try {
        for (; !rows->EndOfFile(); rows->MoveNext()) {
            if (!CopyRow(target, table, rows)) return false;
        }
    } catch (const _com_error&) {
        return false;
    }
    return true;
}

// A pair of the file the operator's robot could not use.
bool Unreadable(const std::wstring& question, const std::wstring& spell, const _variant_t& group,
                const std::wstring& answer) {
    CUtility& utility = *CUtility::Instance();
    // A row is refused for any empty text, a question without a group, or a question or answer
    // that GetStringLen measures over kMaxTextLength.
    return question.empty() || spell.empty() || answer.empty() || group.IsNull() ||
           utility.GetStringLen(question) > kMaxTextLength || utility.GetStringLen(answer) > kMaxTextLength;
}

}  // namespace

// ---------------------------------------------------------------- export

int KnowledgeFile::Export(const std::wstring& path) {
    const std::string file = WideText::ToUtf8(path);
    if (!CUserDatabase::CreateEmptyFile(file)) return EIO;
    bool written = false;
    {
        // Target is closed, and leaves this scope, before any removal below.
        CUserDatabase target;
        written = target.Open(ConnectionTo(path).c_str()) && target.CreateKnowledgeTables() && CopyKnowledge(target);
        target.Close();
    }
    if (written) return 0;
    std::error_code ignored;
    // Errors of the removal are ignored; EIO is returned either way.
    std::filesystem::remove(file, ignored);
    return EIO;
}

// The file names the custom group, so that what the operator taught moves
// with it, even when the operator's database never named that group.
bool KnowledgeFile::CopyKnowledge(CUserDatabase& target) {
    for (const Table& table : kTables) {
        if (!CopyTable(target, table)) return false;
    }
    _RecordsetPtr custom;
    if (!target.Query(custom, "SELECT GId FROM [Group] WHERE GId=%ld", RobotKnowledge::TAUGHT_GROUP)) return false;
    // The group is already there when the operator's own [Group] table had it, so nothing is
    // added.
    if (!custom->EndOfFile()) return true;
    if (!target.PrepareCommand("INSERT INTO [Group](GId,GName) VALUES(%ld,?)", RobotKnowledge::TAUGHT_GROUP))
        return false;
    target.AddTextParameter("GName", kCustomGroupName);
    return target.ExecuteCommand() == 1;
}

// ---------------------------------------------------------------- import

KnowledgeFile::ImportResult KnowledgeFile::Import(const std::wstring& path) {
    CUserDatabase file;
    // ";Mode=Read" opens the connection for reading only.
    if (!file.Open((ConnectionTo(path) + L";Mode=Read").c_str())) return ImportResult::CannotOpen;
    _RecordsetPtr groups;
    // A file that lacks any table or column is rejected before any group is made locally.
    if (!HasKnowledgeColumns(file) || !file.Query(groups, "SELECT GId,GName FROM [Group] ORDER BY GId")) {
        file.Close();
        return ImportResult::NotKnowledge;
    }
    // local carries over from one group to the next; LocalGroup overwrites it whenever it finds or
    // adds a group.
    long local = 0;
    for (; !groups->EndOfFile(); groups->MoveNext()) {
        const _variant_t group = groups->GetCollect(L"GId");
        // Rows without a number are skipped, and so are groups LocalGroup could neither find nor
        // add.
        if (group.IsNull() || !LocalGroup(CUserDatabase::StoredTextOf(groups->GetCollect(L"GName")), local)) continue;
        const int fileGroup = static_cast<int>(static_cast<long>(group));
        ImportGroupPairs(fileGroup, static_cast<int>(local), &file);
    }
    const int learned = RobotKnowledge::LEARNED_GROUP;
    // The learned group is imported once more, under its own number on both sides.
    ImportGroupPairs(learned, learned, &file);
    file.Close();
    return ImportResult::Imported;
}

bool KnowledgeFile::HasKnowledgeColumns(CUserDatabase& file) {
    for (const Table& table : kTables) {
        _RecordsetPtr none;
        // WHERE 1=0 returns no rows, so the query fails only when a table or column is missing.
        if (!file.Query(none, "SELECT %s FROM %s WHERE 1=0", ColumnList(table).c_str(), table.name)) return false;
    }
    return true;
}

// A group unknown here takes the number after the largest; into an empty
// table it takes the number before (0 for the first).
bool KnowledgeFile::LocalGroup(const std::wstring& name, long& local) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT GId FROM [Group] WHERE GName=?")) return false;
    database.AddTextParameter("GName", name);
    _RecordsetPtr known;
    if (database.ExecuteQuery(known) == -1) return false;
    if (!known->EndOfFile()) {
        local = static_cast<long>(known->GetCollect(L"GId"));
        return true;
    }
    _RecordsetPtr largest;
    if (!database.Query(largest, "SELECT max(GId) as g FROM [Group]")) return false;
    const _variant_t most = largest->GetCollect(L"g");
    // An empty table gives NULL, which leaves local as the caller passed it. Otherwise a largest
    // number of 7 gives 8.
    if (!most.IsNull()) local = static_cast<long>(most) + 1;
    if (!database.PrepareCommand("INSERT INTO [Group](GId,GName) VALUES(%ld,?)", local)) return false;
    database.AddTextParameter("GName", name);
    return database.ExecuteCommand() == 1;
}

void KnowledgeFile::ImportGroupPairs(const int& fileGroup, int localGroup, CUserDatabase* file) {
    _RecordsetPtr pairs;
    // Each row is one answer of the file's group together with its question. Ordering by AId keeps
    // the file's answer order.
    if (!file->Query(pairs,
                     "SELECT Problem,ProblemSpell,p.GId AS QG,Answer FROM Problem p,Answer a WHERE p.PId=a.PId and "
                     "a.GId=%d ORDER BY a.AId",
                     fileGroup))
        return;
    for (; !pairs->EndOfFile(); pairs->MoveNext()) {
        const std::wstring question = CUserDatabase::StoredTextOf(pairs->GetCollect(L"Problem"));
        const std::wstring spell = CUserDatabase::StoredTextOf(pairs->GetCollect(L"ProblemSpell"));
        const _variant_t group = pairs->GetCollect(L"QG");
        const std::wstring answer = CUserDatabase::StoredTextOf(pairs->GetCollect(L"Answer"));
        std::optional<RobotKnowledge::Stored> known;
        // A question without a group reads as 0, though Unreadable already refuses such a row.
        const long questionGroup = group.IsNull() ? 0 : static_cast<long>(group);
        const bool usable = !Unreadable(question, spell, group, answer) &&
                            (questionGroup == RobotKnowledge::LEARNED_GROUP || questionGroup == fileGroup) &&
                            RobotKnowledge::QuestionByText(question, known);
        // Only questions both sides learned take answers; the operator's own stay as they are.
        const bool shared = known && known->group == RobotKnowledge::LEARNED_GROUP &&
                            questionGroup == RobotKnowledge::LEARNED_GROUP;
        // A value of -1 means no question takes this answer. A usable new question is added first;
        // a question known here and learned on both sides takes the answer; a known question of
        // any other group is left alone.
        long target = -1;
        if (usable && !known) target = RobotKnowledge::NewQuestion(question, spell, questionGroup);
        if (usable && shared) target = known->id;
        // The answer is stored under the local group number. AddAnswerOnce is called with
        // SameGroup.
        if (target != -1) RobotKnowledge::AddAnswerOnce(target, answer, localGroup, RobotKnowledge::Duplicates::SameGroup);
    }
}
