#pragma once
#include "IniFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// The bytes of one ini file, parsed once: which lines are sections and keys,
// and their names and values. Lookups follow IniFile's rules; a change gives
// the new bytes of the whole file, every untouched byte kept as it was.
class IniDocument {
public:
    using Encoding = IniFile::Encoding;

    // An empty document: what a missing file reads as.
    IniDocument() = default;
    // Takes the encoding from the byte-order mark.
    explicit IniDocument(std::string bytes);

    // Blanks as the profile functions trim them.
    static bool IsBlank(wchar_t c);

    Encoding FileEncoding() const { return encoding_; }
    // The value as written, blanks and enclosing quotes dropped; nullopt when
    // the section or the key is missing. Blanks around the names do not count.
    std::optional<std::wstring> Value(std::wstring_view section, std::wstring_view key) const;

    // The whole file with the key set to the value, or with the key's line
    // removed (nullopt); nullopt when a removal finds no such key.
    std::optional<std::string> Changed(std::wstring_view section, std::wstring_view key,
                                       std::optional<std::wstring_view> value) const;

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        std::size_t begin = 0;       // first byte
        std::size_t contentEnd = 0;  // first byte of the line end
        std::size_t end = 0;         // first byte after the line end
        std::wstring name;
        std::wstring value;
        std::size_t valueStart = 0;  // index in the decoded line where the value begins
    };
    // Where a section and a key are.
    struct Location {
        std::optional<std::size_t> sectionLine;
        std::optional<std::size_t> lastKeyLine;  // last key line of the section
        std::optional<std::size_t> keyLine;
    };

    void Split();
    static void Parse(const std::wstring& text, Line& line);
    bool IsNewline(std::size_t pos, char c) const;
    std::wstring Decode(std::size_t begin, std::size_t end) const;
    std::string Encode(std::wstring_view text) const;
    std::string LineEnd() const;
    Location Find(std::wstring_view section, std::wstring_view key) const;
    std::string WithKeyLine(const Location& where, std::wstring_view section, std::wstring_view key,
                            std::wstring_view value) const;

    Encoding encoding_ = Encoding::Ansi;
    std::string raw_;
    std::size_t bodyStart_ = 0;
    std::size_t unit_ = 1;  // bytes per code unit
    std::vector<Line> lines_;
};

}  // namespace sys
