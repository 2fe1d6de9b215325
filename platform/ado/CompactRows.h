#pragma once
// The rows of a query as SQLite hands them over: integers, doubles, and the
// UTF-8 bytes of texts and blobs, every cell in one buffer. A value becomes a
// _variant_t only when it is read, so a large result costs little more than
// its bytes. Each row also keeps its table row id and whether it was deleted.
//
// The buffers of a set that goes are kept for the next one (the largest up to
// a bound): fresh memory costs a page fault per page on first touch, which on
// a virtual machine can cost more than reading the rows.
#include "PlainArray.h"
#include "_variant_t.h"

#include <cstddef>
#include <cstdint>

class SqliteStatement;

class CompactRows {
public:
    CompactRows();
    ~CompactRows();
    CompactRows(const CompactRows&) = delete;
    CompactRows& operator=(const CompactRows&) = delete;

    // Forgets every row; each row will have `columns` cells.
    void Reset(std::size_t columns);
    std::size_t Size() const { return buffers_.rows.Size(); }
    // Rows not deleted.
    std::size_t Live() const { return live_; }

    // The statement's current row, from column `first` on.
    void Append(const SqliteStatement& statement, int first, long long rowid);
    // The row's cells replaced by those of the statement's current row.
    void Replace(std::size_t row, const SqliteStatement& statement, int first);

    long long RowId(std::size_t row) const { return buffers_.rows.At(row).rowid; }
    bool Deleted(std::size_t row) const { return buffers_.rows.At(row).deleted; }
    void Delete(std::size_t row);

    // A text in a date column that reads as a date becomes a date; any other
    // text stays text.
    _variant_t Value(std::size_t row, std::size_t column, bool dateColumn) const;

private:
    struct Cell {
        union {
            std::size_t offset;  // texts and blobs: where their bytes begin
            long long integer;
            double real;
        };
        std::uint32_t length = 0;
        int type = 0;  // SQLite's fundamental type
        Cell() : offset(0) {}
    };
    struct Row {
        std::size_t firstCell = 0;  // a replaced row's old cells stay unused
        long long rowid = 0;
        bool deleted = false;
    };
    struct Buffers {
        PlainArray<Row> rows;
        PlainArray<Cell> cells;
        PlainArray<char> bytes;
        std::size_t Capacity() const;
        void Clear();
        void Swap(Buffers& other) noexcept;
    };
    static Buffers& Spare();
    std::size_t AddCells(const SqliteStatement& statement, int first);

    std::size_t columns_ = 0;
    std::size_t live_ = 0;
    Buffers buffers_;
};
