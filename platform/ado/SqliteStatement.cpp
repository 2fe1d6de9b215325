#include "SqliteStatement.h"

#include "AdoEnums.h"
#include "AsciiCase.h"
#include "WideText.h"
#include "_com_error.h"

#include <sqlite3.h>

#include <cctype>

namespace {

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

bool OnlyBlanksAndSemicolons(const char* tail) {
    for (; tail && *tail; ++tail)
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') return false;
    return true;
}

// `extended` tells a read from a write among the file's I/O errors.
std::uint32_t HresultOf(int code, int extended) {
    switch (code) {
        case SQLITE_ERROR: return adErrCommandText;
        // A WAL locking protocol error is a race with another connection's lock.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL: return adErrResourceLocked;
        case SQLITE_FULL: return adErrOutOfSpace;
        // A read-only file, or one moved or removed since it was opened.
        case SQLITE_READONLY:
        case SQLITE_PERM: return adErrPermissionDenied;
        case SQLITE_CANTOPEN: return adErrOpeningFile;
        case SQLITE_IOERR:
            return extended == SQLITE_IOERR_READ || extended == SQLITE_IOERR_SHORT_READ ? adErrReadFile : adErrWriteFile;
        default: return adErrGeneric;
    }
}

}  // namespace

void SqliteStatement::ThrowError(sqlite3* db, int code) {
    const std::uint32_t hresult = HresultOf(code, db ? sqlite3_extended_errcode(db) : code);
    throw _com_error(hresult, WideText::FromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), L"SQLite");
}

std::string SqliteStatement::QuoteName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : db_(db) {
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, &tail);
    if (code != SQLITE_OK) ThrowError(db, code);
    if (!statement_) throw _com_error(adErrCommandText, L"The command text is empty.", L"SQLite");
    if (!OnlyBlanksAndSemicolons(tail)) {
        sqlite3_finalize(statement_);
        throw _com_error(adErrCommandText, L"Characters found after end of SQL statement.", L"SQLite");
    }
    boundTexts_.resize(static_cast<size_t>(ParameterCount()));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

int SqliteStatement::ParameterCount() const { return sqlite3_bind_parameter_count(statement_); }

void SqliteStatement::Bind(int position, const _variant_t& value) {
    int code = SQLITE_OK;
    switch (value.GetKind()) {
        case _variant_t::Kind::Empty:
        case _variant_t::Kind::Null: code = sqlite3_bind_null(statement_, position); break;
        case _variant_t::Kind::Integer:
        case _variant_t::Kind::Bool:
            code = sqlite3_bind_int64(statement_, position, static_cast<long long>(value));
            break;
        case _variant_t::Kind::Double: code = sqlite3_bind_double(statement_, position, static_cast<double>(value)); break;
        case _variant_t::Kind::Text:
        case _variant_t::Kind::Date: {
            if (position < 1 || position > static_cast<int>(boundTexts_.size())) ThrowError(nullptr, SQLITE_RANGE);
            std::string& text = boundTexts_[static_cast<size_t>(position) - 1];
            WideText::ToUtf8(value.StoredText(), text);
            code = sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
    }
    if (code != SQLITE_OK) ThrowError(db_, code);
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    ThrowError(db_, code);
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    for (std::string& text : boundTexts_) text.clear();
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::wstring SqliteStatement::ColumnName(int column) const {
    return WideText::FromUtf8(TextOrEmpty(sqlite3_column_name(statement_, column)));
}

std::string SqliteStatement::DeclaredType(int column) const {
    return TextOrEmpty(sqlite3_column_decltype(statement_, column));
}

std::string SqliteStatement::OriginTable(int column) const {
    return TextOrEmpty(sqlite3_column_table_name(statement_, column));
}

std::string SqliteStatement::OriginColumn(int column) const {
    return TextOrEmpty(sqlite3_column_origin_name(statement_, column));
}

bool SqliteStatement::IsDateColumn(int column) const {
    return AsciiCase::Upper(DeclaredType(column)).find("DATE") != std::string::npos;
}

_variant_t SqliteStatement::Value(int column) const { return Value(column, IsDateColumn(column)); }

_variant_t SqliteStatement::Value(int column, bool dateColumn) const {
    switch (Type(column)) {
        case SQLITE_NULL: return _variant_t::Null();
        case SQLITE_INTEGER: return _variant_t(Integer(column));
        case SQLITE_FLOAT: return _variant_t(Real(column));
        default: return TextValue(Text(column), dateColumn);
    }
}

int SqliteStatement::Type(int column) const { return sqlite3_column_type(statement_, column); }

long long SqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string_view SqliteStatement::Text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return {bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}

_variant_t SqliteStatement::TextValue(std::string_view utf8, bool dateColumn) {
    std::wstring text = WideText::FromUtf8(utf8);
    if (dateColumn) {
        try {
            return _variant_t::Date(std::move(text));
        } catch (const _com_error&) {
            // A date column holding other text hands the text over unchanged.
        }
    }
    return _variant_t(std::move(text));
}
