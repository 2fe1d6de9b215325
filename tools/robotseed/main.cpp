// Seeds an operator's robot knowledge base with answers to the questions the
// local server's demo visitors ask, and switches the robot on with a short
// robot time, so that a demo run shows the robot answering. Questions already
// stored are left as they are.
//
// usage: robotseed <user id>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chat/RobotKnowledge.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "main/LocalMessageStore.h"
#include "main/OperatorInfoFile.h"

namespace {

constexpr int kDemoRobotSeconds = 5;

struct Entry {
    const wchar_t* question;
    const wchar_t* answer;
};

const Entry kEntries[] = {
    {L"什么时候发货", L"您好，付款后二十四小时内发货。"},
    {L"运费怎么算", L"满99元包邮，不满99元收运费10元。"},
    {L"可以开发票吗", L"可以的，下单时备注发票抬头即可。"},
};

void Bind(CUserDatabase& database, const char* name, const std::wstring& value) {
    database.AddParameter(name, value, static_cast<long>(value.size()), adVarChar, adParamInput);
}

bool Known(CUserDatabase& database, const std::wstring& key) {
    _RecordsetPtr rows;
    if (!database.PrepareCommand("SELECT PId FROM Problem WHERE ProblemSpell=?")) return true;
    Bind(database, "ProblemSpell", key);
    return database.ExecuteQuery(rows) == -1 || !rows->EndOfFile();
}

// A hand-made entry: group 0.
bool Store(CUserDatabase& database, const Entry& entry) {
    const std::wstring key = RobotKnowledge::KeyOf(entry.question);
    if (Known(database, key)) return true;
    if (!database.PrepareCommand("INSERT INTO Problem(Problem, ProblemSpell, GId) VALUES(?,?,0)")) return false;
    Bind(database, "Problem", entry.question);
    Bind(database, "ProblemSpell", key);
    if (database.ExecuteCommand() != 1) return false;
    if (!database.PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,(SELECT max(PId) FROM Problem),0)"))
        return false;
    Bind(database, "Answer", entry.answer);
    return database.ExecuteCommand() == 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int userId = argc == 2 ? std::atoi(argv[1]) : 0;
    if (userId <= 0) {
        std::fprintf(stderr, "usage: robotseed <user id>\n");
        return 2;
    }
    const OperatorInfoFile settings(userId);
    if (!settings.Prepare() || !LocalMessageStore::OpenForOperator(userId)) {
        std::fprintf(stderr, "robotseed: the operator's folder cannot be written\n");
        return 1;
    }
    CUserDatabase& database = *CUserDatabase::Instance();
    for (const Entry& entry : kEntries) {
        if (!Store(database, entry)) {
            std::fprintf(stderr, "robotseed: the knowledge base cannot be written\n");
            return 1;
        }
    }
    CUtility& utility = *CUtility::Instance();
    utility.WriteIniInt("Robot", "State", 1, settings.File().c_str());
    utility.WriteIniInt("Robot", "Time", kDemoRobotSeconds, settings.File().c_str());
    CUserDatabase::Release();
    return 0;
}
