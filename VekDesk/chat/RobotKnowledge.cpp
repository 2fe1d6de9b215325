/*
 * Keeps the robot's questions and answers in the shared CUserDatabase and finds answers by the
 * spelled key of a question. A look-up first reads the longest stored key, then either binds every
 * piece of the visitor's key up to that length as a JSON array for an indexed IN match, or, with
 * too many pieces, scans with instr. Writes go through the pattern PrepareCommand,
 * AddTextParameter, then execute, so each bound parameter belongs to the command prepared just
 * before it. Learn writes group -1 rows only beside other learned rows, while Teach writes group
 * 0.
 */
#include "chat/RobotKnowledge.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "common/CUserDatabase.h"
#include "CUtility.h"

namespace {

constexpr long kNoKnowledge = -1;
// A stored key within the bound text, taken literally.
constexpr const char* kKeyWithinBoundText = "len(ProblemSpell) > 0 AND instr(lower(?), lower(ProblemSpell)) > 0";

void AppendJsonString(std::wstring& json, std::wstring_view text) {
    json += L'"';
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            json += L'\\';
            json += c;
        } else if (c < 0x20) {
            wchar_t escaped[8];
            std::swprintf(escaped, 8, L"\\u%04x", static_cast<unsigned>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    json += L'"';
}

}  // namespace

std::wstring RobotKnowledge::KeyOf(const std::wstring& text) {
    CUtility& utility = *CUtility::Instance();
    return utility.IsChinese(text) ? utility.ChineseToSpell(text) : text;
}

std::vector<std::wstring> RobotKnowledge::AnswersFor(const std::wstring& key) {
    std::vector<std::wstring> answers;
    const long questionId = MatchingQuestion(key);
    _RecordsetPtr rows;
    if (questionId == kNoKnowledge ||
        !CUserDatabase::Instance()->Query(rows, "SELECT Answer FROM Answer WHERE PId=%ld ORDER BY GId desc, AId desc",
                                          questionId))
        return answers;
    try {
        // Answers come by GId descending, so a taught answer (group 0) comes before a learned one
        // (-1). A COM error part way through clears the list, so a partial list is never returned.
        for (; !rows->EndOfFile(); rows->MoveNext()) answers.push_back(CUserDatabase::TextOf(rows->GetCollect(L"Answer")));
    } catch (const _com_error&) {
        answers.clear();
    }
    return answers;
}

// A stored key matches when it occurs in the visitor's key, taken literally
// and without regard to ASCII case (the column's NOCASE); an empty one
// matches nothing. The pieces of the visitor's key that could be stored keys
// are looked up in the index of keys; a key with too many pieces is matched
// against every stored key instead.
long RobotKnowledge::MatchingQuestion(const std::wstring& key) {
    const long longest = LongestStoredKey();
    // A result of 0 covers an empty table, keys that are all empty, and a failed query; none of
    // these can match.
    if (longest <= 0) return kNoKnowledge;
    CUserDatabase& database = *CUserDatabase::Instance();
    const std::optional<std::wstring> pieces = PiecesOf(key, static_cast<std::size_t>(longest));
    const bool prepared =
        pieces ? database.PrepareCommand("SELECT top 1 PId FROM Problem WHERE ProblemSpell IN "
                                         "(SELECT value FROM json_each(?)) ORDER BY len(Problem) desc, PId")
               : database.PrepareCommand("SELECT top 1 PId FROM Problem WHERE %s ORDER BY len(Problem) desc, PId",
                                         kKeyWithinBoundText);
    if (!prepared) return kNoKnowledge;
    // Either statement has one placeholder: it takes the JSON pieces, or the visitor's whole key
    // for the instr scan.
    database.AddTextParameter("ProblemSpell", pieces ? *pieces : key);
    _RecordsetPtr match;
    if (database.ExecuteQuery(match) == -1) return kNoKnowledge;
    try {
        // Of all matches, the one with the longest question text wins, and the lowest PId breaks a
        // tie.
        return match->EndOfFile() ? kNoKnowledge : static_cast<long>(match->GetCollect(L"PId"));
    } catch (const _com_error&) {
        return kNoKnowledge;
    }
}

std::optional<std::vector<RobotKnowledge::Question>> RobotKnowledge::QuestionsWithin(const std::wstring& key) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // Always uses the instr scan, so it returns every stored question whose key lies within the
    // given key, not only the best one.
    if (!database.PrepareCommand("SELECT PId, Problem FROM Problem WHERE %s ORDER BY PId", kKeyWithinBoundText))
        return std::nullopt;
    database.AddTextParameter("ProblemSpell", key);
    _RecordsetPtr rows;
    if (database.ExecuteQuery(rows) == -1) return std::nullopt;
    std::vector<Question> questions;
    try {
        for (; !rows->EndOfFile(); rows->MoveNext())
            questions.push_back({static_cast<long>(rows->GetCollect(L"PId")), CUserDatabase::TextOf(rows->GetCollect(L"Problem"))});
    } catch (const _com_error&) {
        return std::nullopt;
    }
    return questions;
}

