/*
 * Opens a Jet-named database file as an SQLite handle and runs Jet SQL on it: each text is
 * translated once into SQLite's dialect using the text-affinity column names learned from the
 * schema, then prepared through a bounded statement cache, bound and stepped. Queries fill a
 * Recordset; other statements report their changed rows and, when they alter the schema, relearn
 * the columns, which also empties the translation map. Handle raises _com_error on a closed
 * connection, and Close clears both caches before the handle goes.
 */
#include "Connection.h"

#include "AsciiCase.h"
#include "ConnectionString.h"
#include "DateText.h"
#include "Recordset.h"
#include "SqliteStatement.h"
#include "WideText.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

namespace {

constexpr const wchar_t* kConnectionSource = L"ADODB.Connection";
// The client runs a few dozen distinct statements; texts that embed values
// (made with a format) are many, and the bounds keep them from piling up.
constexpr std::size_t kKeptStatements = 128;
constexpr std::size_t kKeptTranslations = 512;

// Jet's `last` aggregate: the value of the last row that the group visits.
void LastStep(sqlite3_context* context, int, sqlite3_value** values) {
    // SQLite zeroes a group's slot when it first makes it, so on the first row the stored pointer
    // is null and freeing it does nothing; each later row frees the previous copy before keeping
    // its own.
    auto** last = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, sizeof(sqlite3_value*)));
    if (!last) return sqlite3_result_error_nomem(context);
    sqlite3_value_free(*last);
    *last = sqlite3_value_dup(values[0]);
}

void LastFinal(sqlite3_context* context) {
    auto** last = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, 0));
    // A zero size asks for the slot without making one, so a group that saw no rows yields NULL.
    if (!last || !*last) return sqlite3_result_null(context);
    // sqlite3_result_value keeps its own copy, so the stored value can be freed right after.
    sqlite3_result_value(context, *last);
    sqlite3_value_free(*last);
}

// Matches the substrings SQLite uses for text affinity, whatever their case: VARCHAR(50), nchar
// and TEXT all count.
bool IsTextAffinity(const std::string& declared) {
    const std::string type = AsciiCase::Upper(declared);
    return type.find("TEXT") != std::string::npos || type.find("CHAR") != std::string::npos ||
           type.find("CLOB") != std::string::npos;
}

bool ChangesSchema(const std::string& sql) {
    const auto first = sql.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    // Only the first six characters after leading blanks are compared, e.g. "  drop table t" gives
    // "DROP T", which starts with DROP.
    const std::string head = AsciiCase::Upper(sql.substr(first, 6));
    return head == "CREATE" || head.rfind("DROP", 0) == 0 || head.rfind("ALTER", 0) == 0;
}

}  // namespace

Connection::Connection() : statements_(kKeptStatements) {}

Connection::~Connection() { Close(); }

void Connection::Open(const std::wstring& connectionString, const std::wstring&, const std::wstring&, long) {
    if (db_) throw _com_error(adErrGeneric, L"Operation is not allowed when the object is open.", kConnectionSource);
    const ConnectionString parsed(connectionString);
    if (!parsed.NamesJetProvider())
        throw _com_error(adErrProviderNotFound, L"Provider cannot be found.", kConnectionSource);
    if (parsed.DataSource().empty()) throw _com_error(adErrGeneric, L"No data source is named.", kConnectionSource);
    // connectionString_ is set only once OpenFile returns, so a failed Open leaves
    // GetConnectionString empty.
    OpenFile(WideText::ToUtf8(parsed.DataSource()), parsed.ReadOnly());
    connectionString_ = connectionString;
}

