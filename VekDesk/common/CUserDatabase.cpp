/*
 * Keeps the client's local database as one instance: it opens either a given connection string or
 * its own file at a path, making the file when missing, and runs formatted statements, prepared
 * commands with parameters and queries through one connection and one command. Rows that the own
 * file refuses are kept in arrival order and retried by a one-second timer, and a file moved away
 * from its path is made anew and opened again there. A second timer tells the operator by a box,
 * once per spell of refusals, after the call that kept the row has returned. Closing tries to
 * store the kept rows within a wait, then drops and counts what is left. A command is built as
 * PrepareCommand, then AddParameter, then ExecuteCommand, ExecuteQuery or AppendToRow, each of
 * which empties the command for the next.
 */
#include "common/CUserDatabase.h"

#include "Catalog.h"
#include "ConnectionString.h"
#include "CUtility.h"
#include "DateText.h"
#include "WideText.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

// The one instance, made by Instance() and deleted by Release().
CUserDatabase* CUserDatabase::m_pInstance = nullptr;
// Rows dropped at every close, summed across instances; it is static, so the count outlives
// Release().
std::size_t CUserDatabase::m_droppedRows = 0;
// Shared by all instances: true while a box from ShowBox is up, so that no second box opens over
// it.
bool CUserDatabase::s_boxUp = false;

namespace {

// Each size includes the terminator: a query text may have up to 2047 bytes, an executed statement
// 4095 wide characters, a prepared command text 1023 bytes.
constexpr size_t kQueryBytes = 2048;
constexpr size_t kExecuteCharacters = 4096;
constexpr size_t kPrepareBytes = 1024;
// Named as the source in the log when a statement is too long, and in the read-only error.
constexpr const wchar_t* kSource = L"CUserDatabase";
// Kept rows, and the opening of the own file, are tried again this often
// while the file refuses them; a try waits for no lock, so the window never
// stops for it.
constexpr unsigned kRetryMs = 1000;
// The start of the box text shown when KeepOwnFileInPlace made the file anew; the path is appended
// to it.
constexpr const wchar_t* kMadeAnew = L"本地数据库文件已被移走或删除，已在原位置重新创建：";
// What an ending waits, in all, for another program to let go of the file.
constexpr int kClosingWaitMs = 3000;

// A table's name, looked for by StateOfTable, with the statement that creates it.
struct TableDefinition {
    const wchar_t* name;
    const wchar_t* statement;
};

// The robot's knowledge first: those tables are the whole of a knowledge file.
constexpr std::size_t kKnowledgeTableCount = 3;
// Order matters: CreateKnowledgeTables takes only the first kKnowledgeTableCount entries.
const TableDefinition kTables[] = {
    {L"Answer",
     L"CREATE TABLE [Answer]([AId]\t\t   COUNTER NOT NULL PRIMARY KEY,[Answer]\t   LONGCHAR,[PId]\t\t   "
     L"INTEGER,[GId]\t\t   INTEGER)"},
    {L"Problem",
     L"CREATE TABLE [Problem]([PId]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Problem]\t\tLONGCHAR,[ProblemSpell]\t"
     L"LONGCHAR,[GId]\t\t\tINTEGER)"},
    // The robot answer groups: read by the knowledge editor, filled by the import.
    {L"Group", L"CREATE TABLE [Group]([GId]\t\t\tINTEGER NOT NULL PRIMARY KEY,[GName]\t\t\tVARCHAR(255))"},
    {L"Phrase",
     L"CREATE TABLE [Phrase]([Pid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Ptype]\t\t\tLONGCHAR,[Pname]\t\t\t"
     L"LONGCHAR,[Pcontent]\t\tLONGCHAR)"},
    {L"Bulletin",
     L"CREATE TABLE [Bulletin]([Bid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Uid]\t\t\tINTEGER, [BContent]\t\t"
     L"LONGCHAR,[BTime]\t\t\tDATETIME,[BState]        INTEGER )"},
    {L"Chat",
     L"CREATE TABLE [Chat]([UId]\t\t\tVARCHAR(255),[Content]\t\tLONGCHAR,[Time]\t\t\tDATETIME,[UName]\t\t\t"
     L"VARCHAR(255))"},
    {L"LeaveWord",
     L"CREATE TABLE [LeaveWord]([Lwname]\t\tVARCHAR(255),[Lwdate]\t\tDATETIME,[Email]\t\t\tVARCHAR(255),"
     L"[Tel]\t\t\tVARCHAR(255),[Content]\t\tLONGCHAR,[State]\t\t\tINTEGER)"},
};

// Used by InsertChatLine; its four placeholders take the values in the order uid, content, time,
// name.
constexpr const wchar_t* kChatLine = L"INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,?,?)";

// Formats into a buffer of `capacity` characters; false when the text would
// not fit with its terminator (it is then never used cut short).
template <typename Char>
bool FormatStatement(Char* buffer, size_t capacity, const Char* format, va_list args) {
    int length = 0;
    // Chosen at compile time: char goes through vsnprintf, wchar_t through vswprintf.
    if constexpr (sizeof(Char) == 1)
        length = std::vsnprintf(buffer, capacity, format, args);
    else
        length = std::vswprintf(buffer, capacity, format, args);
    // vsnprintf returns the length the whole text needs, so a length equal to the capacity means
    // the terminator did not fit: with capacity 2048, a 2048-character text gives false. vswprintf
    // gives a negative value when the text does not fit.
    return length >= 0 && static_cast<size_t>(length) < capacity;
}

std::wstring TooLong(size_t capacity) {
    // One character of the capacity is the terminator, so a capacity of 4096 is reported as 4095.
    return L"The statement does not fit in " + std::to_wstring(capacity - 1) + L" characters; it was not run.";
}

// Compared regardless of case, so "select ..." counts too; the word must begin the text.
bool StartsWithSelect(const std::wstring& text) { return ::wcsncasecmp(text.c_str(), L"SELECT", 6) == 0; }

}  // namespace

