#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// An ini file with the semantics of GetPrivateProfileString,
// GetPrivateProfileInt and WritePrivateProfileString on one file path.
//
// - Sections and keys are compared case-insensitively; the first matching
//   section and, in it, the first matching key count.
// - Blanks around '=' and at the ends of a value are dropped; a value enclosed
//   in matching single or double quotes loses the quotes. Lines beginning
//   with ';' are comments; lines without '=' are not keys.
// - Three encodings, detected on every load and kept on every write: 8-bit
//   code page 936 (no byte-order mark), UTF-8 with BOM, UTF-16 LE with BOM.
//   A file that a write creates is 8-bit, as on Windows.
// - A write changes only the line of its key (keeping the text before the
//   value, so "State = 1" becomes "State = 0"), or inserts one line after the
//   last key of the section, or appends the section and the key at the end.
//   Every other byte of the file stays as it was (comments, order, CRLF or LF
//   line ends, a last line without a line end). New lines use the file's
//   line end (CRLF for a new file).
// - The 8-bit functions (suffix A) take and return raw GBK bytes, whatever
//   the file's own encoding; the wide ones take and return wide text.
// The path is used as given: map Windows-style names with ProgramFolder first.
// A file is kept in memory once read and read again when it changed on disk
// (IniCache); a write changes the file and the memory together. Calls are
// serialised within the process.
class IniFile {
public:
    enum class Encoding { Ansi, Utf8Bom, Utf16LeBom };

    explicit IniFile(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }

    // The encoding of the file as it is now; nullopt when it cannot be read.
    std::optional<Encoding> FileEncoding() const;

    // The value, or nullopt when the file, the section or the key is missing.
    // An empty value ("key=") is an empty string, not nullopt.
    std::optional<std::wstring> Read(std::wstring_view section, std::wstring_view key) const;
    std::optional<std::string> ReadA(std::string_view section, std::string_view key) const;

    // GetPrivateProfileString: the value, or the default (less trailing
    // blanks) when the key is missing.
    std::wstring Read(std::wstring_view section, std::wstring_view key, std::wstring_view def) const;
    std::string ReadA(std::string_view section, std::string_view key, std::string_view def) const;

    // The leading decimal number of the value (blanks, then an optional sign,
    // then digits; "12abc" is 12), or the default when the key is missing,
    // empty or does not begin with a number. Overflow wraps as on Windows.
    int ReadInt(std::wstring_view section, std::wstring_view key, int def) const;
    int ReadInt(std::string_view section, std::string_view key, int def) const;

    // WritePrivateProfileString. False when the file cannot be read or
    // written (for instance its folder is missing).
    bool Write(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    bool WriteA(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::wstring_view section, std::wstring_view key, int value);
    bool WriteInt(std::string_view section, std::string_view key, int value);

    // WritePrivateProfileString with a null value: removes the key's line.
    // True when the file no longer holds the key (also when it never did).
    bool DeleteKey(std::wstring_view section, std::wstring_view key);
    bool DeleteKeyA(std::string_view section, std::string_view key);

    // Parses the leading number of a value as ReadInt does.
    static std::optional<int> ParseInt(std::wstring_view value);

private:
    std::filesystem::path path_;
};

}  // namespace sys
