#pragma once
// The operator's local database ("<user id>\userdata.dat"): one connection and
// one command for prepared statements, emptied after each run. Never throws:
// every failure is logged and reported by the result.
#include "Ado.h"
#include "ThreadTimer.h"

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CUserDatabase {
public:
    CUserDatabase();
    ~CUserDatabase();
    CUserDatabase(const CUserDatabase&) = delete;
    CUserDatabase& operator=(const CUserDatabase&) = delete;

    static CUserDatabase* Instance();
    // Every way the program ends calls this: the rows kept while the file
    // refused them are stored, waiting a few seconds in all for another
    // program's lock; those it still cannot store are logged and told
    // (MT0055) once. How many it keeps is logged before it waits.
    // Does nothing when there is nothing, nor in a call made while the
    // database is closing (that closing counts what it drops). False when
    // kept rows were dropped, so that the program's end can say it lost them.
    static bool Release();
    // The end logs how many rows it keeps before it waits on anyone (the
    // server letting go, the lock, the operator): an end may be killed
    // meanwhile, as the updater kills a client that has not ended within two
    // seconds.
    static void LogKeptAsTheEndBegins();
    // How many kept rows the program has dropped so far, at any closing.
    static std::size_t DroppedRows() { return m_droppedRows; }

    bool Open(const wchar_t* connectionString);
    enum class Opening {
        Opened,
        // The file or its disk refuses for now; the opening goes on by itself.
        Refused,
        // Not a database file: nothing is tried again.
        Failed,
    };
    // The operator's own file, at `path`: made when missing (a journal left
    // there without its file goes first), opened for writing only, then
    // `prepare` gives it what it lacks (the journal, the tables), answering
    // false while the file refused that. Until every step is done, because
    // the file or its disk refuses one (the disk is full, the file or its
    // folder may not be written...), rows are kept as for any refusal, and
    // the steps are tried again, with the kept rows stored once they are
    // done. So is a file found moved away or removed while it is open: it is
    // made anew at its path, and the operator is told once. The same file
    // asked for again keeps its kept rows and is prepared again.
    Opening OpenOwnFile(const std::wstring& path, std::function<bool()> prepare);
    // Stores the rows it keeps, as Release says, and closes. The operator is
    // told while the connection is still open, unless he is being told
    // already: rows that come meanwhile are stored or kept, and tried once
    // more before they are dropped. False when kept rows were dropped.
    bool Close();
    // For the operator's own file: other programs may read it while the
    // client writes, and write while it reads (SQLite's write-ahead journal,
    // which the file keeps). False, logged, when another program holds the
    // file: it then stays as it was until the next opening.
    bool ShareWithReaders();
    // Whether `path` names the very file that is open here, however it is
    // spelled (links, "..").
    bool HoldsFile(const std::wstring& path) const;
    // Makes an empty userdata.dat in the id's folder: 1 made, 0 failed.
    static int CreateDatabase(const int& userId);
    // Makes an empty database file at the path; false when it failed.
    static bool CreateEmptyFile(const std::string& path);
    // Defines, in order, each table the file lacks (all of them in a new
    // file, none in a whole one). False when the file refused: it could not
    // be read (another program holds it), or a definition was refused; the
    // rest may then be missing. A definition that fails for a fault of its
    // own is logged and passed over.
    bool CreateTables();
    // Only the robot's knowledge tables; false when one was not made.
    bool CreateKnowledgeTables();
    // Runs a statement that shapes the file (a table, an index), not one of
    // the operator's writes: a failure is logged, never told. False when the
    // file refused it, so that it is worth trying again.
    bool Define(const wchar_t* statement);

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
    // For rows that must not be lost (what the server sends, what the robot
    // learns): runs the prepared INSERT as ExecuteCommand, together with the
    // statements appended before it (all or none), except that while the
    // file refuses them they are kept and stored later, as chat lines are.
    // 1 stored or kept, 0 when the same row is kept already, -1 on failure.
    long ExecuteOrKeep();
    // Takes the prepared statement into the row that ExecuteOrKeep runs next.
    bool AppendToRow();

    // A line of the chat log: the peer's key, the words, the time it came
    // (empty: now) and the sender's name ("" for the operator's own).
    struct ChatLine {
        std::wstring uid;
        std::wstring content;
        std::wstring time;
        std::wstring name;
    };
    // Stores the line in table Chat. While the file refuses it (another
    // program holds it locked for longer than a moment, the disk is full,
    // the file cannot be written...), the line is kept and stored, in the
    // order the rows came, within a second or so of the file taking it
    // again, or when the database closes. A line that comes while rows are
    // kept goes behind them without waiting for the lock. A refusal the
    // operator can mend (anything but a lock) is told once a spell: until
    // a write is stored with nothing kept. False when the line was neither
    // stored nor kept (a fault of the statement).
    bool InsertChatLine(ChatLine line);

    // A column's value in its text form; "" for NULL.
    static std::wstring TextOf(const _variant_t& value);
    // A column's text as kept, "" for NULL and for what is no text.
    static std::wstring StoredTextOf(const _variant_t& value);

private:
    // Formats an 8-bit statement into `capacity` bytes; one that does not fit
    // is logged and refused.
    static bool FormatAnsiStatement(std::wstring& statement, size_t capacity, const char* format, va_list args);
    void OpenConnection(const std::wstring& connectionString);
    void CloseConnection();
    // The command is made once an opening and emptied after each run.
    void MakeCommand();
    void EmptyCommand();
    std::wstring CommandText() const;
    static void LogFailure(const std::wstring& statement, const std::wstring& source, const std::wstring& description);
    static void LogFailure(const std::wstring& statement, const _com_error& error);
    bool IsOpen() const;
    // Open, and for the own file done with every step of its opening.
    bool Ready() const;
    // The own file is being opened again (refused, or moved away).
    bool OwnFilePending() const;

    enum class TableState { Present, Missing, Unknown };
    // Unknown when the file could not be read (another program holds it).
    TableState StateOfTable(const wchar_t* name);

    // The own file's steps, as far as the file lets them go now.
    Opening OpenOwnFileNow();
    Opening OpenForWriting();
    static void MakeFile(const std::string& path, const std::wstring& connectionString);
    void ForgetOwnFile();
    // Before anything reaches the own file: one that is no longer at its
    // path is left, and made anew there.
    void KeepOwnFileInPlace();
    // The first refusal of a spell is logged, and each change of its reason;
    // not each try that finds it still there.
    void NoteRefusal(const std::wstring& what, const _com_error& error);

    // A row to store: its statements, each with the values bound to its
    // markers, stored together.
    using Row = std::vector<Connection::BoundStatement>;
    // Refused: by the file or its disk (m_refusal says why).
    enum class Outcome { Stored, Refused, Failed };
    // Runs straight on the connection, so that a statement being prepared
    // meanwhile stays as it is.
    Outcome Run(const Row& row);
    // Stores the row, or keeps it while the file refuses it; false when it
    // was neither stored nor kept.
    bool StoreOrKeep(Row row);
    // Stores the kept rows in order, waiting for a lock up to `waitMs` in
    // all; stops at the first row the file still refuses. How many it stored.
    std::size_t StoreKeptWithin(int waitMs);
    // The own file is opened first when it is not open yet.
    std::size_t StoreKeptBeforeClosing(int waitMs);
    void RetryOnTimer();
    // Keeps trying while rows are kept or the own file is not ready.
    void RetryWhileNeeded();
    void DropKept();
    // Whether a write that failed so was lost to a refusal of the file (the
    // operator hears of it).
    bool Unstored(const _com_error& error);
    // A write went to the file and nothing is kept: the file takes writes.
    void NoteStored();
    void EndSpell();
    // The line and how many rows are kept now.
    void LogKept(const std::wstring& what) const;
    // The kept rows are refused for a reason the operator can mend: he
    // hears of it once until they are all stored. Told from a timer of its
    // own, not from the frame or tick that kept the row: while the box is
    // up, frames keep coming and kept rows keep being tried.
    void TellSoon();
    bool RefusalUntold() const;
    void Tell();
    // A write the file refused is lost: the operator hears of it, once a spell.
    void TellUnstored();
    // The boxes; never a second while one is up. Touches no instance: while
    // the box is up the program may end and release the database.
    static void ShowBox(const std::wstring& text);
    static bool s_boxUp;

    _ConnectionPtr m_pConnection;
    _CommandPtr m_pCommand;
    // Statements appended to the row that ExecuteOrKeep runs next.
    Row m_rowBeingMade;
    std::deque<Row> m_keptRows;
    ThreadTimer m_retryTimer;
    ThreadTimer m_tellTimer;
    // The own file: its path (empty for any other file) and its preparation.
    std::wstring m_ownPath;
    std::function<bool()> m_prepare;
    bool m_prepared = true;
    // Why the file refuses (an ADO error code); 0 while it takes writes.
    std::uint32_t m_refusal = 0;
    bool m_toldOfRefusal = false;
    bool m_movedUntold = false;
    bool m_closing = false;

    static CUserDatabase* m_pInstance;
    static std::size_t m_droppedRows;
};