// Both timers call back into this instance: RetryOnTimer retries the pending file and the kept
// rows, Tell shows the box.
CUserDatabase::CUserDatabase()
    : m_retryTimer([this] { RetryOnTimer(); }), m_tellTimer([this] { Tell(); }) {}

CUserDatabase::~CUserDatabase() {
    // Close stores or drops the kept rows before the COM pointers are released.
    Close();
    m_pCommand.Release();
    m_pConnection.Release();
}

CUserDatabase* CUserDatabase::Instance() {
    if (!m_pInstance) m_pInstance = new CUserDatabase();
    return m_pInstance;
}

bool CUserDatabase::Release() {
    // Closed while it is still the singleton: closing may tell the operator of
    // rows it could not store, and the box lets other work run meanwhile,
    // which may store more rows or end the program again.
    if (!m_pInstance || m_pInstance->m_closing) return true;
    // Close's result, false when any kept row was dropped, is what Release returns; a call made
    // while a Close is still running returns true and leaves the instance in place.
    const bool storedAll = m_pInstance->Close();
    delete m_pInstance;
    m_pInstance = nullptr;
    return storedAll;
}

void CUserDatabase::LogKeptAsTheEndBegins() {
    // Only logs the count; the rows stay kept for Close to store.
    if (m_pInstance && !m_pInstance->m_keptRows.empty()) m_pInstance->LogKept(L"Rows kept as the client ends: ");
}

bool CUserDatabase::Open(const wchar_t* connectionString) {
    // While closing, a box lets other work run; opening then would undo the close.
    if (m_closing) return false;
    // A given connection replaces whatever was open, the own file included, whose kept rows are
    // stored or dropped first.
    Close();
    try {
        OpenConnection(connectionString);
        return true;
    } catch (const _com_error& error) {
        // The failure is logged, not shown; the caller only gets false.
        CUtility::Instance()->WriteToLog(L"Source = " + error.Source() + L"\tDescription = " + error.Description());
        return false;
    }
}

