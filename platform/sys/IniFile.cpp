#include "IniFile.h"

#include "Gbk.h"
#include "Utf8.h"

#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace sys {

namespace {

std::mutex g_iniMutex;  // one read-modify-write at a time, as the system's profile calls

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x1A;
}

std::wstring_view Trim(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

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

// The raw file split into lines, each decoded on its own so that untouched
// lines are never re-encoded.
struct Document {
    IniFile::Encoding encoding = IniFile::Encoding::Ansi;
    std::string raw;
    std::size_t bodyStart = 0;
    std::size_t unit = 1;  // bytes per code unit

    struct Line {
        std::size_t begin;       // first byte
        std::size_t contentEnd;  // first byte of the line end
        std::size_t end;         // first byte after the line end
    };
    std::vector<Line> lines;

    bool IsNewline(std::size_t pos, char c) const {
        if (unit == 1) return raw[pos] == c;
        return raw[pos] == c && raw[pos + 1] == '\0';
    }

    void Split() {
        lines.clear();
        std::size_t pos = bodyStart;
        std::size_t begin = pos;
        while (pos < raw.size()) {
            if (IsNewline(pos, '\n')) {
                std::size_t contentEnd = pos;
                if (contentEnd >= begin + unit && IsNewline(contentEnd - unit, '\r')) contentEnd -= unit;
                lines.push_back({begin, contentEnd, pos + unit});
                begin = pos + unit;
            }
            pos += unit;
        }
        if (begin < raw.size()) lines.push_back({begin, raw.size(), raw.size()});
    }

    std::wstring Decode(std::size_t begin, std::size_t end) const {
        std::string_view bytes(raw.data() + begin, end - begin);
        switch (encoding) {
        case IniFile::Encoding::Ansi: return Gbk::ToWide(bytes);
        case IniFile::Encoding::Utf8Bom: return Utf8::ToWide(bytes);
        case IniFile::Encoding::Utf16LeBom: {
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
        }
        return {};
    }

    std::string Encode(std::wstring_view text) const {
        switch (encoding) {
        case IniFile::Encoding::Ansi: return Gbk::FromWide(text);
        case IniFile::Encoding::Utf8Bom: return Utf8::FromWide(text);
        case IniFile::Encoding::Utf16LeBom: {
            QString q = QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
            std::string out;
            out.reserve(static_cast<std::size_t>(q.size()) * 2);
            for (QChar c : q) {
                out += static_cast<char>(c.unicode() & 0xFF);
                out += static_cast<char>(c.unicode() >> 8);
            }
            return out;
        }
        }
        return {};
    }

    std::string LineEnd() const {
        for (const Line& l : lines) {
            if (l.end == l.contentEnd) continue;
            return l.end - l.contentEnd == 2 * unit ? Encode(L"\r\n") : Encode(L"\n");
        }
        return Encode(L"\r\n");
    }
};

bool Load(const std::filesystem::path& path, Document& doc, bool& exists) {
    exists = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return !ec;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[16384];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) doc.raw.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    exists = true;
    const std::string& r = doc.raw;
    if (r.size() >= 3 && r.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        doc.encoding = IniFile::Encoding::Utf8Bom;
        doc.bodyStart = 3;
    } else if (r.size() >= 2 && r.compare(0, 2, "\xFF\xFE") == 0) {
        doc.encoding = IniFile::Encoding::Utf16LeBom;
        doc.bodyStart = 2;
        doc.unit = 2;
        // A byte left over after the last whole code unit is no text; kept, it
        // would shift every unit a write appends after it.
        if (r.size() % 2 != 0) doc.raw.pop_back();
    }
    doc.Split();
    return true;
}

bool Save(const std::filesystem::path& path, const std::string& raw) {
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(raw.data(), static_cast<qint64>(raw.size())) != static_cast<qint64>(raw.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// What one decoded line is.
struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    std::wstring name;
    std::wstring value;
    std::size_t valueStart = 0;  // index in the decoded line where the value begins
};

Parsed ParseLine(const std::wstring& line) {
    Parsed p;
    std::wstring_view t = Trim(line);
    if (t.empty() || t.front() == L';') return p;
    if (t.front() == L'[') {
        std::size_t close = t.find(L']');
        if (close != std::wstring_view::npos) {
            p.kind = Parsed::Section;
            p.name = std::wstring(Trim(t.substr(1, close - 1)));
            return p;
        }
    }
    std::size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) return p;
    std::wstring_view name = Trim(std::wstring_view(line).substr(0, eq));
    if (name.empty()) return p;
    std::size_t vs = eq + 1;
    while (vs < line.size() && IsBlank(line[vs])) ++vs;
    p.kind = Parsed::Key;
    p.name = std::wstring(name);
    p.valueStart = vs;
    p.value = std::wstring(Trim(std::wstring_view(line).substr(vs)));
    return p;
}

// Where a section and a key are in the document.
struct Location {
    std::optional<std::size_t> sectionLine;  // index of the header line
    std::optional<std::size_t> lastKeyLine;  // last key line of the section
    std::optional<std::size_t> keyLine;      // line of the key
    Parsed key;
};

Location Find(const Document& doc, std::wstring_view section, std::wstring_view key) {
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const auto& l = doc.lines[i];
        std::wstring text = doc.Decode(l.begin, l.contentEnd);
        Parsed p = ParseLine(text);
        if (p.kind == Parsed::Section) {
            if (inSection) break;  // only the first matching section counts
            if (SameName(p.name, section)) {
                inSection = true;
                loc.sectionLine = i;
            }
            continue;
        }
        if (!inSection || p.kind != Parsed::Key) continue;
        loc.lastKeyLine = i;
        if (SameName(p.name, key)) {
            loc.keyLine = i;
            loc.key = std::move(p);
            loc.key.name = std::move(text);  // keep the whole line for a rewrite
            break;
        }
    }
    return loc;
}

