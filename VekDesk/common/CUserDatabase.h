#pragma once
// The operator's local database ("<user id>\userdata.dat"): one connection and
// one single-use command for prepared statements. Never throws: every failure
// is logged and reported by the result.
#include "Ado.h"

#include <cstdarg>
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
    void Close();
    // Makes an empty userdata.dat in the id's folder: 1 made, 0 failed.
    static int CreateDatabase(const int& userId);
    // Makes an empty database file at the path; false when it failed.
    static bool CreateEmptyFile(const std::string& path);
    // The table definitions of a new file, in order; results are not tested.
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

    _ConnectionPtr m_pConnection;
    _CommandPtr m_pCommand;

    static CUserDatabase* m_pInstance;
};