CUserDatabase::Opening CUserDatabase::OpenOwnFile(const std::wstring& path, std::function<bool()> prepare) {
    if (m_closing) return Opening::Failed;
    // A path naming the file already open, even by another name, keeps the connection and its kept
    // rows; only another file closes first.
    if (m_ownPath != path && !HoldsFile(path)) {
        Close();
        m_ownPath = path;
    }
    // The callback runs once per opening, after the file opens for writing; a false result leaves
    // the opening Refused, and the timer calls it again.
    m_prepare = std::move(prepare);
    m_prepared = false;
    // So a command exists for preparing statements even while the file cannot be opened yet;
    // OpenConnection later binds it to the new connection.
    if (!m_pCommand) MakeCommand();
    const Opening opening = OpenOwnFileNow();
    // Starts the retry timer while the file is still pending, stops it otherwise.
    RetryWhileNeeded();
    return opening;
}

CUserDatabase::Opening CUserDatabase::OpenOwnFileNow() {
    // A moved file is closed and reopened here, so the check below finds it open or still pending.
    KeepOwnFileInPlace();
    if (!IsOpen()) {
        const Opening opened = OpenForWriting();
        if (opened != Opening::Opened) return opened;
    }
    // A missing callback counts as prepared; a failed one leaves m_prepared false, and the next
    // try calls it again on the same open connection.
    if (!m_prepared) m_prepared = !m_prepare || m_prepare();
    return m_prepared ? Opening::Opened : Opening::Refused;
}

// SQLite opens a file it may not write for reading, without a word: such a
// file refuses every write, and is opened again until it takes them.
CUserDatabase::Opening CUserDatabase::OpenForWriting() {
    const std::wstring connectionString = L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + m_ownPath + L"\"";
    try {
        const std::string file = WideText::ToUtf8(m_ownPath);
        // A missing file, on first use or after a move, is made together with its folder.
        if (!std::filesystem::exists(file)) MakeFile(file, connectionString);
        OpenConnection(connectionString);
        // A read-only open is turned into a refusal: closed and thrown as permission denied, so
        // the catch below keeps the file pending and it is tried again.
        if (!m_pConnection->Writable()) {
            CloseConnection();
            throw _com_error(adErrPermissionDenied, L"The file may only be read.", kSource);
        }
        return Opening::Opened;
    } catch (const _com_error& error) {
        // A refusal keeps the path and the callback, so OwnFilePending stays true and the timer
        // opens again.
        if (IsRefusalOfTheFile(error.Error())) {
            NoteRefusal(L"open " + m_ownPath, error);
            return Opening::Refused;
        }
        CUtility::Instance()->WriteToLog(L"Source = " + error.Source() + L"\tDescription = " + error.Description());
        // Any other failure gives up the own file: nothing is pending, and no retry runs for it.
        ForgetOwnFile();
        return Opening::Failed;
    }
}

// A journal left without its file belongs to no file there: SQLite would
// take it for the new file's.
void CUserDatabase::MakeFile(const std::string& file, const std::wstring& connectionString) {
    // Errors are ignored, such as a journal that is not there.
    std::error_code ignored;
    for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(file + journal, ignored);
    // The folder may have gone with the file.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    ADOX::_CatalogPtr catalog;
    catalog.CreateInstance();
    catalog->Create(connectionString);
}

void CUserDatabase::ForgetOwnFile() {
    m_ownPath.clear();
    m_prepare = nullptr;
    // With the path empty, a true here makes OwnFilePending false, so the retry timer stops for
    // the file.
    m_prepared = true;
}

// What reached the file before the look stays in the file that went, which
// gets its journal's part too; nothing after the look goes there.
void CUserDatabase::KeepOwnFileInPlace() {
    // Only the own file is watched; a connection from Open() has no path here.
    if (m_ownPath.empty() || !IsOpen() || !m_pConnection->MovedAway()) return;
    CUtility::Instance()->WriteToLog(
        L"The local database is no longer at its path (moved away or removed); it is made anew there: " + m_ownPath);
    // Before the connection closes, so what was written before the look stays with the old file.
    m_pConnection->WriteJournalIntoFile();
    CloseConnection();
    // The new file needs its tables again, so the callback runs again.
    m_prepared = false;
    m_movedUntold = true;
    TellSoon();
    // OpenOwnFileNow calls back into this method, but that call returns at once since the
    // connection is now closed.
    OpenOwnFileNow();
    RetryWhileNeeded();
}

