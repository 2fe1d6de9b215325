/*
 * Each accessor forwards to the owning recordset with this field's column index.
 */
#include "Field.h"

#include "Recordset.h"

const std::wstring& Field::GetName() const { return owner_->ColumnName(column_); }

_variant_t Field::GetValue() const { return owner_->ValueAt(column_); }

void Field::PutValue(const _variant_t& value) { owner_->PutValueAt(column_, value); }
