#pragma once
// The operator's local database ("<user id>\userdata.dat"): one connection and
// one command for prepared statements, emptied after each run. Never throws:
// every failure is logged and reported by the result.
#include "Ado.h"
#include "ThreadTimer.h"

#include <cstdarg>
#include <cstdint>
#include <deque>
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
    // operator is being told. False when kept rows were dropped, so that the
    // program's end can say it lost them.
    static bool Release();
    // The end logs how many rows it keeps before it waits on anyone (the
    // server letting go, the lock, the operator): an end may be killed
    // meanwhile, as the updater kills a client that has not ended within two
    // seconds.
    static void LogKeptAsTheEndBegins();
    // How many kept rows the program has dropped so far, at any closing.
    static std::size_t DroppedRows() { return m_droppedRows; }

    bool Open(const wchar_t* connectionString);
    // Stores the rows it keeps, as Release says, and closes. The operator is
    // told while the connection is still open: rows that come meanwhile are
    // stored or kept, and tried once more before they are dropped. False
    // when kept rows were dropped.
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
    // file, none in a whole one); results are not tested. False when
    // another program kept the file from being read: nothing was defined.
    bool CreateTables();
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
    // Runs the prepared INSERT of a row the server sent, as ExecuteCommand,
    // except that while the file refuses it the row is kept and stored
    // later, as chat lines are. 1 stored or kept, 0 when the same row is
    // kept already, -1 on failure.
    long ExecuteServerRow();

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
    // every kept row is stored. False when the line was neither stored nor
    // kept (a fault of the statement).
    bool InsertChatLine(ChatLine line);

    // A column's value in its text form; "" for NULL.
    static std::wstring TextOf(const _variant_t& value);
    // A column's text as kept, "" for NULL and for what is no text.
    static std::wstring StoredTextOf(const _variant_t& value);

private:
    // Formats an 8-bit statement into `capacity` bytes; one that does not fit
    // is logged and refused.
    static bool FormatAnsiStatement(std::wstring& statement, size_t capacity, const char* format, va_list args);
    // The command is made once an opening and emptied after each run.
    void MakeCommand();
    void EmptyCommand();
    std::wstring CommandText() const;
    static void LogFailure(const std::wstring& statement, const std::wstring& source, const std::wstring& description);
    static void LogFailure(const std::wstring& statement, const _com_error& error);
    bool IsOpen() const;

    enum class TableState { Present, Missing, Unknown };
    // Unknown when the file could not be read (another program holds it).
    TableState StateOfTable(const wchar_t* name) const;

    // A row to store: its statement and the values bound to its markers.
    struct Row {
        std::wstring statement;
        std::vector<_variant_t> values;
        bool operator==(const Row&) const = default;
    };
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
    void StoreKeptOnTimer();
    void DropKept();
    // No row is kept any more.
    void EndSpell();
    // The line and how many rows are kept now.
    void LogKept(const std::wstring& what) const;
    // The kept rows are refused for a reason the operator can mend: he
    // hears of it once until they are all stored. Told from a timer of its
    // own, not from the frame or tick that kept the row: while the box is
    // up, frames keep coming and kept rows keep being tried.
    void TellOfRefusalSoon();
    bool RefusalUntold() const;
    void TellOfRefusal();
    // A write the file refused is lost: the operator hears of it, once from
    // one opening to the next.
    void TellUnstored();
    // The box of both; never a second while one is up. Touches no instance:
    // while the box is up the program may end and release the database.
    static void ShowUnstoredBox();

    _ConnectionPtr m_pConnection;
    _CommandPtr m_pCommand;
    std::deque<Row> m_keptRows;
    ThreadTimer m_keptRowsTimer;
    ThreadTimer m_tellTimer;
    // Why the file refuses the kept rows (an ADO error code); 0 while none are kept.
    std::uint32_t m_refusal = 0;
    bool m_toldOfRefusal = false;
    bool m_toldUnstored = false;
    bool m_closing = false;

    static CUserDatabase* m_pInstance;
    static std::size_t m_droppedRows;
};
