#include "Fields.h"

#include "AdoEnums.h"
#include "_com_error.h"

#include <cwchar>

void Fields::Reset(Recordset& owner, size_t count) {
    fields_.clear();
    for (size_t i = 0; i < count; ++i) fields_.emplace_back(owner, i);
}

Field* Fields::GetItem(const _variant_t& index) { return &fields_[IndexOf(index)]; }

size_t Fields::IndexOf(const _variant_t& index) const {
    if (index.GetKind() == _variant_t::Kind::Text) {
        const std::wstring& name = index.StoredText();
        for (size_t i = 0; i < fields_.size(); ++i)
            if (::wcscasecmp(fields_[i].GetName().c_str(), name.c_str()) == 0) return i;
    } else if (index.GetKind() == _variant_t::Kind::Integer) {
        const long long position = static_cast<long long>(index);
        if (position >= 0 && position < static_cast<long long>(fields_.size())) return static_cast<size_t>(position);
    }
    throw _com_error(adErrItemNotFound,
                     L"Item cannot be found in the collection corresponding to the requested name or ordinal.",
                     L"ADODB.Fields");
}
