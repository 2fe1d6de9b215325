#pragma once
// One prepared SQLite statement, finalized on destruction. Values cross as
// _variant_t: bound by position, read by column with the column's declared type
// deciding whether text is a date.
#include "_variant_t.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    // Raises _com_error when the text does not compile or holds a second statement.
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int ParameterCount() const;
    void Bind(int position, const _variant_t& value);  // position from 1
    // True while a row is ready; raises _com_error on failure.
    bool Step();
    // Back to before the first step, with every binding cleared.
    void Reset();

    int ColumnCount() const;
    std::wstring ColumnName(int column) const;
    std::string DeclaredType(int column) const;
    std::string OriginTable(int column) const;
    std::string OriginColumn(int column) const;
    _variant_t Value(int column) const;
    // The same, when the caller already knows whether the column holds dates.
    _variant_t Value(int column, bool dateColumn) const;
    bool IsDateColumn(int column) const;
    // The value as SQLite keeps it: its fundamental type (SQLITE_INTEGER...)
    // and the form that type reads in; blobs read as text.
    int Type(int column) const;
    long long Integer(int column) const;
    double Real(int column) const;
    std::string_view Text(int column) const;
    // A text read from a column; in a date column, a text that reads as a
    // date becomes a date.
    static _variant_t TextValue(std::string_view utf8, bool dateColumn);

    [[noreturn]] static void ThrowError(sqlite3* db, int code);
    // An identifier in double quotes, inner quotes doubled.
    static std::string QuoteName(const std::string& name);

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    // The UTF-8 form of each bound text, by position, kept until the next
    // binding or reset so that SQLite need not copy it.
    std::vector<std::string> boundTexts_;
};
