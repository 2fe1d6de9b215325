#pragma once
// The rows of a query as SQLite hands them over: integers, doubles, and the
// UTF-8 bytes of texts and blobs, every cell in one buffer. A value becomes a
// _variant_t only when it is read, so a large result costs little more than
// its bytes.
#include "_variant_t.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SqliteStatement;

class CompactRows {
public:
    // Forgets every row; each row will have `columns` cells.
    void Reset(std::size_t columns);
    std::size_t Size() const { return firstCell_.size(); }

    // The statement's current row, from column `first` on.
    void Append(const SqliteStatement& statement, int first);
    // The row's cells replaced by those of the statement's current row.
    void Replace(std::size_t row, const SqliteStatement& statement, int first);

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
    std::size_t AddCells(const SqliteStatement& statement, int first);

    std::size_t columns_ = 0;
    std::vector<std::size_t> firstCell_;  // by row; a replaced row's old cells stay unused
    std::vector<Cell> cells_;
    std::string bytes_;
};
