/*
 * Finds a column's index by name or by position for the owning recordset. Each Field holds only
 * that recordset and an index, so names and values are read through the recordset.
 */
#include "Fields.h"

#include "AdoEnums.h"
#include "WideText.h"
#include "_com_error.h"

#include <algorithm>
#include <cwctype>
#include <type_traits>

namespace {

// What wcscasecmp answers, without its locale look-up for the ASCII letters
// that column names are made of: every field read finds its column by name.
// A name of 8-bit characters is ASCII.
template <class Char>
bool SameName(const std::wstring& a, std::basic_string_view<Char> b) {
    // ASCII pairs compare by folding bit 0x20 and checking that the result is a letter, so 'A'
    // (0x41) matches 'a' (0x61) while '@' (0x40) and '`' (0x60) stay different; wider characters
    // fall back to towlower.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // A char widens through its unsigned type, so the byte 0xE9 becomes 0xE9 rather than a
        // negative value.
        const wchar_t x = a[i], y = static_cast<wchar_t>(static_cast<std::make_unsigned_t<Char>>(b[i]));
        if (x == y) continue;
        if (x >= 0x80 || y >= 0x80) {
            if (std::towlower(static_cast<wint_t>(x)) != std::towlower(static_cast<wint_t>(y))) return false;
        } else if ((x | 0x20) != (y | 0x20) || (x | 0x20) < L'a' || (x | 0x20) > L'z') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Pointers that GetItem returned before this call no longer point at fields once the vector is
// cleared.
void Fields::Reset(Recordset& owner, size_t count) {
    fields_.clear();
    for (size_t i = 0; i < count; ++i) fields_.emplace_back(owner, i);
}

Field* Fields::GetItem(const _variant_t& index) { return &fields_[IndexOf(index)]; }

size_t Fields::IndexOf(const _variant_t& index) const {
    // Text looks up by name and an integer by position; any other kind, or a position outside
    // 0..count-1, raises not-found.
    if (index.GetKind() == _variant_t::Kind::Text) return IndexOfName(std::wstring_view(index.StoredText()));
    if (index.GetKind() == _variant_t::Kind::Integer) {
        const long long position = static_cast<long long>(index);
        if (position >= 0 && position < static_cast<long long>(fields_.size())) return static_cast<size_t>(position);
    }
    ThrowNotFound();
}

size_t Fields::IndexOf(std::string_view utf8Name) const {
    // Pure ASCII bytes compare as they stand; only a name holding a byte of 0x80 or more is
    // widened from UTF-8 first.
    if (std::any_of(utf8Name.begin(), utf8Name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return IndexOfName(std::wstring_view(WideText::FromUtf8(utf8Name)));
    return IndexOfName(utf8Name);
}

template <class Char>
size_t Fields::IndexOfName(std::basic_string_view<Char> name) const {
    // Names are tried in column order, so the first of two same-named columns wins.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (SameName(fields_[i].GetName(), name)) return i;
    ThrowNotFound();
}

void Fields::ThrowNotFound() {
    throw _com_error(adErrItemNotFound,
                     L"Item cannot be found in the collection corresponding to the requested name or ordinal.",
                     L"ADODB.Fields");
}