long RobotKnowledge::LongestStoredKey() {
    _RecordsetPtr longest;
    if (!CUserDatabase::Instance()->Query(longest, "SELECT max(len(ProblemSpell)) AS longest FROM Problem")) return 0;
    try {
        const _variant_t value = longest->GetCollect(L"longest");
        // max() over an empty table is NULL, which is read as 0.
        return value.IsNull() ? 0 : static_cast<long>(value);
    } catch (const _com_error&) {
        return 0;
    }
}

std::optional<std::wstring> RobotKnowledge::PiecesOf(const std::wstring& key, std::size_t longest) {
    std::size_t count = 0;
    // Counts the pieces before building the string. Each start contributes min(longest, characters
    // left), which is exactly what the loop below emits. For example, "abc" with longest 2 gives
    // 2+2+1 = 5 pieces: a, ab, b, bc, c. A 200-character key with longest 200 gives 20100 pieces,
    // which is over MAX_PIECES.
    for (std::size_t start = 0; start < key.size(); ++start) count += std::min(longest, key.size() - start);
    if (count > MAX_PIECES) return std::nullopt;
    const std::wstring_view whole(key);
    std::wstring json = L"[";
    for (std::size_t start = 0; start < whole.size(); ++start) {
        for (std::size_t length = 1; length <= longest && start + length <= whole.size(); ++length) {
            if (json.size() > 1) json += L',';
            AppendJsonString(json, whole.substr(start, length));
        }
    }
    return json + L"]";
}

bool RobotKnowledge::PrepareLookups() {
    CUserDatabase& database = *CUserDatabase::Instance();
    // The && skips the second index when the first is refused. The second is an expression index
    // on len(ProblemSpell), which serves the max(len()) look-up.
    return database.Define(L"CREATE INDEX IF NOT EXISTS ProblemSpellIndex ON Problem(ProblemSpell)") &&
           database.Define(L"CREATE INDEX IF NOT EXISTS ProblemSpellLength ON Problem(len(ProblemSpell))");
}

void RobotKnowledge::Learn(const std::wstring& question, const std::wstring& answer) {
    const std::wstring key = KeyOf(question);
    CUserDatabase& database = *CUserDatabase::Instance();
    // Keys shorter than MIN_KEY_LENGTH are dropped before the database is touched.
    if (key.size() < MIN_KEY_LENGTH || !database.PrepareCommand("SELECT GId, PId FROM Problem WHERE problemSpell=?"))
        return;
    database.AddTextParameter("ProblemSpell", key);
    _RecordsetPtr known;
    if (database.ExecuteQuery(known) == -1) return;
    long questionId = kNoKnowledge;
    try {
        if (!known->EndOfFile()) {
            // Only the first row with this key is read; a key held by any group other than
            // LEARNED_GROUP leaves the entry untouched.
            if (static_cast<long>(known->GetCollect(L"GId")) != LEARNED_GROUP) return;
            questionId = static_cast<long>(known->GetCollect(L"PId"));
        }
    } catch (const _com_error&) {
        return;
    }
    // A learned row without a question of its own (PId -1) counts as none.
    if (questionId == kNoKnowledge) return KeepNewQuestion(question, key, answer);
    // Returns both when the answer is already known in any group and when the check itself fails.
    if (HasAnswer(questionId, answer, LEARNED_GROUP, Duplicates::AnyGroup) != std::optional<bool>(false)) return;
    // ExecuteOrKeep stores the answer later if the database refuses it now.
    if (PrepareAnswer(questionId, answer, LEARNED_GROUP)) database.ExecuteOrKeep();
}

