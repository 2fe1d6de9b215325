#include "common/CUserDatabase.h"

#include "ConnectionString.h"
#include "CUtility.h"
#include "DateText.h"
#include "WideText.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <span>
#include <vector>

CUserDatabase* CUserDatabase::m_pInstance = nullptr;

namespace {

constexpr size_t kQueryBytes = 2048;
constexpr size_t kExecuteCharacters = 4096;
constexpr size_t kPrepareBytes = 1024;
constexpr const wchar_t* kSource = L"CUserDatabase";

struct TableDefinition {
    const wchar_t* name;
    const wchar_t* statement;
};

// The robot's knowledge first: those tables are the whole of a knowledge file.
constexpr std::size_t kKnowledgeTableCount = 3;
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

constexpr const wchar_t* kChatLineAt = L"INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,?,?)";
constexpr const wchar_t* kChatLineAtNow = L"INSERT INTO Chat(UId,[Content],[Time],[UName]) VALUES(?,?,Now,?)";

// Formats into a buffer of `capacity` characters; false when the text would
// not fit with its terminator (it is then never used cut short).
template <typename Char>
bool FormatStatement(Char* buffer, size_t capacity, const Char* format, va_list args) {
    int length = 0;
    if constexpr (sizeof(Char) == 1)
        length = std::vsnprintf(buffer, capacity, format, args);
    else
        length = std::vswprintf(buffer, capacity, format, args);
    return length >= 0 && static_cast<size_t>(length) < capacity;
}

std::wstring TooLong(size_t capacity) {
    return L"The statement does not fit in " + std::to_wstring(capacity - 1) + L" characters; it was not run.";
}

bool StartsWithSelect(const std::wstring& text) { return ::wcsncasecmp(text.c_str(), L"SELECT", 6) == 0; }

}  // namespace

CUserDatabase::CUserDatabase() = default;

CUserDatabase::~CUserDatabase() {
    Close();
    m_pCommand.Release();
    m_pConnection.Release();
}

CUserDatabase* CUserDatabase::Instance() {
    if (!m_pInstance) m_pInstance = new CUserDatabase();
    return m_pInstance;
}

