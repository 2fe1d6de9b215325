#pragma once
// The rows of a query, held in memory as SQLite gives them (CompactRows) and
// walked by a cursor; a field's value is made when it is read. A recordset
// opened with a lock other than read-only on a query of one table's columns is
// updatable: AddNew, field changes, Update and Delete reach that table row by
// row. Deleted rows stay current until the cursor moves, then are skipped.
#include "AdoPtr.h"
#include "CompactRows.h"
#include "Connection.h"
#include "Fields.h"
#include "_variant_t.h"

#include <string>
#include <type_traits>
#include <vector>

class SqliteStatement;

class Recordset {
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    void Open(const std::wstring& source, const _ConnectionPtr& connection, CursorTypeEnum cursorType,
              LockTypeEnum lockType, long options = adCmdUnknown);
    void Close();
    long GetState() const { return open_ ? adStateOpen : adStateClosed; }

    bool EndOfFile() const;
    bool BOF() const;
    long RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long count);

    Fields* GetFields();
    _variant_t GetCollect(const _variant_t& index);
    // By a UTF-8 name (GetCollect("UName")) or an index: found without
    // making a variant, as every row of a long walk would.
    _variant_t GetCollect(const char* name);
    template <class Index, class = std::enable_if_t<std::is_integral_v<Index>>>
    _variant_t GetCollect(Index index) {
        return GetCollect(_variant_t(static_cast<long long>(index)));
    }
    void PutCollect(const _variant_t& index, const _variant_t& value);

    void AddNew();
    void Update();
    void Delete(AffectEnum affect = adAffectCurrent);
    // Moves to the first row from the current one (after skipping
    // skipRecords) that meets the criterion, or to EOF/BOF when none does.
    void Find(const std::wstring& criterion, long skipRecords = 0, SearchDirectionEnum direction = adSearchForward);

    // For the layer's own objects.
    void Fill(SqliteStatement& statement);
    const std::wstring& ColumnName(size_t column) const;
    _variant_t ValueAt(size_t column) const;
    void PutValueAt(size_t column, const _variant_t& value);

private:
    struct Column {
        std::wstring name;
        std::string declaredType;
        std::string origin;
        bool holdsDates = false;
    };
    enum class Editing { None, Changing, Adding };

    bool OpenUpdatable(const std::string& sql);
    void ReadColumns(const SqliteStatement& statement, int first);
    _variant_t RowValue(size_t row, size_t column) const;
    std::vector<_variant_t> RowValues(size_t row) const;
    void RequireOpen() const;
    void RequireUpdatable() const;
    size_t CurrentIndex() const;
    long Size() const { return static_cast<long>(rows_.Size()); }
    long Visible(long from, int direction) const;
    void ChangedColumns(std::vector<std::string>& names, std::vector<_variant_t>& values) const;
    StatementCache::Lease Reread(long long rowid);
    void Insert();
    void Change();
    void MoveTo(long position);

    bool open_ = false;
    std::vector<Column> columns_;
    CompactRows rows_;
    long position_ = -1;
    std::string table_;  // empty: read-only
    _ConnectionPtr connection_;
    Editing editing_ = Editing::None;
    std::vector<_variant_t> buffer_;
    std::vector<bool> changed_;
    Fields fields_;
};

using _RecordsetPtr = AdoPtr<Recordset>;
