#include "common/CUserDatabase.h"

#include "CUtility.h"
#include "WideText.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <vector>

CUserDatabase* CUserDatabase::m_pInstance = nullptr;

namespace {

constexpr size_t kQueryBytes = 2048;
constexpr size_t kExecuteCharacters = 4096;
constexpr size_t kPrepareBytes = 1024;
constexpr const wchar_t* kSource = L"CUserDatabase";

// The robot's knowledge, the whole of a knowledge file.
const wchar_t* const kKnowledgeTables[] = {
    L"CREATE TABLE [Answer]([AId]\t\t   COUNTER NOT NULL PRIMARY KEY,[Answer]\t   LONGCHAR,[PId]\t\t   "
    L"INTEGER,[GId]\t\t   INTEGER)",
    L"CREATE TABLE [Problem]([PId]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Problem]\t\tLONGCHAR,[ProblemSpell]\t"
    L"LONGCHAR,[GId]\t\t\tINTEGER)",
    // The robot answer groups: read by the knowledge editor, filled by the import.
    L"CREATE TABLE [Group]([GId]\t\t\tINTEGER NOT NULL PRIMARY KEY,[GName]\t\t\tVARCHAR(255))",
};

const wchar_t* const kOtherTables[] = {
    L"CREATE TABLE [Phrase]([Pid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Ptype]\t\t\tLONGCHAR,[Pname]\t\t\t"
    L"LONGCHAR,[Pcontent]\t\tLONGCHAR)",
    L"CREATE TABLE [Bulletin]([Bid]\t\t\tCOUNTER NOT NULL PRIMARY KEY,[Uid]\t\t\tINTEGER, [BContent]\t\t"
    L"LONGCHAR,[BTime]\t\t\tDATETIME,[BState]        INTEGER )",
    L"CREATE TABLE [Chat]([UId]\t\t\tVARCHAR(255),[Content]\t\tLONGCHAR,[Time]\t\t\tDATETIME,[UName]\t\t\t"
    L"VARCHAR(255))",
    L"CREATE TABLE [LeaveWord]([Lwname]\t\tVARCHAR(255),[Lwdate]\t\tDATETIME,[Email]\t\t\tVARCHAR(255),"
    L"[Tel]\t\t\tVARCHAR(255),[Content]\t\tLONGCHAR,[State]\t\t\tINTEGER)",
};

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
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CUserDatabase::Open(const wchar_t* connectionString) {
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
    if (m_pConnection && m_pConnection->GetState() == adStateOpen) m_pConnection->Close();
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
    CreateKnowledgeTables();
    for (const wchar_t* definition : kOtherTables) Execute(L"%ls", definition);
}

bool CUserDatabase::CreateKnowledgeTables() {
    bool made = true;
    for (const wchar_t* definition : kKnowledgeTables) made = Execute(L"%ls", definition) != -1 && made;
    return made;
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
    try {
        _variant_t count;
        m_pCommand->Execute(&count, nullptr, adCmdText);
        affected = static_cast<long>(count);
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
    }
    RenewCommand();
    return affected;
}

long CUserDatabase::ExecuteQuery(_RecordsetPtr& recordset) {
    long affected = -1;
    try {
        _variant_t count;
        if (StartsWithSelect(CommandText())) {
            if (recordset && recordset->GetState() == adStateOpen) recordset->Close();
            recordset = m_pCommand->Execute(&count, nullptr, adCmdText);
        } else {
            m_pCommand->Execute(&count, nullptr, adCmdText);
        }
        affected = static_cast<long>(count);
    } catch (const _com_error& error) {
        LogFailure(CommandText(), error);
    }
    RenewCommand();
    return affected;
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
