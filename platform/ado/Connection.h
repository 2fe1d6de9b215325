#pragma once
// An open database file, reached with a Jet connection string.
#include "AdoPtr.h"
#include "JetSqlTranslator.h"
#include "StatementCache.h"
#include "_variant_t.h"

#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
class Recordset;
using _RecordsetPtr = AdoPtr<Recordset>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file named by the connection string's Data Source.
    void Open(const std::wstring& connectionString, const std::wstring& userId = L"",
              const std::wstring& password = L"", long options = adOptionUnspecified);
    void Close();
    long GetState() const { return db_ ? adStateOpen : adStateClosed; }
    // The string the open connection was opened with; empty when closed.
    const std::wstring& GetConnectionString() const { return connectionString_; }

    // Runs one Jet statement. Rows come back as a read-only recordset;
    // otherwise the recordset is closed. recordsAffected gets the changed row
    // count, or the row count of a query.
    _RecordsetPtr Execute(const std::wstring& commandText, _variant_t* recordsAffected, long options = adCmdText);

    // For the layer's own objects.
    sqlite3* Handle() const;
    // Jet SQL in SQLite's dialect; each text is translated once.
    std::string Translate(const std::wstring& jetSql) const;
    // A prepared statement of SQLite text, compiled once while it is used.
    StatementCache::Lease Prepare(const std::string& sql);
    _RecordsetPtr Run(const std::wstring& jetSql, const std::vector<_variant_t>& parameters,
                      _variant_t* recordsAffected);
    // Makes an empty database file; raises _com_error when it exists.
    static void CreateFile(const std::string& path);

private:
    void OpenFile(const std::string& path, bool readOnly);
    void LearnTextColumns();

    sqlite3* db_ = nullptr;
    std::wstring connectionString_;
    JetSqlTranslator translator_;
    mutable std::unordered_map<std::wstring, std::string> translations_;
    StatementCache statements_;
};

using _ConnectionPtr = AdoPtr<Connection>;