void CUserDatabase::Release() {
    // Closed while it is still the singleton: closing may tell the operator of
    // lines it could not store, and the box lets other work run meanwhile.
    if (m_pInstance) m_pInstance->Close();
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CUserDatabase::Open(const wchar_t* connectionString) {
    Close();
    m_toldUnstored = false;
    m_pCommand.Release();
    m_pConnection.Release();
    try {
        m_pConnection.CreateInstance();
        m_pConnection->Open(connectionString, L"", L"", adOptionUnspecified);
        RenewCommand();
        return true;
    } catch (const _com_error& error) {
        CUtility::Instance()->WriteToLog(L"Source = " + error.Source() + L"\tDescription = " + error.Description());
        return false;
    }
}

void CUserDatabase::Close() {
    if (!m_pConnection || m_pConnection->GetState() != adStateOpen) return;
    StoreKeptLines();
    const std::size_t lost = m_keptLines.size();
    m_keptLines.clear();
    m_pConnection->Close();
    if (lost == 0) return;
    CUtility::Instance()->WriteToLog(L"Chat lines not stored, the file stayed locked by another program: " +
                                     std::to_wstring(lost));
    TellUnstored();
}

bool CUserDatabase::HoldsFile(const std::wstring& path) const {
    if (!m_pConnection || m_pConnection->GetState() != adStateOpen) return false;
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

void CUserDatabase::CreateTables() {
    for (const TableDefinition& table : kTables)
        if (!HasTable(table.name)) Execute(L"%ls", table.statement);
}

bool CUserDatabase::CreateKnowledgeTables() {
    bool made = true;
    for (const TableDefinition& table : std::span(kTables).first(kKnowledgeTableCount))
        made = Execute(L"%ls", table.statement) != -1 && made;
    return made;
}

// Asked quietly: a table that is not there is no failure to log.
bool CUserDatabase::HasTable(const wchar_t* name) const {
    try {
        m_pConnection->Execute(L"SELECT * FROM [" + std::wstring(name) + L"] WHERE 1=0", nullptr, adCmdText);
        return true;
    } catch (const _com_error&) {
        return false;
    }
}

bool CUserDatabase::Query(_RecordsetPtr& recordset, const char* format, ...) {
    if (!m_pConnection || m_pConnection->GetState() == adStateClosed) return false;
    std::wstring statement;
    va_list args;
    va_start(args, format);
    const bool fits = FormatAnsiStatement(statement, kQueryBytes, format, args);
    va_end(args);
    if (!fits) return false;
    try {
        recordset.CreateInstance();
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
        LogFailure(std::wstring(buffer, wcsnlen(buffer, kExecuteCharacters)), kSource, TooLong(kExecuteCharacters));
        return -1;
    }
    try {
        _variant_t affected;
        m_pConnection->Execute(buffer, &affected, adCmdText);
        return static_cast<long>(affected);
    } catch (const _com_error& error) {
        LogFailure(buffer, error);
        if (error.Error() == adErrResourceLocked) TellUnstored();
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
    return AddParameter(name, value, static_cast<long>(value.size()), adVarChar, adParamInput);
}

long CUserDatabase::ExecuteCommand() {
    long affected = -1;
    bool locked = false;
    try {
        _variant_t count;
        m_pCommand->Execute(&count, nullptr, adCmdText);
        affected = static_cast<long>(count);
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
        locked = error.Error() == adErrResourceLocked;
    }
    RenewCommand();
    if (locked) TellUnstored();
    return affected;
}

long CUserDatabase::ExecuteQuery(_RecordsetPtr& recordset) {
    long affected = -1;
    const bool select = StartsWithSelect(CommandText());
    bool lockedWrite = false;
    try {
        _variant_t count;
        if (select) {
            if (recordset && recordset->GetState() == adStateOpen) recordset->Close();
            recordset = m_pCommand->Execute(&count, nullptr, adCmdText);
        } else {
            m_pCommand->Execute(&count, nullptr, adCmdText);
        }
        affected = static_cast<long>(count);
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
        lockedWrite = !select && error.Error() == adErrResourceLocked;
    }
    RenewCommand();
    if (lockedWrite) TellUnstored();
    return affected;
}

bool CUserDatabase::InsertChatLine(const ChatLine& line) {
    ChatLine kept = line;
    if (kept.time.empty()) kept.time = WideText::FromUtf8(DateText::Now());
    StoreKeptLines();
    // Behind lines that still wait, so that the table keeps their order.
    if (!m_keptLines.empty()) {
        m_keptLines.push_back(std::move(kept));
        return true;
    }
    switch (RunChatLine(line)) {
        case Outcome::Stored: return true;
        case Outcome::Locked: m_keptLines.push_back(std::move(kept)); return true;
        case Outcome::Failed: return false;
    }
    return false;
}

CUserDatabase::Outcome CUserDatabase::RunChatLine(const ChatLine& line) const {
    const bool databaseClock = line.time.empty();
    const wchar_t* statement = databaseClock ? kChatLineAtNow : kChatLineAt;
    try {
        _CommandPtr command;
        command.CreateInstance();
        command->PutRefActiveConnection(m_pConnection);
        command->PutCommandText(statement);
        const std::pair<const wchar_t*, const std::wstring*> values[] = {
            {L"UId", &line.uid}, {L"Content", &line.content}, {L"Time", &line.time}, {L"UName", &line.name}};
        for (const auto& [column, value] : values) {
            if (databaseClock && value == &line.time) continue;
            command->GetParameters()->Append(command->CreateParameter(
                column, adVarChar, adParamInput, static_cast<long>(value->size()), *value));
        }
        command->Execute(nullptr, nullptr, adCmdText);
        return Outcome::Stored;
    } catch (const _com_error& error) {
        LogFailure(statement, error);
        return error.Error() == adErrResourceLocked ? Outcome::Locked : Outcome::Failed;
    }
}

// A line refused for another reason is dropped, as a line never kept would be.
void CUserDatabase::StoreKeptLines() {
    while (!m_keptLines.empty() && RunChatLine(m_keptLines.front()) != Outcome::Locked) m_keptLines.pop_front();
}

void CUserDatabase::TellUnstored() {
    if (m_toldUnstored) return;
    m_toldUnstored = true;
    ShowSkinMessageBox(nullptr, CTextInfo::Text(CTextInfo::MT0055), kMessageCaption, MB_ICONEXCLAMATION, 0);
}

bool CUserDatabase::FormatAnsiStatement(std::wstring& statement, size_t capacity, const char* format, va_list args) {
    std::vector<char> buffer(capacity);
    const bool fits = FormatStatement(buffer.data(), capacity, format, args);
    statement = CUtility::Instance()->CToW(buffer.data());
    if (!fits) LogFailure(statement, kSource, TooLong(capacity));
    return fits;
}

void CUserDatabase::RenewCommand() {
    m_pCommand.Release();
    if (!m_pConnection) return;
    m_pCommand.CreateInstance();
    m_pCommand->PutRefActiveConnection(m_pConnection);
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
    return value.IsNull() ? std::wstring() : static_cast<std::wstring>(value);
}

std::wstring CUserDatabase::StoredTextOf(const _variant_t& value) { return value.IsNull() ? std::wstring() : value.StoredText(); }
