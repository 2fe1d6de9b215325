#pragma once
// The operator's local database ("<user id>\userdata.dat"): one connection and
// one single-use command for prepared statements. Never throws: every failure
// is logged and reported by the result.
#include "Ado.h"

#include <cstdarg>
#include <deque>
#include <string>

class CUserDatabase {
public:
    CUserDatabase();
    ~CUserDatabase();
    CUserDatabase(const CUserDatabase&) = delete;
    CUserDatabase& operator=(const CUserDatabase&) = delete;

    static CUserDatabase* Instance();
    static void Release();

    bool Open(const wchar_t* connectionString);
    // Stores the chat lines it kept first, when it can.
    void Close();
    // Whether `path` names the very file that is open here, however it is
    // spelled (links, "..").
    bool HoldsFile(const std::wstring& path) const;
    // Makes an empty userdata.dat in the id's folder: 1 made, 0 failed.
    static int CreateDatabase(const int& userId);
    // Makes an empty database file at the path; false when it failed.
    static bool CreateEmptyFile(const std::string& path);
    // Defines, in order, each table the file lacks (all of them in a new
    // file, none in a whole one); results are not tested.
    void CreateTables();
    // Only the robot's knowledge tables; false when one was not made.
    bool CreateKnowledgeTables();

    // Formats the statement (numbers and fixed words only) and opens it into
    // a new updatable recordset.
    bool Query(_RecordsetPtr& recordset, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Records affected, -1 on failure.
    long Execute(const wchar_t* format, ...);

    bool PrepareCommand(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool AddParameter(const char* name, const _variant_t& value, long size, DataTypeEnum type,
                      ParameterDirectionEnum direction);
    // An input text of its own length.
    bool AddTextParameter(const char* name, const std::wstring& value);
    // Both run the prepared command once and then start a fresh one.
    long ExecuteCommand();
    long ExecuteQuery(_RecordsetPtr& recordset);

    // A line of the chat log: the peer's key, the words, the time (empty: the
    // database's clock) and the sender's name ("" for the operator's own).
    struct ChatLine {
        std::wstring uid;
        std::wstring content;
        std::wstring time;
        std::wstring name;
    };
    // Stores the line in table Chat. Another program may hold the file locked
    // for longer than a statement waits: the line is then kept, with the time
    // it came, and stored in order before the next line, or when the database
    // closes. False when it was neither stored nor kept.
    bool InsertChatLine(const ChatLine& line);

    // A column's value in its text form; "" for NULL.
    static std::wstring TextOf(const _variant_t& value);
    // A column's text as kept, "" for NULL and for what is no text.
    static std::wstring StoredTextOf(const _variant_t& value);

private:
    // Formats an 8-bit statement into `capacity` bytes; one that does not fit
    // is logged and refused.
    static bool FormatAnsiStatement(std::wstring& statement, size_t capacity, const char* format, va_list args);
    void RenewCommand();
    std::wstring CommandText() const;
    static void LogFailure(const std::wstring& statement, const std::wstring& source, const std::wstring& description);
    static void LogFailure(const std::wstring& statement, const _com_error& error);
    bool HasTable(const wchar_t* name) const;

    enum class Outcome { Stored, Locked, Failed };
    // Runs on a command of its own, so that a statement being prepared
    // meanwhile stays as it is.
    Outcome RunChatLine(const ChatLine& line) const;
    // Stops at the first line the file is still locked against.
    void StoreKeptLines();
    // A write the file stayed locked against is lost: the operator hears of
    // it, once from one opening to the next.
    void TellUnstored();

    _ConnectionPtr m_pConnection;
    _CommandPtr m_pCommand;
    std::deque<ChatLine> m_keptLines;
    bool m_toldUnstored = false;

    static CUserDatabase* m_pInstance;
};