void CUserDatabase::NoteRefusal(const std::wstring& what, const _com_error& error) {
    // The same code met again on every retry tick is logged once; another code, or any code after
    // EndSpell reset it to 0, is logged.
    if (error.Error() != m_refusal) LogFailure(what, error);
    m_refusal = error.Error();
}

// Each count is logged before what may take long: an end may be killed
// while it waits for the lock, or at the box nobody answers.
bool CUserDatabase::Close() {
    // A Close reached while a closing box is up returns at once.
    if (m_closing) return true;
    // Nothing open and nothing kept: only the path is forgotten and the timer stopped.
    if (!IsOpen() && m_keptRows.empty()) {
        ForgetOwnFile();
        RetryWhileNeeded();
        return true;
    }
    // Set before any box, so that Open, OpenOwnFile, RetryOnTimer and a nested Close or Release
    // leave the instance alone meanwhile.
    m_closing = true;
    if (!m_keptRows.empty()) LogKept(L"Rows kept when the database closes: ");
    std::size_t stored = StoreKeptBeforeClosing(kClosingWaitMs);
    if (!m_keptRows.empty()) {
        LogKept(L"Rows not stored, the file refused them: ");
        // The box gives the operator a chance to free the file; then one more try waits the
        // connection's usual lock wait.
        ShowBox(CTextInfo::Text(CTextInfo::MT0055).str());
        stored += StoreKeptBeforeClosing(Connection::kLockWaitMs);
    }
    if (stored > 0)
        CUtility::Instance()->WriteToLog(L"Kept rows stored when the database closed: " + std::to_wstring(stored));
    // Taken before DropKept empties the list.
    const bool storedAll = m_keptRows.empty();
    DropKept();
    CloseConnection();
    ForgetOwnFile();
    // With the path forgotten and nothing kept, this stops the retry timer.
    RetryWhileNeeded();
    m_closing = false;
    return storedAll;
}

bool CUserDatabase::ShareWithReaders() {
    // Only the text for the log; the connection sets the mode itself.
    const wchar_t* const statement = L"PRAGMA journal_mode=WAL";
    try {
        m_pConnection->UseWriteAheadLog();
        return true;
    } catch (const _com_error& error) {
        if (IsRefusalOfTheFile(error.Error())) {
            NoteRefusal(statement, error);
        } else {
            LogFailure(statement, error);
        }
        return false;
    }
}

// Open means the connection object exists and reports the open state.
bool CUserDatabase::IsOpen() const { return m_pConnection && m_pConnection->GetState() == adStateOpen; }

// Ready also needs the preparing callback to have succeeded.
bool CUserDatabase::Ready() const { return IsOpen() && m_prepared; }

// Pending means an own file is named but not yet open and prepared; a refused open or preparation
// keeps it so.
bool CUserDatabase::OwnFilePending() const { return !m_ownPath.empty() && !Ready(); }

bool CUserDatabase::HoldsFile(const std::wstring& path) const {
    if (!IsOpen()) return false;
    // The files, not the texts, are compared: equivalent() checks that both name the same file,
    // and with the error_code form an error gives false instead of throwing.
    const std::wstring open = ConnectionString(m_pConnection->GetConnectionString()).DataSource();
    std::error_code unknown;
    return std::filesystem::equivalent(WideText::ToUtf8(open), WideText::ToUtf8(path), unknown);
}

int CUserDatabase::CreateDatabase(const int& userId) {
    const std::string path = CUtility::Instance()->GetFullPath("%d\\userdata.dat", userId);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return CreateEmptyFile(path) ? 1 : 0;
}

