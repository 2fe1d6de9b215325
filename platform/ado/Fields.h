#pragma once
// The columns of a recordset, by name (ignoring case) or by index from 0.
#include "Field.h"

#include <string_view>
#include <vector>

class Fields {
public:
    void Reset(Recordset& owner, size_t count);
    long GetCount() const { return static_cast<long>(fields_.size()); }
    // Raises _com_error for an unknown name or an index out of range.
    Field* GetItem(const _variant_t& index);
    size_t IndexOf(const _variant_t& index) const;
    // By a UTF-8 name, without making a variant of it.
    size_t IndexOf(std::string_view utf8Name) const;

private:
    template <class Char>
    size_t IndexOfName(std::basic_string_view<Char> name) const;
    [[noreturn]] static void ThrowNotFound();

    std::vector<Field> fields_;
};
