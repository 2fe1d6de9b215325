#pragma once
// An open database file, reached with a Jet connection string.
#include "AdoPtr.h"
#include "FileWatch.h"
#include "JetSqlTranslator.h"
#include "StatementCache.h"
#include "_variant_t.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
class Recordset;
using _RecordsetPtr = AdoPtr<Recordset>;

class Connection {
public:
    // Another program may hold the file (a backup, a database browser): a
    // statement waits this long for its lock, and then fails as locked, so the
    // window it runs for never stops for more than a moment.
    static constexpr int kLockWaitMs = 100;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file named by the connection string's Data Source.
    // A file or disk that refuses (the file or its journal cannot be opened
    // or read, the disk is full) raises the refusal's code
    // (IsRefusalOfTheFile), another program's lock excepted: the file is then
    // open, and learns its columns once the lock goes. SQLite opens a file it
    // may only read for reading, without a word: Writable tells.
    void Open(const std::wstring& connectionString, const std::wstring& userId = L"",
              const std::wstring& password = L"", long options = adOptionUnspecified);
    void Close();
    long GetState() const { return db_ ? adStateOpen : adStateClosed; }
    bool Writable() const;
    // Whether the open file is no longer the one at its path (renamed,
    // removed, its folder moved): what is written then goes to a file
    // nobody will find. Costs no look-up of the path until something
    // happened to the file.
    bool MovedAway();
    // Writes what the write-ahead journal holds into the file itself. Closing
    // does so too, but not for a file that was moved: what it held would stay
    // in a journal under the old name. Failures are not raised.
    void WriteJournalIntoFile();
    // The string the open connection was opened with; empty when closed.
    const std::wstring& GetConnectionString() const { return connectionString_; }
    // How long a statement waits for another program's lock from now on.
    void SetLockWait(int milliseconds);
    // Puts the file in SQLite's write-ahead journal, which the file keeps:
    // other programs then read it while this connection writes, and write
    // while it reads. Raises _com_error (adErrResourceLocked when another
    // program holds the file).
    void UseWriteAheadLog();

    // Runs one Jet statement. Rows come back as a read-only recordset;
    // otherwise the recordset is closed. recordsAffected gets the changed row
    // count, or the row count of a query.
    _RecordsetPtr Execute(const std::wstring& commandText, _variant_t* recordsAffected, long options = adCmdText);

    // For the layer's own objects.
    sqlite3* Handle() const;
    // Jet SQL in SQLite's dialect; each text is translated once. The text
    // stays until the next statement that changes the schema.
    const std::string& Translate(const std::wstring& jetSql);
    // A prepared statement of SQLite text, compiled once while it is used.
    StatementCache::Lease Prepare(const std::string& sql);
    _RecordsetPtr Run(const std::wstring& jetSql, const std::vector<_variant_t>& parameters,
                      _variant_t* recordsAffected);
    // Runs a statement that returns no rows (an INSERT), the values bound
    // in order, and gives the number of rows it changed.
    long long Apply(const std::wstring& jetSql, const std::vector<_variant_t>& parameters);
    // Runs such statements as one: every one of them is applied, or none
    // (the first failure is raised).
    using BoundStatement = std::pair<std::wstring, std::vector<_variant_t>>;
    void ApplyAll(const std::vector<BoundStatement>& statements);
    // Makes an empty database file; raises _com_error when it exists, and the
    // refusal's code when the folder or the disk refuses it.
    static void CreateFile(const std::string& path);

private:
    void OpenFile(const std::string& path, bool readOnly);
    // The statement of the text, its values bound; rows stay to be read.
    StatementCache::Lease Bound(const std::string& sql, const std::vector<_variant_t>& parameters);
    // Steps a statement that returns no rows; the rows it changed.
    long long Change(SqliteStatement& statement, const std::string& sql);
    void LearnTextColumns();
    // Another program that kept the file from being read at the opening no
    // longer keeps the first statement from knowing its columns.
    void LearnTextColumnsOnce();

    sqlite3* db_ = nullptr;
    std::wstring connectionString_;
    FileWatch watch_;
    bool textColumnsKnown_ = false;
    JetSqlTranslator translator_;
    std::unordered_map<std::wstring, std::string> translations_;
    StatementCache statements_;
};

using _ConnectionPtr = AdoPtr<Connection>;