void Connection::OpenFile(const std::string& path, bool readOnly) {
    if (!std::filesystem::is_regular_file(path))
        throw _com_error(adErrGeneric, L"Could not find file '" + WideText::FromUtf8(path) + L"'.", kConnectionSource);
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails; this guard closes it when the
        // scope is left, after ThrowError has used it.
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> failed(db, sqlite3_close_v2);
        SqliteStatement::ThrowError(db, code);
    }
    db_ = db;
    try {
        sqlite3_extended_result_codes(db_, 0);
        SetLockWait(kLockWaitMs);
        sqlite3_create_function_v2(db_, "last", 1, SQLITE_UTF8, nullptr, nullptr, LastStep, LastFinal, nullptr);
        LearnTextColumns();  // also proves that the file is a database
    } catch (const _com_error& error) {
        // Only a database file is locked by another program; the first
        // statement that runs once it lets go learns the columns.
        if (error.Error() != adErrResourceLocked) {
            Close();
            // Codes IsRefusalOfTheFile accepts are raised unchanged; any other failure is raised
            // as an unrecognized database format with SQLite's description appended.
            if (IsRefusalOfTheFile(error.Error())) throw;
            throw _com_error(error.Error(),
                             L"Unrecognized database format '" + WideText::FromUtf8(path) + L"': " + error.Description(),
                             kConnectionSource);
        }
    }
    // Reached on success and when the file was locked; in the locked case textColumnsKnown_ is
    // still false, so the first Translate learns the columns.
    watch_ = FileWatch(path);
}

void Connection::Close() {
    connectionString_.clear();
    watch_ = FileWatch();
    textColumnsKnown_ = false;
    statements_.Clear();
    translations_.clear();
    // sqlite3_close_v2 ignores a null handle, so Close may run again, as the destructor does after
    // an explicit Close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3* Connection::Handle() const {
    if (!db_)
        throw _com_error(adErrObjectClosed, L"Operation is not allowed when the object is closed.", kConnectionSource);
    return db_;
}

bool Connection::Writable() const { return sqlite3_db_readonly(Handle(), "main") == 0; }

bool Connection::MovedAway() {
    // The watch is asked first, so the file-control call is made only when it reports a possible
    // move; moved stays 0 if the VFS leaves it unset.
    if (!db_ || !watch_.MayHaveMoved()) return false;
    int moved = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved != 0;
}