std::wstring Unquote(std::wstring value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::wstring RightTrim(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return std::wstring(s);
}

// Sets (value) or removes (nullopt) a key; the file is created when missing.
bool Change(const std::filesystem::path& path, std::wstring_view section, std::wstring_view key,
            std::optional<std::wstring_view> value) {
    std::lock_guard lock(g_iniMutex);
    Document doc;
    bool exists = false;
    if (!Load(path, doc, exists)) return false;
    Location loc = Find(doc, Trim(section), Trim(key));
    std::wstring keyName(Trim(key));

    if (!value) {
        if (!loc.keyLine) return true;
        const auto& l = doc.lines[*loc.keyLine];
        doc.raw.erase(l.begin, l.end - l.begin);
        return Save(path, doc.raw);
    }

    if (loc.keyLine) {
        const auto& l = doc.lines[*loc.keyLine];
        std::wstring line = loc.key.name.substr(0, loc.key.valueStart) + std::wstring(*value);
        doc.raw.replace(l.begin, l.contentEnd - l.begin, doc.Encode(line));
        return Save(path, doc.raw);
    }

    const std::string eol = doc.LineEnd();
    const std::string keyLine = doc.Encode(keyName + L"=" + std::wstring(*value));
    if (loc.sectionLine) {
        const auto& after = doc.lines[loc.lastKeyLine.value_or(*loc.sectionLine)];
        if (after.end == after.contentEnd)
            doc.raw.insert(after.end, eol + keyLine);  // the last line of the file had no line end
        else
            doc.raw.insert(after.end, keyLine + eol);
        return Save(path, doc.raw);
    }

    if (!doc.lines.empty() && doc.lines.back().end == doc.lines.back().contentEnd) doc.raw += eol;
    doc.raw += doc.Encode(L"[" + std::wstring(Trim(section)) + L"]") + eol + keyLine + eol;
    return Save(path, doc.raw);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<IniFile::Encoding> IniFile::FileEncoding() const {
    std::lock_guard lock(g_iniMutex);
    Document doc;
    bool exists = false;
    if (!Load(path_, doc, exists) || !exists) return std::nullopt;
    return doc.encoding;
}

std::optional<std::wstring> IniFile::Read(std::wstring_view section, std::wstring_view key) const {
    Document doc;
    {
        std::lock_guard lock(g_iniMutex);
        bool exists = false;
        if (!Load(path_, doc, exists) || !exists) return std::nullopt;
    }
    Location loc = Find(doc, Trim(section), Trim(key));
    if (!loc.keyLine) return std::nullopt;
    return Unquote(loc.key.value);
}

std::wstring IniFile::Read(std::wstring_view section, std::wstring_view key, std::wstring_view def) const {
    auto v = Read(section, key);
    return v ? *v : RightTrim(def);
}

std::optional<std::string> IniFile::ReadA(std::string_view section, std::string_view key) const {
    auto v = Read(Gbk::ToWide(section), Gbk::ToWide(key));
    if (!v) return std::nullopt;
    return Gbk::FromWide(*v);
}

std::string IniFile::ReadA(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = ReadA(section, key);
    if (v) return *v;
    while (!def.empty() && IsBlank(static_cast<unsigned char>(def.back()))) def.remove_suffix(1);
    return std::string(def);
}

std::optional<int> IniFile::ParseInt(std::wstring_view value) {
    std::size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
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