// The question goes with its answer, or not at all.
void RobotKnowledge::KeepNewQuestion(const std::wstring& question, const std::wstring& key, const std::wstring& answer) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // The answer's insert takes its PId from @@IDENTITY, so it has to follow the question's insert
    // with no other insert between them.
    if (!PrepareQuestion(question, key, LEARNED_GROUP) || !database.AppendToRow() ||
        !database.PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,@@IDENTITY,%ld)", LEARNED_GROUP))
        return;
    database.AddTextParameter("Answer", answer);
    database.ExecuteOrKeep();
}

RobotKnowledge::Outcome RobotKnowledge::Teach(const std::wstring& question, const std::wstring& answer) {
    std::optional<Stored> known;
    if (!QuestionByText(question, known)) return Outcome::Failed;
    // A question found by its text is used whatever its group. Unlike Learn, Teach applies no
    // minimum key length.
    const long questionId = known ? known->id : NewQuestion(question, KeyOf(question), TAUGHT_GROUP);
    return questionId == kNoKnowledge ? Outcome::Failed : AddAnswerOnce(questionId, answer, TAUGHT_GROUP);
}

bool RobotKnowledge::QuestionByText(const std::wstring& text, std::optional<Stored>& found) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT PId, GId FROM Problem WHERE Problem=? ORDER BY PId")) return false;
    database.AddTextParameter("Problem", text);
    _RecordsetPtr rows;
    if (database.ExecuteQuery(rows) == -1) return false;
    try {
        found.reset();
        // No row is still a success: `found` stays empty and true is returned.
        if (rows->EndOfFile()) return true;
        const _variant_t group = rows->GetCollect(L"GId");
        // When several rows share the text, the lowest PId is taken; a NULL GId is read as -1.
        found = Stored{static_cast<long>(rows->GetCollect(L"PId")), group.IsNull() ? kNoKnowledge : static_cast<long>(group)};
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool RobotKnowledge::PrepareQuestion(const std::wstring& question, const std::wstring& key, long group) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // The group is written into the SQL as a number, and only the two texts are bound.
    if (!database.PrepareCommand("INSERT INTO Problem(Problem, ProblemSpell, GId) VALUES(?,?,%ld)", group)) return false;
    database.AddTextParameter("Problem", question);
    database.AddTextParameter("ProblemSpell", key);
    return true;
}

long RobotKnowledge::NewQuestion(const std::wstring& question, const std::wstring& key, long group) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!PrepareQuestion(question, key, group)) return kNoKnowledge;
    _RecordsetPtr inserted;
    // The insert must report exactly one row before @@IDENTITY is read for its PId.
    if (database.ExecuteCommand() != 1 || !database.Query(inserted, "SELECT @@IDENTITY AS id") || inserted->EndOfFile())
        return kNoKnowledge;
    return static_cast<long>(inserted->GetCollect(L"id"));
}

RobotKnowledge::Outcome RobotKnowledge::AddAnswerOnce(long questionId, const std::wstring& answer, long group,
                                                      Duplicates duplicates) {
    const std::optional<bool> known = HasAnswer(questionId, answer, group, duplicates);
    if (!known) return Outcome::Failed;
    if (*known) return Outcome::Known;
    if (!PrepareAnswer(questionId, answer, group)) return Outcome::Failed;
    // Added only when the insert reports exactly one row.
    return CUserDatabase::Instance()->ExecuteCommand() == 1 ? Outcome::Added : Outcome::Failed;
}

std::optional<bool> RobotKnowledge::HasAnswer(long questionId, const std::wstring& answer, long group,
                                              Duplicates duplicates) {
    CUserDatabase& database = *CUserDatabase::Instance();
    const bool prepared =
        duplicates == Duplicates::SameGroup
            ? database.PrepareCommand("SELECT AId FROM Answer WHERE PId=%ld and GId=%ld and Answer=?", questionId, group)
            : database.PrepareCommand("SELECT AId FROM Answer WHERE PId=%ld and Answer=?", questionId);
    if (!prepared) return std::nullopt;
    database.AddTextParameter("Answer", answer);
    _RecordsetPtr known;
    if (database.ExecuteQuery(known) == -1) return std::nullopt;
    return !known->EndOfFile();
}

bool RobotKnowledge::PrepareAnswer(long questionId, const std::wstring& answer, long group) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,%ld,%ld)", questionId, group))
        return false;
    database.AddTextParameter("Answer", answer);
    return true;
}