bool CUserDatabase::CreateEmptyFile(const std::string& path) {
    try {
        ADOX::_CatalogPtr catalog;
        catalog.CreateInstance();
        catalog->Create(L"Provider=Microsoft.JET.OLEDB.4.0;Data source=\"" + WideText::FromUtf8(path) + L"\"");
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool CUserDatabase::CreateTables() {
    bool complete = true;
    for (const TableDefinition& table : kTables) {
        const TableState state = StateOfTable(table.name);
        // A table whose state cannot be read stops the loop; the tables after it are left for a
        // later call.
        if (state == TableState::Unknown) return false;
        // Define comes before && so every missing table is tried even after one failed.
        if (state == TableState::Missing) complete = Define(table.statement) && complete;
    }
    return complete;
}

bool CUserDatabase::CreateKnowledgeTables() {
    bool made = true;
    for (const TableDefinition& table : std::span(kTables).first(kKnowledgeTableCount))
        made = Execute(L"%ls", table.statement) != -1 && made;
    return made;
}

bool CUserDatabase::Define(const wchar_t* statement) {
    try {
        m_pConnection->Execute(statement, nullptr, adCmdText);
        return true;
    } catch (const _com_error& error) {
        // A failure other than a refusal is logged and counted as done, so CreateTables still
        // reports complete; only a refusal gives false.
        if (!IsRefusalOfTheFile(error.Error())) {
            LogFailure(statement, error);
            return true;
        }
        NoteRefusal(statement, error);
        return false;
    }
}

// A table that is not there is no failure to log; the statement can fail as
// text only for that reason.
CUserDatabase::TableState CUserDatabase::StateOfTable(const wchar_t* name) {
    // WHERE 1=0 returns no rows, so the statement tests only that the table is there.
    const std::wstring statement = L"SELECT * FROM [" + std::wstring(name) + L"] WHERE 1=0";
    try {
        m_pConnection->Execute(statement, nullptr, adCmdText);
        return TableState::Present;
    } catch (const _com_error& error) {
        if (error.Error() == adErrCommandText) return TableState::Missing;
        if (IsRefusalOfTheFile(error.Error())) {
            NoteRefusal(statement, error);
        } else {
            LogFailure(statement, error);
        }
        return TableState::Unknown;
    }
}

bool CUserDatabase::Query(_RecordsetPtr& recordset, const char* format, ...) {
    KeepOwnFileInPlace();
    // Unlike Execute, a missing or closed connection returns false without a log.
    if (!m_pConnection || m_pConnection->GetState() == adStateClosed) return false;
    std::wstring statement;
    va_list args;
    va_start(args, format);
    const bool fits = FormatAnsiStatement(statement, kQueryBytes, format, args);
    va_end(args);
    if (!fits) return false;
    try {
        recordset.CreateInstance();
        // adCmdUnknown leaves the kind of text to the provider; the keyset cursor with optimistic
        // locking lets the caller change the rows it reads.
        recordset->Open(statement, m_pConnection, adOpenKeyset, adLockOptimistic, adCmdUnknown);
        return true;
    } catch (const _com_error& error) {
        LogFailure(statement, error);
        return false;
    }
}

long CUserDatabase::Execute(const wchar_t* format, ...) {
    wchar_t buffer[kExecuteCharacters];
    va_list args;
    va_start(args, format);
    const bool fits = FormatStatement(buffer, kExecuteCharacters, format, args);
    va_end(args);
    if (!fits) {
        // The cut text up to its terminator is logged so the statement can be found; nothing runs.
        LogFailure(std::wstring(buffer, wcsnlen(buffer, kExecuteCharacters)), kSource, TooLong(kExecuteCharacters));
        return -1;
    }
    // After the length check, so a statement too long never causes a reopen.
    KeepOwnFileInPlace();
    try {
        _variant_t affected;
        m_pConnection->Execute(buffer, &affected, adCmdText);
        // A success may end a spell of refusals when nothing else waits.
        NoteStored();
        return static_cast<long>(affected);
    } catch (const _com_error& error) {
        LogFailure(buffer, error);
        // Unlike StoreOrKeep, a statement refused here is not kept; the operator is told once per
        // spell.
        if (Unstored(error)) TellUnstored();
        return -1;
    }
}

bool CUserDatabase::PrepareCommand(const char* format, ...) {
    std::wstring statement;
    va_list args;
    va_start(args, format);
    const bool fits = FormatAnsiStatement(statement, kPrepareBytes, format, args);
    va_end(args);
    if (!fits) return false;
    try {
        // Replaces only the text; parameters already appended stay until EmptyCommand.
        m_pCommand->PutCommandText(statement);
        return true;
    } catch (const _com_error& error) {
        LogFailure(statement, error);
        return false;
    }
}

bool CUserDatabase::AddParameter(const char* name, const _variant_t& value, long size, DataTypeEnum type,
                                 ParameterDirectionEnum direction) {
    try {
        m_pCommand->GetParameters()->Append(
            m_pCommand->CreateParameter(CUtility::Instance()->CToW(name), type, direction, size, value));
        return true;
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
        return false;
    }
}

bool CUserDatabase::AddTextParameter(const char* name, const std::wstring& value) {
    // The size is the count of wide characters, e.g. L"abc" gives 3.
    return AddParameter(name, value, static_cast<long>(value.size()), adVarChar, adParamInput);
}

long CUserDatabase::ExecuteCommand() {
    // A direct execute abandons any row being built by AppendToRow.
    m_rowBeingMade.clear();
    KeepOwnFileInPlace();
    long affected = -1;
    bool unstored = false;
    try {
        _variant_t count;
        m_pCommand->Execute(&count, nullptr, adCmdText);
        affected = static_cast<long>(count);
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
        unstored = Unstored(error);
    }
    // On either outcome, so the next PrepareCommand starts without the old parameters; the box of
    // TellUnstored comes after, since other work may run while it is up.
    EmptyCommand();
    if (affected >= 0) NoteStored();
    if (unstored) TellUnstored();
    return affected;
}

long CUserDatabase::ExecuteQuery(_RecordsetPtr& recordset) {
    m_rowBeingMade.clear();
    KeepOwnFileInPlace();
    long affected = -1;
    // Decided from the text before the run; only a statement that is not a SELECT counts as a
    // write for NoteStored and the unstored notice.
    const bool select = StartsWithSelect(CommandText());
    bool unstored = false;
    try {
        _variant_t count;
        if (select) {
            // The recordset handed in is closed before it is replaced by the command's result.
            if (recordset && recordset->GetState() == adStateOpen) recordset->Close();
            recordset = m_pCommand->Execute(&count, nullptr, adCmdText);
        } else {
            m_pCommand->Execute(&count, nullptr, adCmdText);
        }
        affected = static_cast<long>(count);
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
        unstored = !select && Unstored(error);
    }
    EmptyCommand();
    if (!select && affected >= 0) NoteStored();
    if (unstored) TellUnstored();
    return affected;
}

// While the own file is being opened again, it refuses every write.
bool CUserDatabase::Unstored(const _com_error& error) {
    if (IsRefusalOfTheFile(error.Error())) {
        // Kept as the spell's code, so RefusalUntold can tell whether it was a lock.
        m_refusal = error.Error();
        return true;
    }
    // Any other failure counts as unstored only while the own file is being opened again.
    return OwnFilePending();
}

bool CUserDatabase::AppendToRow() {
    try {
        // The row gets the command's text with its bound values; emptying the command lets the
        // row's next statement be prepared.
        m_rowBeingMade.emplace_back(CommandText(), m_pCommand->GetParameters()->BoundValues());
        EmptyCommand();
        return true;
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
        // A failure discards the whole row, not only this statement.
        m_rowBeingMade.clear();
        EmptyCommand();
        return false;
    }
}

long CUserDatabase::ExecuteOrKeep() {
    if (!AppendToRow()) return -1;
    // The row is taken out, leaving an empty one for the next statements.
    Row row = std::exchange(m_rowBeingMade, {});
    // The server sends what it keeps again when a window asks again.
    if (std::find(m_keptRows.begin(), m_keptRows.end(), row) != m_keptRows.end()) return 0;
    // 1 when stored or kept, -1 when the row failed for a fault of its own.
    return StoreOrKeep(std::move(row)) ? 1 : -1;
}

bool CUserDatabase::InsertChatLine(ChatLine line) {
    if (line.time.empty()) line.time = WideText::FromUtf8(DateText::Now());
    std::vector<_variant_t> values;
    values.reserve(4);
    // Moved in the placeholder order of kChatLine, leaving the line's texts empty.
    for (std::wstring* text : {&line.uid, &line.content, &line.time, &line.name}) values.emplace_back(std::move(*text));
    return StoreOrKeep({{kChatLine, std::move(values)}});
}

// Behind rows that still wait, so that the table keeps the order they came
// in, and without waiting on the lock again.
bool CUserDatabase::StoreOrKeep(Row row) {
    KeepOwnFileInPlace();
    // Runs at once only when no row waits and the file is ready; otherwise the row queues behind.
    if (m_keptRows.empty() && !OwnFilePending()) {
        const Outcome outcome = Run(row);
        if (outcome == Outcome::Stored) NoteStored();
        // Stored gives true; a row that failed for its own fault is not kept and gives false; a
        // refused row falls through to be kept.
        if (outcome != Outcome::Refused) return outcome == Outcome::Stored;
    }
    m_keptRows.push_back(std::move(row));
    RetryWhileNeeded();
    TellSoon();
    // Kept counts as success: the timer will store it.
    return true;
}

CUserDatabase::Outcome CUserDatabase::Run(const Row& row) {
    try {
        m_pConnection->ApplyAll(row);
        return Outcome::Stored;
    } catch (const _com_error& error) {
        if (!IsRefusalOfTheFile(error.Error())) {
            // The log names the row's first statement.
            LogFailure(row.front().first, error);
            return Outcome::Failed;
        }
        NoteRefusal(row.front().first, error);
        return Outcome::Refused;
    }
}

// A row that fails for a fault of its own is dropped, as a row never kept
// would be.
std::size_t CUserDatabase::StoreKeptWithin(int waitMs) {
    KeepOwnFileInPlace();
    // Nothing is tried until the file is open and prepared.
    if (!Ready()) return 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::size_t stored = 0;
    while (!m_keptRows.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Each row may wait what is left of the deadline, never below 0: with 3000 ms and a first
        // row that took 1200 ms, the second waits at most 1800 ms; past the deadline a try waits
        // for no lock.
        m_pConnection->SetLockWait(static_cast<int>(std::max<long long>(left, 0)));
        const Outcome outcome = Run(m_keptRows.front());
        // A refused row stays at the front, keeping the order, and the rest wait behind it.
        if (outcome == Outcome::Refused) break;
        if (outcome == Outcome::Stored) ++stored;
        m_keptRows.pop_front();
    }
    // Restored so writes outside this loop wait as usual.
    m_pConnection->SetLockWait(Connection::kLockWaitMs);
    NoteStored();
    return stored;
}

std::size_t CUserDatabase::StoreKeptBeforeClosing(int waitMs) {
    // RetryOnTimer does nothing while closing, so a pending file is opened once more here.
    if (OwnFilePending()) OpenOwnFileNow();
    return StoreKeptWithin(waitMs);
}

void CUserDatabase::RetryOnTimer() {
    // Close stores the kept rows itself.
    if (m_closing) return;
    if (OwnFilePending()) OpenOwnFileNow();
    // A wait of 0 keeps the tick from blocking the window.
    StoreKeptWithin(0);
    RetryWhileNeeded();
    // Schedules a box when a retry left a refusal untold.
    TellSoon();
}

void CUserDatabase::RetryWhileNeeded() {
    if (!m_keptRows.empty() || OwnFilePending()) {
        m_retryTimer.Start(kRetryMs);
    } else {
        m_retryTimer.Stop();
    }
}

void CUserDatabase::DropKept() {
    if (!m_keptRows.empty()) LogKept(L"Rows dropped when the database closed: ");
    // The count is static, so it can still be read after Release.
    m_droppedRows += m_keptRows.size();
    m_keptRows.clear();
    // Ending the spell lets a later refusal be logged and told again.
    EndSpell();
}

void CUserDatabase::NoteStored() {
    // A spell ends only when nothing waits: a stored Execute while rows are still kept does not
    // end it.
    if (m_keptRows.empty() && !OwnFilePending()) EndSpell();
}

void CUserDatabase::EndSpell() {
    m_refusal = 0;
    m_toldOfRefusal = false;
}

void CUserDatabase::LogKept(const std::wstring& what) const {
    CUtility::Instance()->WriteToLog(what + std::to_wstring(m_keptRows.size()));
}

void CUserDatabase::TellSoon() {
    // A wait of 0 ms: the box comes from the timer after the current call has returned, not from
    // inside it.
    if (m_movedUntold || RefusalUntold()) m_tellTimer.Start(0);
}

// A lock goes by itself; the end tells of what it still keeps out.
bool CUserDatabase::RefusalUntold() const {
    // A lock refusal is not told; at the end, Close shows its own box.
    return !m_closing && !m_toldOfRefusal && !m_keptRows.empty() && m_refusal != adErrResourceLocked;
}

// One box a call, and nothing of the instance touched once it is up: the
// next is told on a later tick.
void CUserDatabase::Tell() {
    // Stopped first; TellSoon starts it again when another message is due.
    m_tellTimer.Stop();
    if (!m_movedUntold && !RefusalUntold()) return;
    if (s_boxUp) {
        // Another box is up: try again in a second.
        m_tellTimer.Start(kRetryMs);
        return;
    }
    std::wstring text;
    // The moved notice goes first; a refusal waits for the next tick through TellSoon.
    if (m_movedUntold) {
        m_movedUntold = false;
        text = kMadeAnew + m_ownPath;
    } else {
        m_toldOfRefusal = true;
        text = CTextInfo::Text(CTextInfo::MT0055).str();
    }
    // Scheduled before the box, since once the box is up the instance may be deleted.
    TellSoon();
    ShowBox(text);
}

void CUserDatabase::TellUnstored() {
    // Once per spell of refusals, until EndSpell clears the flag.
    if (m_toldOfRefusal) return;
    m_toldOfRefusal = true;
    ShowBox(CTextInfo::Text(CTextInfo::MT0055).str());
}

void CUserDatabase::ShowBox(const std::wstring& text) {
    // A second box while one is up is dropped, not queued.
    if (s_boxUp) return;
    s_boxUp = true;
    ShowSkinMessageBox(nullptr, text.c_str(), kMessageCaption, MB_ICONEXCLAMATION, 0);
    s_boxUp = false;
}

bool CUserDatabase::FormatAnsiStatement(std::wstring& statement, size_t capacity, const char* format, va_list args) {
    // Sized in bytes; the text becomes wide only after formatting.
    std::vector<char> buffer(capacity);
    const bool fits = FormatStatement(buffer.data(), capacity, format, args);
    // Converted even when cut, so the log shows what did fit.
    statement = CUtility::Instance()->CToW(buffer.data());
    if (!fits) LogFailure(statement, kSource, TooLong(capacity));
    return fits;
}

// A command being prepared keeps its text and values when the connection
// is opened again under it.
void CUserDatabase::OpenConnection(const std::wstring& connectionString) {
    // The old connection is closed, then replaced by a new object.
    CloseConnection();
    m_pConnection.CreateInstance();
    m_pConnection->Open(connectionString, L"", L"", adOptionUnspecified);
    if (m_pCommand) {
        // The existing command is bound to the new connection, keeping its text and parameters.
        m_pCommand->PutRefActiveConnection(m_pConnection);
    } else {
        MakeCommand();
    }
}

void CUserDatabase::CloseConnection() {
    // Only an open connection is closed; a closed or absent one is left as it is.
    if (IsOpen()) m_pConnection->Close();
}

void CUserDatabase::MakeCommand() {
    m_pCommand.CreateInstance();
    m_pCommand->PutRefActiveConnection(m_pConnection);
}

void CUserDatabase::EmptyCommand() {
    if (m_pCommand) m_pCommand->Clear();
}

std::wstring CUserDatabase::CommandText() const { return m_pCommand ? m_pCommand->GetCommandText() : std::wstring(); }

void CUserDatabase::LogFailure(const std::wstring& statement, const std::wstring& source,
                               const std::wstring& description) {
    CUtility::Instance()->WriteToLog(L"sql " + statement + L" failed;\tSource = " + source + L"\tDescription = " +
                                     description);
}

void CUserDatabase::LogFailure(const std::wstring& statement, const _com_error& error) {
    LogFailure(statement, error.Source(), error.Description());
}

std::wstring CUserDatabase::TextOf(const _variant_t& value) {
    // A null value gives an empty text; any other goes through the variant's conversion to text.
    return value.IsNull() ? std::wstring() : static_cast<std::wstring>(value);
}

std::wstring CUserDatabase::StoredTextOf(const _variant_t& value) { return value.IsNull() ? std::wstring() : value.StoredText(); }
