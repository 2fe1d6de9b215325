#include "Recordset.h"

#include "AsciiCase.h"
#include "FindCriterion.h"
#include "SqliteStatement.h"
#include "WideText.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr const wchar_t* kRecordsetSource = L"ADODB.Recordset";

// Rows of a grouped or distinct query stand for no single table row.
bool NamesSingleRows(const std::string& sql, size_t& afterSelect) {
    const std::string upper = AsciiCase::Upper(sql);
    const size_t first = upper.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || upper.compare(first, 6, "SELECT") != 0) return false;
    afterSelect = first + 6;
    return upper.find("GROUP BY") == std::string::npos && upper.find("DISTINCT") == std::string::npos &&
           upper.find("UNION") == std::string::npos;
}

std::string ColumnList(const std::vector<std::string>& names, const char* suffix) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + SqliteStatement::QuoteName(name) + suffix;
    return list;
}

}  // namespace

void Recordset::Open(const std::wstring& source, const _ConnectionPtr& connection, CursorTypeEnum, LockTypeEnum lockType,
                     long) {
    if (open_) throw _com_error(adErrGeneric, L"Operation is not allowed when the object is open.", kRecordsetSource);
    const std::string sql = connection->Translate(source);
    connection_ = connection;
    if (lockType != adLockReadOnly && OpenUpdatable(sql)) return;
    connection_.Release();
    const StatementCache::Lease statement = connection->Prepare(sql);
    if (statement->ParameterCount() > 0)
        throw _com_error(adErrMissingParameter, L"No value given for one or more required parameters.",
                         kRecordsetSource);
    Fill(*statement);
}

// Reads the rows together with their row ids when every column comes from
// one table; false leaves the recordset closed.
bool Recordset::OpenUpdatable(const std::string& sql) {
    size_t afterSelect = 0;
    if (!NamesSingleRows(sql, afterSelect)) return false;
    try {
        const StatementCache::Lease lease = connection_->Prepare("SELECT _rowid_, " + sql.substr(afterSelect));
        const SqliteStatement& statement = *lease;
        if (statement.ColumnCount() < 2 || statement.ParameterCount() > 0) return false;
        const std::string table = statement.OriginTable(1);
        for (int i = 1; i < statement.ColumnCount(); ++i)
            if (table.empty() || statement.OriginTable(i) != table || statement.OriginColumn(i).empty()) return false;
        ReadColumns(statement, 1);
        while (lease->Step()) rows_.Append(statement, 1, statement.Integer(0));
        table_ = table;
    } catch (const _com_error&) {
        // Not a plain one-table query after all: read it as it stands.
        columns_.clear();
        rows_.Reset(0);
        return false;
    }
    open_ = true;
    position_ = 0;
    return true;
}

void Recordset::Fill(SqliteStatement& statement) {
    ReadColumns(statement, 0);
    while (statement.Step()) rows_.Append(statement, 0, 0);
    open_ = true;
    position_ = 0;
}

void Recordset::ReadColumns(const SqliteStatement& statement, int first) {
    columns_.clear();
    for (int i = first; i < statement.ColumnCount(); ++i) {
        columns_.push_back(
            {statement.ColumnName(i), statement.DeclaredType(i), statement.OriginColumn(i), statement.IsDateColumn(i)});
    }
    fields_.Reset(*this, columns_.size());
    rows_.Reset(columns_.size());
}

_variant_t Recordset::RowValue(size_t row, size_t column) const {
    return rows_.Value(row, column, columns_.at(column).holdsDates);
}

std::vector<_variant_t> Recordset::RowValues(size_t row) const {
    std::vector<_variant_t> values;
    values.reserve(columns_.size());
    for (size_t column = 0; column < columns_.size(); ++column) values.push_back(RowValue(row, column));
    return values;
}

