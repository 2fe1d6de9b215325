#pragma once
// Leave-words and bulletins that reach the main window, kept in the
// operator's local database, and the opening of that database at logon.
//
// The server sends the stored leave-words and bulletins again whenever a
// main window asks (after a logon, and after the other form took over), so
// a row that is there already is not added a second time.
#include <cstddef>
#include <string>
#include <vector>

class LocalMessageStore {
public:
    // The fields of a leave-word and of a stored bulletin as the server sends them.
    static constexpr std::size_t kLeaveWordFields = 5;
    static constexpr std::size_t kStoredBulletinFields = 3;

    // Opens "<user id>\userdata.dat" in place of the open database (the same
    // file stays open), creating it when missing, and gives it the journal
    // and the tables it lacks; while the file or its disk refuses, the
    // database goes on trying. False when the file is no database.
    static bool OpenForOperator(int userId);
    // The database file of the operator, as a full path.
    static std::wstring DatabasePath(int userId);

    // The rows the server sends are kept while the file refuses them (held
    // by another program, a full disk...), and stored once it takes them
    // again (CUserDatabase::ExecuteOrKeep).
    // Fields: date, name, e-mail, telephone, content. Failures are logged and dropped.
    static void AddLeaveWord(const std::vector<std::wstring>& fields);
    // Every row that holds exactly these fields goes; false when the
    // database refused.
    static bool RemoveLeaveWord(const std::vector<std::wstring>& fields);
    static bool RemoveAllLeaveWords();
    // A bulletin the server kept: sender id (decimal text), time, content.
    // True when it was added (not when it was there already).
    static bool AddStoredBulletin(const std::wstring& senderId, const std::wstring& time, const std::wstring& content);
    // A bulletin published just now, dated when its frame came; true when it was added.
    static bool AddNewBulletin(int senderId, const std::wstring& content);

    static bool HasLeaveWord(const std::vector<std::wstring>& fields);

private:
    // False while the file refused a step.
    static bool PrepareFile(const std::wstring& path);
    // Binds the five fields to a prepared statement that matches them all.
    static void BindLeaveWord(const std::vector<std::wstring>& fields);
    static bool HasBulletin(const std::wstring& senderId, const std::wstring& time, const std::wstring& content);
    static void BindText(const char* column, const std::wstring& text);
    static void BindDate(const char* column, const std::wstring& text);
    // Runs the prepared SELECT COUNT(*); a failed count counts as none.
    static bool CountsAny();
};