void Connection::WriteJournalIntoFile() {
    if (db_) sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Connection::SetLockWait(int milliseconds) { sqlite3_busy_timeout(Handle(), milliseconds); }

void Connection::UseWriteAheadLog() {
    SqliteStatement mode(Handle(), "PRAGMA journal_mode=WAL");
    if (!mode.Step() || AsciiCase::Upper(std::string(mode.Text(0))) != "WAL")
        throw _com_error(adErrGeneric, L"The file stays in its rollback journal.", kConnectionSource);
}

const std::string& Connection::Translate(const std::wstring& jetSql) {
    const auto known = translations_.find(jetSql);
    if (known != translations_.end()) return known->second;
    LearnTextColumnsOnce();
    std::string sql = translator_.Translate(WideText::ToUtf8(jetSql));
    // The whole map is dropped when full, not one entry: the 513th distinct text finds it full and
    // starts it afresh.
    if (translations_.size() >= kKeptTranslations) translations_.clear();
    return translations_.emplace(jetSql, std::move(sql)).first->second;
}

StatementCache::Lease Connection::Prepare(const std::string& sql) { return statements_.Acquire(Handle(), sql); }

void Connection::LearnTextColumns() {
    std::set<std::string> textColumns;
    // One row per column of every table; names are lowercased and the set keeps names only, so a
    // text column in any table marks that name for all tables.
    SqliteStatement columns(Handle(),
                            "SELECT lower(c.name), c.type FROM sqlite_schema t, pragma_table_info(t.name) c "
                            "WHERE t.type = 'table'");
    while (columns.Step())
        if (IsTextAffinity(WideText::ToUtf8(static_cast<std::wstring>(columns.Value(1)))))
            textColumns.insert(WideText::ToUtf8(static_cast<std::wstring>(columns.Value(0))));
    translator_ = JetSqlTranslator(std::move(textColumns));
    translations_.clear();
    textColumnsKnown_ = true;
}

void Connection::LearnTextColumnsOnce() {
    if (!textColumnsKnown_) LearnTextColumns();
}

_RecordsetPtr Connection::Execute(const std::wstring& commandText, _variant_t* recordsAffected, long) {
    return Run(commandText, {}, recordsAffected);
}

_RecordsetPtr Connection::Run(const std::wstring& jetSql, const std::vector<_variant_t>& parameters,
                              _variant_t* recordsAffected) {
    const std::string& sql = Translate(jetSql);
    const StatementCache::Lease lease = Bound(sql, parameters);
    _RecordsetPtr result;
    result.CreateInstance();
    long long affected = 0;
    // A statement with result columns is read as rows; any other is stepped as a change, and the
    // recordset made above stays unfilled.
    if (lease->ColumnCount() > 0) {
        result->Fill(*lease);
        affected = result->RecordCount();
    } else {
        affected = Change(*lease, sql);
    }
    if (recordsAffected) *recordsAffected = _variant_t(affected);
    return result;
}

long long Connection::Apply(const std::wstring& jetSql, const std::vector<_variant_t>& parameters) {
    const std::string& sql = Translate(jetSql);
    return Change(*Bound(sql, parameters), sql);
}

void Connection::ApplyAll(const std::vector<BoundStatement>& statements) {
    if (statements.size() == 1) {
        Apply(statements.front().first, statements.front().second);
        return;
    }
    // IMMEDIATE takes the write lock at once, so another program's lock fails here, after the lock
    // wait, before any statement is applied; an empty list just begins and commits.
    SqliteStatement(Handle(), "BEGIN IMMEDIATE").Step();
    try {
        for (const auto& [jetSql, parameters] : statements) Apply(jetSql, parameters);
        SqliteStatement(Handle(), "COMMIT").Step();
    } catch (const _com_error&) {
        // The rollback's own result is ignored, so the first failure is the one raised again.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

StatementCache::Lease Connection::Bound(const std::string& sql, const std::vector<_variant_t>& parameters) {
    StatementCache::Lease lease = Prepare(sql);
    // Counts are compared before binding: an INSERT with two markers given three values raises
    // adErrMissingParameter naming 2 and 3.
    if (lease->ParameterCount() != static_cast<int>(parameters.size()))
        throw _com_error(adErrMissingParameter,
                         L"The statement has " + std::to_wstring(lease->ParameterCount()) + L" parameter markers but " +
                             std::to_wstring(parameters.size()) + L" values were given.",
                         kConnectionSource);
    for (size_t i = 0; i < parameters.size(); ++i) lease->Bind(static_cast<int>(i) + 1, parameters[i]);
    return lease;
}

// Learning the columns again forgets every translation, `sql` among them.
long long Connection::Change(SqliteStatement& statement, const std::string& sql) {
    statement.Step();
    const long long changed = sqlite3_changes(db_);
    // ChangesSchema reads sql before LearnTextColumns can clear the map that owns it, so the order
    // of these two steps matters.
    if (ChangesSchema(sql)) LearnTextColumns();
    return changed;
}

void Connection::CreateFile(const std::string& path) {
    if (std::filesystem::exists(path))
        throw _com_error(adErrGeneric, L"Database already exists: '" + WideText::FromUtf8(path) + L"'.", L"ADOX.Catalog");
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> made(db, sqlite3_close_v2);
    // Writing the header makes the file a database at once rather than an empty file.
    if (code == SQLITE_OK) code = sqlite3_exec(db, "PRAGMA application_id = 1447381809", nullptr, nullptr, nullptr);
    // A failure to open or to write the header is raised with the handle's message before the
    // guard closes it.
    if (code != SQLITE_OK) SqliteStatement::ThrowError(db, code);
}