void Recordset::Close() {
    RequireOpen();
    Update();
    open_ = false;
    columns_.clear();
    rows_.Reset(0);
    table_.clear();
    connection_.Release();
    fields_.Reset(*this, 0);
}

void Recordset::RequireOpen() const {
    if (!open_)
        throw _com_error(adErrObjectClosed, L"Operation is not allowed when the object is closed.", kRecordsetSource);
}

void Recordset::RequireUpdatable() const {
    RequireOpen();
    if (table_.empty())
        throw _com_error(adErrNotUpdatable, L"Current Recordset does not support updating.", kRecordsetSource);
}

size_t Recordset::CurrentIndex() const {
    RequireOpen();
    if (position_ < 0 || position_ >= Size() || rows_.Deleted(static_cast<size_t>(position_)))
        throw _com_error(adErrNoCurrentRecord,
                         L"Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                         L"requires a current record.",
                         kRecordsetSource);
    return static_cast<size_t>(position_);
}

long Recordset::Visible(long from, int direction) const {
    const long size = Size();
    for (long i = from; i >= 0 && i < size; i += direction)
        if (!rows_.Deleted(static_cast<size_t>(i))) return i;
    return direction > 0 ? size : -1;
}

bool Recordset::EndOfFile() const {
    RequireOpen();
    return position_ >= Size() || rows_.Live() == 0;
}

bool Recordset::BOF() const {
    RequireOpen();
    return position_ < 0 || rows_.Live() == 0;
}

long Recordset::RecordCount() const {
    RequireOpen();
    return static_cast<long>(rows_.Live());
}

void Recordset::MoveTo(long position) {
    Update();
    position_ = position;
}

void Recordset::MoveFirst() {
    RequireOpen();
    MoveTo(Visible(0, 1));
}

void Recordset::MoveLast() {
    RequireOpen();
    MoveTo(Visible(Size() - 1, -1));
}

void Recordset::MoveNext() { Move(1); }

void Recordset::MovePrevious() { Move(-1); }

void Recordset::Move(long count) {
    RequireOpen();
    if ((count > 0 && position_ >= Size()) || (count < 0 && position_ < 0))
        CurrentIndex();  // raises: nowhere to move from
    const int direction = count > 0 ? 1 : -1;
    long position = position_;
    for (long step = 0; step < std::abs(count) && position >= 0 && position < Size(); ++step)
        position = Visible(position + direction, direction);
    MoveTo(position);
}

Fields* Recordset::GetFields() { return &fields_; }

_variant_t Recordset::GetCollect(const _variant_t& index) { return fields_.GetItem(index)->GetValue(); }

_variant_t Recordset::GetCollect(const char* name) { return ValueAt(fields_.IndexOf(std::string_view(name))); }

void Recordset::PutCollect(const _variant_t& index, const _variant_t& value) { fields_.GetItem(index)->PutValue(value); }

const std::wstring& Recordset::ColumnName(size_t column) const { return columns_.at(column).name; }

_variant_t Recordset::ValueAt(size_t column) const {
    if (editing_ != Editing::None) return buffer_.at(column);
    return RowValue(CurrentIndex(), column);
}

void Recordset::PutValueAt(size_t column, const _variant_t& value) {
    RequireUpdatable();
    if (editing_ == Editing::None) {
        buffer_ = RowValues(CurrentIndex());
        changed_.assign(columns_.size(), false);
        editing_ = Editing::Changing;
    }
    const bool dateText = columns_.at(column).holdsDates && value.GetKind() == _variant_t::Kind::Text;
    buffer_[column] = dateText ? _variant_t::Date(static_cast<std::wstring>(value)) : value;
    changed_[column] = true;
}

void Recordset::AddNew() {
    RequireUpdatable();
    Update();
    buffer_.assign(columns_.size(), _variant_t::Null());
    changed_.assign(columns_.size(), false);
    editing_ = Editing::Adding;
}

