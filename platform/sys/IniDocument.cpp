/*
 * Parses the bytes of one ini file into one record per line and answers lookups and changes from
 * those records. The constructor takes the encoding from a byte-order mark (8-bit when there is
 * none), Split cuts the raw bytes at each LF and Parse sorts every decoded line into section, key
 * or other. Value and Changed both go through Find, which walks the records with case-insensitive
 * names. A change never alters the document: it copies raw_ and splices only the byte range of one
 * line, encoding new text in the file's own encoding.
 */
#include "IniDocument.h"

#include "Gbk.h"
#include "Utf8.h"

#include <QString>

namespace sys {

namespace {

// Drops IsBlank characters from both ends and returns a view into the same text, so the text must
// outlive the view.
std::wstring_view Trim(std::wstring_view s) {
    while (!s.empty() && IniDocument::IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IniDocument::IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only A to Z; every other character, non-ASCII included, comes back unchanged.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

// Names made only of ASCII are settled by AsciiLower alone. As soon as either name holds a
// character at or above 0x80, both go to Qt's case-insensitive compare: "Main" against "MAIN" ends
// in the loop, "Ä" against "ä" falls through to QString.
bool SameName(std::wstring_view a, std::wstring_view b) {
    bool ascii = true;
    if (a.size() == b.size()) {
        std::size_t i = 0;
        for (; i < a.size(); ++i) {
            if (a[i] >= 0x80 || b[i] >= 0x80) {
                ascii = false;
                break;
            }
            if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
        }
        if (ascii) return true;
    } else {
        // Different lengths can only match through case folding beyond ASCII.
        for (wchar_t c : a) ascii = ascii && c < 0x80;
        for (wchar_t c : b) ascii = ascii && c < 0x80;
        if (ascii) return false;
    }
    QString qa = QString::fromWCharArray(a.data(), static_cast<qsizetype>(a.size()));
    QString qb = QString::fromWCharArray(b.data(), static_cast<qsizetype>(b.size()));
    return qa.compare(qb, Qt::CaseInsensitive) == 0;
}

// Strips one pair of quotes only when the value has at least two characters and starts and ends
// with the same quote: 'a' gives a, while a lone quote or a mixed pair stays as it is.
std::wstring Unquote(const std::wstring& value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Reads little-endian 16-bit units. A high surrogate followed by a low one becomes one code point
// (D83D DE00 gives 0x1F600), and any unpaired surrogate becomes U+FFFD. The i + 1 bound ignores a
// trailing odd byte.
std::wstring DecodeUtf16Le(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t u = unitAt(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        out += (u >= 0xD800 && u < 0xE000) ? L'\xFFFD' : static_cast<wchar_t>(u);
    }
    return out;
}

// Qt turns each wide character into UTF-16 units, splitting code points above 0xFFFF into
// surrogate pairs, and each unit is written low byte first.
std::string EncodeUtf16Le(std::wstring_view text) {
    QString q = QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
    std::string out;
    out.reserve(static_cast<std::size_t>(q.size()) * 2);
    for (QChar c : q) {
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

}  // namespace

// Besides ASCII whitespace, 0x1A (Ctrl-Z) counts as blank.
bool IniDocument::IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x1A;
}

// Without a recognised mark the file keeps the 8-bit default and parsing starts at byte 0. With a
// mark, bodyStart_ skips it so that it never becomes part of the first line's name, and unit_ is 2
// for UTF-16.
IniDocument::IniDocument(std::string bytes) : raw_(std::move(bytes)) {
    if (raw_.size() >= 3 && raw_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        encoding_ = Encoding::Utf8Bom;
        bodyStart_ = 3;
    } else if (raw_.size() >= 2 && raw_.compare(0, 2, "\xFF\xFE") == 0) {
        encoding_ = Encoding::Utf16LeBom;
        bodyStart_ = 2;
        unit_ = 2;
        // A byte left over after the last whole code unit is no text; kept, it
        // would shift every unit a write appends after it.
        if (raw_.size() % 2 != 0) raw_.pop_back();
    }
    Split();
}

// In UTF-16 a newline is the ASCII byte followed by a zero high byte, so a 0x0A inside another
// character's unit is not taken for a line end. pos + 1 stays in range because pos advances in
// even steps from an even start and raw_ has an even size.
bool IniDocument::IsNewline(std::size_t pos, char c) const {
    if (unit_ == 1) return raw_[pos] == c;
    return raw_[pos] == c && raw_[pos + 1] == '\0';
}

// Each line is decoded on its own, so that untouched lines are never re-encoded.
void IniDocument::Split() {
    // Steps one code unit at a time from just after the mark; begin is where the current line
    // started.
    std::size_t pos = bodyStart_;
    std::size_t begin = pos;
    const auto addLine = [this](std::size_t first, std::size_t contentEnd, std::size_t end) {
        Line line;
        line.begin = first;
        line.contentEnd = contentEnd;
        line.end = end;
        Parse(Decode(first, contentEnd), line);
        lines_.push_back(std::move(line));
    };
    while (pos < raw_.size()) {
        if (IsNewline(pos, '\n')) {
            std::size_t contentEnd = pos;
            // A CR right before the LF belongs to the line end. For "a=1\r\n" at byte 0 of an
            // 8-bit file, contentEnd is 3 and end is 5. The begin + unit_ check keeps an empty
            // line from looking before its own start.
            if (contentEnd >= begin + unit_ && IsNewline(contentEnd - unit_, '\r')) contentEnd -= unit_;
            addLine(begin, contentEnd, pos + unit_);
            begin = pos + unit_;
        }
        pos += unit_;
    }
    // A last line without LF gets contentEnd == end == raw_.size(); LineEnd and WithKeyLine read
    // that equality as "the file does not end with a line end".
    if (begin < raw_.size()) addLine(begin, raw_.size(), raw_.size());
}

// Blank lines and comments stay Other. A '[' line is a section only when it has a ']', and text
// after the ']' is ignored; without a ']' it is tried as a key. '=' is looked up in the untrimmed
// text, so valueStart indexes the decoded line: for "State = 1", '=' is at 6 and valueStart is 8.
void IniDocument::Parse(const std::wstring& text, Line& line) {
    std::wstring_view t = Trim(text);
    if (t.empty() || t.front() == L';') return;
    if (t.front() == L'[') {
        std::size_t close = t.find(L']');
        if (close != std::wstring_view::npos) {
            line.kind = Line::Section;
            line.name = std::wstring(Trim(t.substr(1, close - 1)));
            return;
        }
    }
    std::size_t eq = text.find(L'=');
    if (eq == std::wstring::npos) return;
    std::wstring_view name = Trim(std::wstring_view(text).substr(0, eq));
    if (name.empty()) return;
    std::size_t vs = eq + 1;
    while (vs < text.size() && IsBlank(text[vs])) ++vs;
    line.kind = Line::Key;
    line.name = std::wstring(name);
    line.valueStart = vs;
    line.value = std::wstring(Trim(std::wstring_view(text).substr(vs)));
}

// Decodes raw_ from begin to end with the file's own encoding. The return after the switch is
// reached only when encoding_ holds none of the three values.
std::wstring IniDocument::Decode(std::size_t begin, std::size_t end) const {
    std::string_view bytes(raw_.data() + begin, end - begin);
    switch (encoding_) {
    case Encoding::Ansi: return Gbk::ToWide(bytes);
    case Encoding::Utf8Bom: return Utf8::ToWide(bytes);
    case Encoding::Utf16LeBom: return DecodeUtf16Le(bytes);
    }
    return {};
}

std::string IniDocument::Encode(std::wstring_view text) const {
    switch (encoding_) {
    case Encoding::Ansi: return Gbk::FromWide(text);
    case Encoding::Utf8Bom: return Utf8::FromWide(text);
    case Encoding::Utf16LeBom: return EncodeUtf16Le(text);
    }
    return {};
}

// Copies the first line end the file has: two units (CR LF) give CRLF and one gives LF. An empty
// file, or one with no line end at all, gets CRLF. The result is encoded, so in UTF-16 each
// character takes two bytes.
std::string IniDocument::LineEnd() const {
    for (const Line& l : lines_) {
        if (l.end == l.contentEnd) continue;
        return l.end - l.contentEnd == 2 * unit_ ? Encode(L"\r\n") : Encode(L"\n");
    }
    return Encode(L"\r\n");
}

// Walks the lines once. The first section whose name matches starts the search, and the next
// section header after it ends the search. lastKeyLine follows every key line seen in that
// section, so it equals keyLine when the key is found.
IniDocument::Location IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Section) {
            if (inSection) break;  // only the first matching section counts
            if (SameName(line.name, section)) {
                inSection = true;
                loc.sectionLine = i;
            }
            continue;
        }
        if (!inSection || line.kind != Line::Key) continue;
        loc.lastKeyLine = i;
        if (SameName(line.name, key)) {
            loc.keyLine = i;
            break;
        }
    }
    return loc;
}

// The names are trimmed before Find, so " Main " finds [Main]. Parse already trimmed the stored
// value, so only the quotes are dropped here.
std::optional<std::wstring> IniDocument::Value(std::wstring_view section, std::wstring_view key) const {
    const Location loc = Find(Trim(section), Trim(key));
    if (!loc.keyLine) return std::nullopt;
    return Unquote(lines_[*loc.keyLine].value);
}

// Always works on a copy of raw_. A removal erases from begin to end, taking the line end with it.
// Removing a key that is not there returns nullopt, so the caller writes nothing.
std::optional<std::string> IniDocument::Changed(std::wstring_view section, std::wstring_view key,
                                                std::optional<std::wstring_view> value) const {
    const Location loc = Find(Trim(section), Trim(key));
    std::string bytes = raw_;
    if (!value) {
        if (!loc.keyLine) return std::nullopt;
        const Line& l = lines_[*loc.keyLine];
        return bytes.erase(l.begin, l.end - l.begin);
    }
    if (loc.keyLine) {
        const Line& l = lines_[*loc.keyLine];
        // Keeps the text before the value, so "State = 1" becomes "State = 0".
        const std::wstring line = Decode(l.begin, l.contentEnd).substr(0, l.valueStart) + std::wstring(*value);
        return bytes.replace(l.begin, l.contentEnd - l.begin, Encode(line));
    }
    // When the key is not found, WithKeyLine chooses between the existing section and a new one.
    return WithKeyLine(loc, Trim(section), Trim(key), *value);
}

// A new key goes after the last key of its section, or into a new section at the end.
std::string IniDocument::WithKeyLine(const Location& where, std::wstring_view section, std::wstring_view key,
                                     std::wstring_view value) const {
    // A new line is written as key=value, with no blanks around '=', in the file's encoding and
    // with the file's line end.
    std::string bytes = raw_;
    const std::string eol = LineEnd();
    const std::string keyLine = Encode(std::wstring(key) + L"=" + std::wstring(value));
    if (where.sectionLine) {
        // When the section has no key yet, the new line goes right after the section header.
        const Line& after = lines_[where.lastKeyLine.value_or(*where.sectionLine)];
        if (after.end == after.contentEnd)
            bytes.insert(after.end, eol + keyLine);  // the last line of the file had no line end
        else
            bytes.insert(after.end, keyLine + eol);
        return bytes;
    }
    // When the last line has no line end, one is added first so that the new header starts its own
    // line. An empty document gives just the header and the key line, each followed by a line end.
    if (!lines_.empty() && lines_.back().end == lines_.back().contentEnd) bytes += eol;
    return bytes + Encode(L"[" + std::wstring(section) + L"]") + eol + keyLine + eol;
}

}  // namespace sys
