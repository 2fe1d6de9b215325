#include "chat/RobotKnowledge.h"

#include "common/CUserDatabase.h"
#include "CUtility.h"

namespace {

constexpr long kNone = -1;

void Bind(CUserDatabase& database, const char* name, const std::wstring& value) {
    database.AddParameter(name, value, static_cast<long>(value.size()), adVarChar, adParamInput);
}

std::wstring TextOf(const _variant_t& value) { return value.IsNull() ? std::wstring() : static_cast<std::wstring>(value); }

}  // namespace

std::wstring RobotKnowledge::KeyOf(const std::wstring& text) {
    CUtility& utility = *CUtility::Instance();
    return utility.IsChinese(text) ? utility.ChineseToSpell(text) : text;
}

std::vector<std::wstring> RobotKnowledge::AnswersFor(const std::wstring& key) {
    std::vector<std::wstring> answers;
    const long questionId = MatchingQuestion(key);
    _RecordsetPtr rows;
    if (questionId == kNone ||
        !CUserDatabase::Instance()->Query(rows, "SELECT Answer FROM Answer WHERE PId=%ld ORDER BY GId desc, AId desc",
                                          questionId))
        return answers;
    try {
        for (; !rows->EndOfFile(); rows->MoveNext()) answers.push_back(TextOf(rows->GetCollect(L"Answer")));
    } catch (const _com_error&) {
        answers.clear();
    }
    return answers;
}

// A stored key matches when it occurs in the visitor's key, taken literally
// and without regard to ASCII case; an empty one matches nothing.
long RobotKnowledge::MatchingQuestion(const std::wstring& key) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT top 1 PId FROM Problem WHERE len(ProblemSpell) > 0 AND "
                                 "instr(lower(?), lower(ProblemSpell)) > 0 ORDER BY len(Problem) desc, PId"))
        return kNone;
    Bind(database, "ProblemSpell", key);
    _RecordsetPtr match;
    if (database.ExecuteQuery(match) == -1) return kNone;
    try {
        return match->EndOfFile() ? kNone : static_cast<long>(match->GetCollect(L"PId"));
    } catch (const _com_error&) {
        return kNone;
    }
}

void RobotKnowledge::Learn(const std::wstring& question, const std::wstring& answer) {
    const std::wstring key = KeyOf(question);
    CUserDatabase& database = *CUserDatabase::Instance();
    if (key.size() < MIN_KEY_LENGTH || !database.PrepareCommand("SELECT GId, PId FROM Problem WHERE problemSpell=?"))
        return;
    Bind(database, "ProblemSpell", key);
    _RecordsetPtr known;
    if (database.ExecuteQuery(known) == -1) return;
    long questionId = kNone;
    try {
        if (!known->EndOfFile() && static_cast<long>(known->GetCollect(L"GId")) != LEARNED_GROUP) return;
        questionId = known->EndOfFile() ? NewQuestion(question, key) : static_cast<long>(known->GetCollect(L"PId"));
    } catch (const _com_error&) {
        return;
    }
    if (questionId != kNone) AddAnswerOnce(questionId, answer);
}

// The new question's PId is the one its own insert made.
long RobotKnowledge::NewQuestion(const std::wstring& question, const std::wstring& key) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("INSERT INTO Problem(Problem, ProblemSpell, GId) VALUES(?,?,-1)")) return kNone;
    Bind(database, "Problem", question);
    Bind(database, "ProblemSpell", key);
    _RecordsetPtr inserted;
    if (database.ExecuteCommand() != 1 || !database.Query(inserted, "SELECT @@IDENTITY AS id") || inserted->EndOfFile())
        return kNone;
    return static_cast<long>(inserted->GetCollect(L"id"));
}

void RobotKnowledge::AddAnswerOnce(long questionId, const std::wstring& answer) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT AId FROM Answer WHERE PId=%ld and Answer=?", questionId)) return;
    Bind(database, "Answer", answer);
    _RecordsetPtr known;
    if (database.ExecuteQuery(known) == -1 || !known->EndOfFile()) return;
    if (!database.PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,%ld,-1)", questionId)) return;
    Bind(database, "Answer", answer);
    database.ExecuteCommand();
}
