#include "CompactRows.h"

#include "SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

void CompactRows::Reset(std::size_t columns) {
    columns_ = columns;
    firstCell_.clear();
    cells_.clear();
    bytes_.clear();
}

void CompactRows::Append(const SqliteStatement& statement, int first) {
    firstCell_.push_back(AddCells(statement, first));
}

void CompactRows::Replace(std::size_t row, const SqliteStatement& statement, int first) {
    firstCell_.at(row) = AddCells(statement, first);
}

std::size_t CompactRows::AddCells(const SqliteStatement& statement, int first) {
    const std::size_t added = cells_.size();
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
            cell.offset = bytes_.size();
            cell.length = static_cast<std::uint32_t>(text.size());
            bytes_.append(text);
        }
        cells_.push_back(cell);
    }
    return added;
}

_variant_t CompactRows::Value(std::size_t row, std::size_t column, bool dateColumn) const {
    if (column >= columns_) throw std::out_of_range("CompactRows: no such column");
    const Cell& cell = cells_[firstCell_.at(row) + column];
    switch (cell.type) {
        case SQLITE_NULL: return _variant_t::Null();
        case SQLITE_INTEGER: return _variant_t(cell.integer);
        case SQLITE_FLOAT: return _variant_t(cell.real);
        default: return SqliteStatement::TextValue(std::string_view(bytes_).substr(cell.offset, cell.length), dateColumn);
    }
}
