/*
 * Name rules for files sent and received in chat. Extensions are compared case-insensitively, and
 * names are stripped of folders and control characters. A leading 0x03 mark asks for a picture's
 * name to be kept. A free path in a folder is found by numbering, and GBK names are cut to a byte
 * limit. Paths are built from names through UTF-8.
 */
#include "chat/FileNames.h"

#include <algorithm>
#include <cwctype>

#include "Gbk.h"
#include "PictureFile.h"
#include "Utf8.h"

namespace {

// Compared against the lowercased last extension, so "A.JPG" counts as a picture name.
constexpr std::wstring_view kPictures[] = {L"jpg", L"jpeg", L"bmp", L"png", L"gif"};
constexpr std::wstring_view kRefused[] = {L"exe", L"com", L"jsp"};
// FreePath stops numbering after 9999 and returns the last path it built.
constexpr int kMaxNumbered = 10000;
constexpr wchar_t kKeepNameMark = L'\x03';

template <std::size_t N>
bool IsOneOf(const std::wstring& value, const std::wstring_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

std::filesystem::path PathOfName(std::wstring_view text) { return sys::Utf8::FromWide(text); }

}  // namespace

std::wstring FileNames::BaseName(std::wstring_view path) {
    // Both slash kinds separate folders; a name without either comes back whole.
    const std::size_t slash = path.find_last_of(L"/\\");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring FileNames::Extension(std::wstring_view name) {
    const std::wstring base = BaseName(name);
    // Takes the last dot: "a.tar.gz" gives "gz", while FullExtension gives "tar.gz".
    const std::size_t dot = base.rfind(L'.');
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : base.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return extension;
}

std::wstring FileNames::FullExtension(std::wstring_view name) {
    const std::wstring base = BaseName(name);
    const std::size_t dot = base.find(L'.');
    return dot == std::wstring::npos ? std::wstring() : base.substr(dot + 1);
}

bool FileNames::IsPictureName(std::wstring_view name) { return IsOneOf(Extension(name), kPictures); }

bool FileNames::HoldsPicture(std::wstring_view path) { return sys::PictureFile::IsPicture(PathOfName(path)); }

bool FileNames::IsRefusedForSending(std::wstring_view name) { return IsOneOf(Extension(name), kRefused); }

std::wstring FileNames::SafeName(std::wstring_view offered) {
    std::wstring name = BaseName(offered);
    // Removes control characters and DEL; an empty result, "." or ".." becomes "file".
    name.erase(std::remove_if(name.begin(), name.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; }), name.end());
    if (name.empty() || name == L"." || name == L"..") return L"file";
    return name;
}

std::wstring FileNames::SafeOfferedName(std::wstring_view offered) {
    if (!AsksToKeepName(offered)) return SafeName(offered);
    // The mark stays only on picture names and is dropped from any other name.
    const std::wstring name = SafeName(offered.substr(1));
    return IsPictureName(name) ? kKeepNameMark + name : name;
}

bool FileNames::AsksToKeepName(std::wstring_view name) { return name.starts_with(kKeepNameMark); }

std::filesystem::path FileNames::FreePath(const std::filesystem::path& folder, std::wstring_view name) {
    const std::wstring safe = SafeName(name);
    std::filesystem::path path = folder / PathOfName(safe);
    // Searching from index 1 keeps a leading dot in the stem, so ".profile" numbers as ".profile
    // (2)" and "a.tar.gz" as "a (2).tar.gz".
    const std::size_t dot = safe.find(L'.', 1);
    const std::size_t split = dot == std::wstring::npos ? safe.size() : dot;
    const std::wstring stem = safe.substr(0, split);
    const std::wstring extension = safe.substr(split);
    std::error_code error;
    // Any existing entry, a dangling link included, counts as taken; the first candidate is the
    // unnumbered name.
    for (int n = 2; std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
                    n < kMaxNumbered;
         ++n)
        path = folder / PathOfName(stem + L" (" + std::to_wstring(n) + L")" + extension);
    return path;
}

std::string FileNames::GbkName(std::wstring_view name, std::size_t maxBytes) {
    // Converts to GBK first, then cuts at a whole character within maxBytes.
    return sys::Gbk::CutToBytes(sys::Gbk::FromWide(name), maxBytes);
}
