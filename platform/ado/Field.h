#pragma once
// One column of a recordset, read and written at the current row.
#include "_variant_t.h"

#include <cstddef>
#include <string>

class Recordset;

class Field {
public:
    Field(Recordset& owner, size_t column) : owner_(&owner), column_(column) {}

    const std::wstring& GetName() const;
    _variant_t GetValue() const;
    // Changes the current row; Update (or moving on) writes it.
    void PutValue(const _variant_t& value);

private:
    Recordset* owner_;
    size_t column_;
};
