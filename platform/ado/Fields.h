#pragma once
// The columns of a recordset, by name (ignoring case) or by index from 0.
#include "Field.h"

#include <vector>

class Fields {
public:
    void Reset(Recordset& owner, size_t count);
    long GetCount() const { return static_cast<long>(fields_.size()); }
    // Raises _com_error for an unknown name or an index out of range.
    Field* GetItem(const _variant_t& index);
    size_t IndexOf(const _variant_t& index) const;

private:
    std::vector<Field> fields_;
};
