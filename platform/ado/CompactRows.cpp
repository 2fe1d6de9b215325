/*
 * Keeps a query's rows in three flat arrays (row records, typed cells, and the bytes of texts and
 * blobs) and hands those arrays from one set to the next through one mutex-guarded spare. The
 * constructor swaps the spare's buffers in; the destructor clears its own and swaps them back if
 * they fit the bound and exceed the spare's. Value builds a _variant_t from a cell only when it is
 * read.
 */
#include "CompactRows.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

// The most a set's buffers may hold to be kept for the next set.
constexpr std::size_t kKeptBytes = 64u << 20;

std::mutex g_spareMutex;

}  // namespace

std::size_t CompactRows::Buffers::Capacity() const {
    return rows.CapacityBytes() + cells.CapacityBytes() + bytes.CapacityBytes();
}

void CompactRows::Buffers::Clear() {
    rows.Clear();
    cells.Clear();
    bytes.Clear();
}

void CompactRows::Buffers::Swap(Buffers& other) noexcept {
    rows.Swap(other.rows);
    cells.Swap(other.cells);
    bytes.Swap(other.bytes);
}

// Never destroyed: a set may go after static destructors ran.
CompactRows::Buffers& CompactRows::Spare() {
    static auto* spare = new Buffers;
    return *spare;
}

CompactRows::CompactRows() {
    std::lock_guard lock(g_spareMutex);
    // The spare is left holding this object's empty buffers, so two sets made at once never share
    // memory.
    buffers_.Swap(Spare());
}

CompactRows::~CompactRows() {
    buffers_.Clear();
    // Capacity is measured after clearing, so allocated size decides: a set whose buffers grew
    // past 64 MiB is not kept.
    if (buffers_.Capacity() > kKeptBytes) return;
    std::lock_guard lock(g_spareMutex);
    // Only the larger buffers stay spare: a 1 MiB spare gives way to 8 MiB here, while an 8 MiB
    // spare stays.
    if (buffers_.Capacity() > Spare().Capacity()) buffers_.Swap(Spare());
}

void CompactRows::Reset(std::size_t columns) {
    columns_ = columns;
    live_ = 0;
    buffers_.Clear();
}

void CompactRows::Append(const SqliteStatement& statement, int first, long long rowid) {
    buffers_.rows.Push(Row{AddCells(statement, first), rowid, false});
    ++live_;
}

void CompactRows::Replace(std::size_t row, const SqliteStatement& statement, int first) {
    // The old cells stay in the buffers unused, so each Replace adds columns_ more cells until the
    // next Reset.
    buffers_.rows.At(row).firstCell = AddCells(statement, first);
}

void CompactRows::Delete(std::size_t row) {
    Row& deleted = buffers_.rows.At(row);
    if (!deleted.deleted) --live_;
    deleted.deleted = true;
}

std::size_t CompactRows::AddCells(const SqliteStatement& statement, int first) {
    // New cells start at the end of the array: with 3 columns and 2 rows appended and none
    // replaced, this row's cells start at 6.
    const std::size_t added = buffers_.cells.Size();
    for (std::size_t i = 0; i < columns_; ++i) {
        const int column = first + static_cast<int>(i);
        Cell cell;
        cell.type = statement.Type(column);
        if (cell.type == SQLITE_INTEGER) {
            cell.integer = statement.Integer(column);
        } else if (cell.type == SQLITE_FLOAT) {
            cell.real = statement.Real(column);
        } else if (cell.type != SQLITE_NULL) {
            const std::string_view text = statement.Text(column);
            cell.offset = buffers_.bytes.Size();
            cell.length = static_cast<std::uint32_t>(text.size());
            if (!text.empty()) std::memcpy(buffers_.bytes.Extend(text.size()), text.data(), text.size());
        }
        buffers_.cells.Push(cell);
    }
    return added;
}

_variant_t CompactRows::Value(std::size_t row, std::size_t column, bool dateColumn) const {
    if (column >= columns_) throw std::out_of_range("CompactRows: no such column");
    const Cell& cell = buffers_.cells.At(buffers_.rows.At(row).firstCell + column);
    switch (cell.type) {
        case SQLITE_NULL: return _variant_t::Null();
        case SQLITE_INTEGER: return _variant_t(cell.integer);
        case SQLITE_FLOAT: return _variant_t(cell.real);
        default:
            return SqliteStatement::TextValue(std::string_view(buffers_.bytes.Data() + cell.offset, cell.length),
                                              dateColumn);
    }
}