void Recordset::Update() {
    RequireOpen();
    const Editing editing = std::exchange(editing_, Editing::None);
    if (editing == Editing::Adding) Insert();
    if (editing == Editing::Changing) Change();
}

void Recordset::ChangedColumns(std::vector<std::string>& names, std::vector<_variant_t>& values) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!changed_[i]) continue;
        names.push_back(columns_[i].origin);
        values.push_back(buffer_[i]);
    }
}

void Recordset::Insert() {
    std::vector<std::string> names;
    std::vector<_variant_t> values;
    ChangedColumns(names, values);
    std::string sql = "INSERT INTO " + SqliteStatement::QuoteName(table_);
    if (names.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        sql += " (" + ColumnList(names, "") + ") VALUES (?";
        for (size_t i = 1; i < names.size(); ++i) sql += ", ?";
        sql += ")";
    }
    const StatementCache::Lease statement = connection_->Prepare(sql);
    for (size_t i = 0; i < values.size(); ++i) statement->Bind(static_cast<int>(i) + 1, values[i]);
    statement->Step();
    const long long rowid = sqlite3_last_insert_rowid(connection_->Handle());
    rows_.Append(*Reread(rowid), 0, rowid);
    position_ = Size() - 1;
}

void Recordset::Change() {
    const size_t index = CurrentIndex();
    std::vector<std::string> names;
    std::vector<_variant_t> values;
    ChangedColumns(names, values);
    if (names.empty()) return;
    const StatementCache::Lease statement = connection_->Prepare(
        "UPDATE " + SqliteStatement::QuoteName(table_) + " SET " + ColumnList(names, " = ?") + " WHERE _rowid_ = ?");
    for (size_t i = 0; i < values.size(); ++i) statement->Bind(static_cast<int>(i) + 1, values[i]);
    statement->Bind(static_cast<int>(values.size()) + 1, _variant_t(rows_.RowId(index)));
    statement->Step();
    if (sqlite3_changes(connection_->Handle()) != 1)
        throw _com_error(adErrGeneric, L"Row cannot be located for updating.", kRecordsetSource);
    rows_.Replace(index, *Reread(rows_.RowId(index)), 0);
}

// The row as the table now holds it, the statement stepped onto it.
StatementCache::Lease Recordset::Reread(long long rowid) {
    std::vector<std::string> names;
    for (const Column& column : columns_) names.push_back(column.origin);
    StatementCache::Lease statement = connection_->Prepare(
        "SELECT " + ColumnList(names, "") + " FROM " + SqliteStatement::QuoteName(table_) + " WHERE _rowid_ = ?");
    statement->Bind(1, _variant_t(rowid));
    if (!statement->Step()) throw _com_error(adErrGeneric, L"Row cannot be located for updating.", kRecordsetSource);
    return statement;
}

void Recordset::Delete(AffectEnum) {
    RequireUpdatable();
    if (std::exchange(editing_, Editing::None) == Editing::Adding) return;
    const size_t index = CurrentIndex();
    const StatementCache::Lease statement =
        connection_->Prepare("DELETE FROM " + SqliteStatement::QuoteName(table_) + " WHERE _rowid_ = ?");
    statement->Bind(1, _variant_t(rows_.RowId(index)));
    statement->Step();
    rows_.Delete(index);
}

void Recordset::Find(const std::wstring& criterion, long skipRecords, SearchDirectionEnum direction) {
    RequireOpen();
    Update();
    const FindCriterion wanted(criterion);
    const size_t column = fields_.IndexOf(_variant_t(wanted.Column()));
    const long size = Size();
    const int step = direction == adSearchBackward ? -1 : 1;
    const long start = std::clamp(position_, 0L, size - 1) + skipRecords * step;
    for (long i = Visible(start, step); i >= 0 && i < size; i = Visible(i + step, step)) {
        if (wanted.Matches(RowValue(static_cast<size_t>(i), column))) {
            position_ = i;
            return;
        }
    }
    position_ = step > 0 ? size : -1;
}
