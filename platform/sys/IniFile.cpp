/*
 * Implements IniFile's profile-style calls on top of IniCache and IniDocument. Reads take the
 * parsed document that IniCache holds for the path and look the value up. Writes and deletions go
 * through IniCache::Edit, with the new bytes computed by IniDocument::Changed. Each 8-bit call
 * turns its GBK arguments into wide text and calls the wide function.
 */
#include "IniFile.h"

#include "Gbk.h"
#include "IniCache.h"

#include <cstdint>

namespace sys {

namespace {

// Sets (value) or removes (nullopt) a key; the file is created when missing.
bool Change(const std::filesystem::path& path, std::wstring_view section, std::wstring_view key,
            std::optional<std::wstring_view> value) {
    // Edit hands the current document (an empty one for a missing file) to the lambda. A nullopt
    // from Changed, as for deleting a key that is not there, means nothing is written.
    return IniCache::Instance().Edit(path, [&](const IniDocument& document) {
        return document.Changed(section, key, value);
    });
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<IniFile::Encoding> IniFile::FileEncoding() const {
    const std::shared_ptr<const IniDocument> document = IniCache::Instance().Read(path_);
    if (!document) return std::nullopt;
    return document->FileEncoding();
}

std::optional<std::wstring> IniFile::Read(std::wstring_view section, std::wstring_view key) const {
    const std::shared_ptr<const IniDocument> document = IniCache::Instance().Read(path_);
    if (!document) return std::nullopt;
    return document->Value(section, key);
}

// Only the default is trimmed, and only at its end; a found value is returned as parsed, even when
// it is empty.
std::wstring IniFile::Read(std::wstring_view section, std::wstring_view key, std::wstring_view def) const {
    auto v = Read(section, key);
    if (v) return *v;
    while (!def.empty() && IniDocument::IsBlank(def.back())) def.remove_suffix(1);
    return std::wstring(def);
}

std::optional<std::string> IniFile::ReadA(std::string_view section, std::string_view key) const {
    auto v = Read(Gbk::ToWide(section), Gbk::ToWide(key));
    if (!v) return std::nullopt;
    return Gbk::FromWide(*v);
}

std::string IniFile::ReadA(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = ReadA(section, key);
    if (v) return *v;
    while (!def.empty() && IniDocument::IsBlank(static_cast<unsigned char>(def.back()))) def.remove_suffix(1);
    return std::string(def);
}

// Accumulates in uint32_t, so overflow wraps modulo 2^32; negation is 0u - n, and the cast to int
// keeps the low 32 bits. "-5" gives 5, then 4294967291, then -5; "4294967297" gives 1; "+" or
// "abc" give nullopt because no digit was read.
std::optional<int> IniFile::ParseInt(std::wstring_view value) {
    std::size_t i = 0;
    while (i < value.size() && IniDocument::IsBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == L'+' || value[i] == L'-')) negative = value[i++] == L'-';
    std::uint32_t n = 0;
    std::size_t digits = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i, ++digits)
        n = n * 10u + static_cast<std::uint32_t>(value[i] - L'0');
    if (digits == 0) return std::nullopt;
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

// An empty or non-numeric value also falls back to def, because ParseInt finds no digit.
int IniFile::ReadInt(std::wstring_view section, std::wstring_view key, int def) const {
    auto v = Read(section, key);
    if (!v) return def;
    return ParseInt(*v).value_or(def);
}

int IniFile::ReadInt(std::string_view section, std::string_view key, int def) const {
    return ReadInt(Gbk::ToWide(section), Gbk::ToWide(key), def);
}

bool IniFile::Write(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    return Change(path_, section, key, value);
}

bool IniFile::WriteA(std::string_view section, std::string_view key, std::string_view value) {
    return Write(Gbk::ToWide(section), Gbk::ToWide(key), Gbk::ToWide(value));
}

// The number is written in plain decimal (-12 as "-12") through the same path as any string.
bool IniFile::WriteInt(std::wstring_view section, std::wstring_view key, int value) {
    return Write(section, key, std::to_wstring(value));
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteInt(Gbk::ToWide(section), Gbk::ToWide(key), value);
}

bool IniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
    return Change(path_, section, key, std::nullopt);
}

bool IniFile::DeleteKeyA(std::string_view section, std::string_view key) {
    return DeleteKey(Gbk::ToWide(section), Gbk::ToWide(key));
}

}  // namespace sys
