#include "main/LocalMessageStore.h"

#include <filesystem>

#include "chat/ChatLineHeader.h"
#include "chat/RobotKnowledge.h"
#include "CMsgProc.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "PrivateFolder.h"
#include "Utf8.h"

namespace {
// A leave-word is told apart by all its fields, in BindLeaveWord's order.
constexpr const char* kSameLeaveWord = "Lwdate=? AND Lwname=? AND Email=? AND Tel=? AND Content=?";
}  // namespace

// A file that refuses for now (a full disk, a file that may not be written)
// is opened by the database itself once it can be, with the rows it kept
// meanwhile; a logon after a lost link keeps the file open with its rows.
bool LocalMessageStore::OpenForOperator(int userId) {
    const std::wstring path = DatabasePath(userId);
    return CUserDatabase::Instance()->OpenOwnFile(path, [path] { return PrepareFile(path); }) !=
           CUserDatabase::Opening::Failed;
}

// Another program holding the file can keep a step from being done; each
// leaves a file that has it as it is, so every opening, the one after a lost
// link included, does what an earlier one could not.
bool LocalMessageStore::PrepareFile(const std::wstring& path) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // What the operator said to whom is nobody else's to read.
    sys::PrivateFolder::Secure(std::filesystem::path(path).parent_path());
    // Another program reading the file (a backup, a database browser) never
    // keeps a chat line from being stored.
    database.ShareWithReaders();
    // A file that lost tables (damaged, or written by another program) gets them back.
    return database.CreateTables() && RobotKnowledge::PrepareLookups();
}

std::wstring LocalMessageStore::DatabasePath(int userId) {
    return sys::Utf8::ToWide(CUtility::Instance()->GetFullPath("%d\\userdata.dat", userId));
}

// Kept while the file refuses it, as a chat line is; one that fails for a
// fault of its own is dropped and logged.
void LocalMessageStore::AddLeaveWord(const std::vector<std::wstring>& fields) {
    if (fields.size() != kLeaveWordFields || HasLeaveWord(fields)) return;
    if (!CUserDatabase::Instance()->PrepareCommand(
            "INSERT INTO LeaveWord(Lwdate,Lwname,Email,Tel,[Content],State) VALUES(?,?,?,?,?,1)"))
        return;
    BindLeaveWord(fields);
    CUserDatabase::Instance()->ExecuteOrKeep();
}

bool LocalMessageStore::AddStoredBulletin(const std::wstring& senderId, const std::wstring& time,
                                          const std::wstring& content) {
    if (HasBulletin(senderId, time, content)) return false;
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(?,?,?,1)")) return false;
    database.AddParameter("Uid", senderId, 0, adInteger, adParamInput);
    BindDate("BTime", time);
    BindText("BContent", content);
    return database.ExecuteOrKeep() == 1;
}

// Dated when its frame came, whenever the file lets it be stored.
bool LocalMessageStore::AddNewBulletin(int senderId, const std::wstring& content) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("INSERT INTO Bulletin(Uid,BTime,BContent,BState) VALUES(%d,?,?,1)", senderId)) {
        return false;
    }
    BindDate("BTime", ChatLineHeader::DateTime(CMsgProc::Instance()->FrameArrival()));
    BindText("BContent", content);
    return database.ExecuteOrKeep() == 1;
}

bool LocalMessageStore::RemoveLeaveWord(const std::vector<std::wstring>& fields) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (fields.size() != kLeaveWordFields || !database.PrepareCommand("DELETE FROM LeaveWord WHERE %s", kSameLeaveWord))
        return false;
    BindLeaveWord(fields);
    return database.ExecuteCommand() >= 0;
}

bool LocalMessageStore::RemoveAllLeaveWords() { return CUserDatabase::Instance()->Execute(L"DELETE FROM LeaveWord") >= 0; }

bool LocalMessageStore::HasLeaveWord(const std::vector<std::wstring>& fields) {
    if (!CUserDatabase::Instance()->PrepareCommand("SELECT COUNT(*) FROM LeaveWord WHERE %s", kSameLeaveWord)) return false;
    BindLeaveWord(fields);
    return CountsAny();
}

void LocalMessageStore::BindLeaveWord(const std::vector<std::wstring>& fields) {
    BindDate("Lwdate", fields[0]);
    BindText("Lwname", fields[1]);
    BindText("Email", fields[2]);
    BindText("Tel", fields[3]);
    BindText("Content", fields[4]);
}

bool LocalMessageStore::HasBulletin(const std::wstring& senderId, const std::wstring& time,
                                    const std::wstring& content) {
    CUserDatabase& database = *CUserDatabase::Instance();
    if (!database.PrepareCommand("SELECT COUNT(*) FROM Bulletin WHERE Uid=? AND BTime=? AND BContent=?")) return false;
    database.AddParameter("Uid", senderId, 0, adInteger, adParamInput);
    BindDate("BTime", time);
    BindText("BContent", content);
    return CountsAny();
}

void LocalMessageStore::BindText(const char* column, const std::wstring& text) {
    CUserDatabase::Instance()->AddTextParameter(column, text);
}

void LocalMessageStore::BindDate(const char* column, const std::wstring& text) {
    CUserDatabase::Instance()->AddParameter(column, text, 0, adDBTimeStamp, adParamInput);
}

bool LocalMessageStore::CountsAny() {
    _RecordsetPtr count;
    if (CUserDatabase::Instance()->ExecuteQuery(count) == -1 || !count || count->EndOfFile()) return false;
    try {
        return static_cast<long>(count->GetCollect(0L)) > 0;
    } catch (const _com_error&) {
        return false;
    }
}
