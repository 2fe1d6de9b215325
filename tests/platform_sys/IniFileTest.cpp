/*
 * Tests the INI reader and writer on files in three encodings, for both line ends: GBK with no
 * byte order mark, and UTF-8 and UTF-16 LE with one. Test texts are UTF-8 with "\n", and FileBytes
 * turns them into file bytes, so one expected text serves every variant. Writes are compared byte
 * for byte, showing that untouched bytes stay as they were. Reads follow the rules the cases show:
 * names are trimmed and case-insensitive, only the first of repeated sections counts, quotes are
 * stripped, and integers come from a leading number. The last part checks the in-memory cache,
 * which must notice every change to the file and keep readers on other threads in order.
 */
#include "Gbk.h"
#include "IniCache.h"
#include "IniFile.h"
#include "TestProgramFolder.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <vector>

using sys::IniFile;

namespace {

using Encoding = IniFile::Encoding;

std::string ReadBytes(const std::filesystem::path& p) {
    // Binary mode, so line ends and byte order marks come back exactly as stored.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    // Binary mode keeps "\n" untranslated, so the file holds exactly the given bytes.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The bytes of a UTF-8 test text in a file of the given encoding, with "\n"
// replaced by the given line end.
std::string FileBytes(const std::string& utf8, Encoding enc, const std::string& eol = "\r\n") {
    // Line ends are replaced before encoding, so in UTF-16 output they also become two-byte units.
    std::string text;
    for (char c : utf8) {
        if (c == '\n')
            text += eol;
        else
            text += c;
    }
    QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (enc) {
    // GBK bytes with no mark; characters outside GBK become '?'.
    case Encoding::Ansi: return sys::Gbk::FromWide(q.toStdWString());
    case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + text;
    // Each UTF-16 unit is written low byte first after the FF FE mark. Characters beyond U+FFFF
    // are already surrogate pairs in QString, so they need no special case.
    case Encoding::Utf16LeBom: {
        std::string out = "\xFF\xFE";
        for (QChar c : q) {
            out += static_cast<char>(c.unicode() & 0xFF);
            out += static_cast<char>(c.unicode() >> 8);
        }
        return out;
    }
    }
    // Reached only for an Encoding value outside the three cases.
    return {};
}

// Covers blanks around names and values, an empty value, a quoted value, a line without '=', and
// integers with trailing text or signs. A repeated [Info] must add nothing, since only the first
// one counts.
const char* kSample =
    "; 客服设置 (comment)\n"
    "[Info]\n"
    "Title = 客服 Vek  \n"
    "Empty=\n"
    "Quoted = \"  spaced  \"\n"
    "  Indented  =  v  \n"
    "\n"
    "[set]\n"
    "Sound=1\n"
    "Num=12abc\n"
    "Neg=-5\n"
    "Word=abc\n"
    "Plus=+7\n"
    "Spaced = 42 \n"
    "NoEquals\n"
    "\n"
    "; the second [Info] is never read\n"
    "[Info]\n"
    "Title=second\n"
    "Other=x\n";

struct Variant {
    Encoding encoding;
    std::string eol;
    std::string name;
};

std::string VariantName(const testing::TestParamInfo<Variant>& info) { return info.param.name; }

// Every encoding with both CR LF and LF; the name field becomes the test name through VariantName.
const auto kVariants = testing::Values(Variant{Encoding::Ansi, "\r\n", "Gbk_CRLF"}, Variant{Encoding::Ansi, "\n", "Gbk_LF"},
                                       Variant{Encoding::Utf8Bom, "\r\n", "Utf8_CRLF"},
                                       Variant{Encoding::Utf8Bom, "\n", "Utf8_LF"},
                                       Variant{Encoding::Utf16LeBom, "\r\n", "Utf16_CRLF"},
                                       Variant{Encoding::Utf16LeBom, "\n", "Utf16_LF"});

class IniEncodings : public testing::TestWithParam<Variant> {
protected:
    // Rewrites sample.ini in the parameter's encoding and line end before each test, so no test
    // sees another test's changes.
    void SetUp() override {
        path_ = TestProgramFolder::Path() / "sample.ini";
        WriteBytes(path_, Bytes(kSample));
    }
    std::string Bytes(const std::string& utf8) const { return FileBytes(utf8, GetParam().encoding, GetParam().eol); }
    std::filesystem::path path_;
};

TEST_P(IniEncodings, DetectsTheEncoding) { EXPECT_EQ(IniFile(path_).FileEncoding(), GetParam().encoding); }

struct ReadCase {
    std::wstring section, key;
    std::optional<std::wstring> value;
};

TEST_P(IniEncodings, ReadsWideValues) {
    // Besides the cases with their own comments, a comment line is never a key, even when asked
    // for by its full text.
    const ReadCase cases[] = {
        {L"Info", L"Title", L"客服 Vek"},         // blanks around '=' and at the end dropped
        {L"INFO", L"title", L"客服 Vek"},         // case-insensitive
        {L" info ", L" TITLE ", L"客服 Vek"},     // names are trimmed
        {L"Info", L"Empty", L""},                  // present but empty
        {L"Info", L"Missing", std::nullopt},       // missing key
        {L"Nowhere", L"Title", std::nullopt},      // missing section
        {L"Info", L"Quoted", L"  spaced  "},       // quotes dropped, inside kept
        {L"Info", L"Indented", L"v"},
        {L"Info", L"Other", std::nullopt},         // only the first [Info] counts
        {L"SET", L"Sound", L"1"},
        {L"set", L"Spaced", L"42"},
        {L"set", L"NoEquals", std::nullopt},       // a line without '=' is no key
        {L"set", L"; the second [Info] is never read", std::nullopt},
    };
    IniFile ini(path_);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << QString::fromStdWString(c.section).toStdString() << "] "
                                        << QString::fromStdWString(c.key).toStdString());
        EXPECT_EQ(ini.Read(c.section, c.key), c.value);
        // With a default given, a missing entry returns the default, while a present one, even if
        // empty, returns its own value.
        EXPECT_EQ(ini.Read(c.section, c.key, L"def"), c.value.value_or(L"def"));
    }
}

TEST_P(IniEncodings, ReadsGbkValues) {
    IniFile ini(path_);
    // ReadA gives GBK bytes whatever the file's encoding.
    EXPECT_EQ(ini.ReadA("Info", "Title"), std::optional<std::string>("\xBF\xCD\xB7\xFE Vek"));  // 客服 Vek
    EXPECT_EQ(ini.ReadA("info", "EMPTY"), std::optional<std::string>(""));
    EXPECT_EQ(ini.ReadA("Info", "Missing"), std::nullopt);
    EXPECT_EQ(ini.ReadA("Info", "Missing", "dflt  "), "dflt");  // trailing blanks of a default dropped
}

// The leading integer of the value counts: "12abc" gives 12, a sign is allowed, blanks are
// skipped, and a value with no digits falls back to the default.
TEST_P(IniEncodings, ReadsIntegersAsWindowsDoes) {
    const struct {
        const char* key;
        int def;
        int expected;
    } cases[] = {
        {"Sound", 9, 1}, {"Num", 9, 12}, {"Neg", 9, -5}, {"Word", 9, 9}, {"Plus", 9, 7},
        {"Spaced", 9, 42}, {"Missing", 9, 9}, {"Missing", -3, -3},
    };
    IniFile ini(path_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInt("set", c.key, c.def), c.expected);
        EXPECT_EQ(ini.ReadInt(L"set", QString::fromLatin1(c.key).toStdWString(), c.def), c.expected);
    }
    // Present but empty counts like missing and gives the default.
    EXPECT_EQ(ini.ReadInt("Info", "Empty", 4), 4);
}

struct WriteCase {
    std::string name;
    std::function<bool(IniFile&)> change;
    std::string expected;  // the whole file afterwards, as UTF-8 with "\n"
};

// Throws when the text is absent, so a mistyped expectation fails the test instead of being
// compared against the unchanged sample.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto pos = text.find(from);
    if (pos == std::string::npos) throw std::logic_error("no " + from);
    return text.replace(pos, from.size(), to);
}

// Each case resets the file, makes one change, and compares the whole file with the sample
// carrying the same change in the variant's encoding. A replaced value keeps the key's spelling
// and the blanks before the value, but drops trailing blanks. A new key goes after the section's
// last key, ahead of the NoEquals line, which is not a key. A new section is appended at the end.
TEST_P(IniEncodings, WritesKeepEveryOtherByte) {
    const std::string s = kSample;
    const WriteCase cases[] = {
        {"replace a value", [](IniFile& i) { return i.Write(L"set", L"Sound", L"0"); },
         Replace(s, "Sound=1\n", "Sound=0\n")},
        {"replace keeps the blanks before the value", [](IniFile& i) { return i.Write(L"Info", L"Title", L"新标题"); },
         Replace(s, "Title = 客服 Vek  \n", "Title = 新标题\n")},
        {"case-insensitive keeps the file's spelling", [](IniFile& i) { return i.Write(L"SET", L"SOUND", L"2"); },
         Replace(s, "Sound=1\n", "Sound=2\n")},
        {"an empty value", [](IniFile& i) { return i.Write(L"Info", L"Indented", L""); },
         Replace(s, "  Indented  =  v  \n", "  Indented  =  \n")},
        {"new key after the section's last key", [](IniFile& i) { return i.Write(L"set", L"New", L"值"); },
         Replace(s, "Spaced = 42 \n", "Spaced = 42 \nNew=值\n")},
        {"new section at the end", [](IniFile& i) { return i.Write(L"Robot", L"State", L"0"); },
         s + "[Robot]\nState=0\n"},
        {"8-bit write", [](IniFile& i) { return i.WriteA("Info", "Title", "\xC4\xFA\xBA\xC3"); },  // 您好
         Replace(s, "Title = 客服 Vek  \n", "Title = 您好\n")},
        {"integer write", [](IniFile& i) { return i.WriteInt("set", "Neg", -17); },
         Replace(s, "Neg=-5\n", "Neg=-17\n")},
        {"delete a key", [](IniFile& i) { return i.DeleteKey(L"set", L"num"); }, Replace(s, "Num=12abc\n", "")},
        {"delete a missing key", [](IniFile& i) { return i.DeleteKeyA("set", "absent"); }, s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, Bytes(s));
        IniFile ini(path_);
        // Each change is expected to report success, even deleting a key that is absent, which
        // leaves the file unchanged.
        EXPECT_TRUE(c.change(ini));
        EXPECT_EQ(ReadBytes(path_), Bytes(c.expected));
    }
}

TEST_P(IniEncodings, WrittenValuesReadBack) {
    IniFile ini(path_);
    // The blanks around the written value are expected to be gone when it is read back.
    ASSERT_TRUE(ini.Write(L"新节", L"键", L" 呼叫请求来自 "));
    EXPECT_EQ(ini.Read(L"新节", L"键"), std::optional<std::wstring>(L"呼叫请求来自"));
    ASSERT_TRUE(ini.WriteInt(L"set", L"Sound", 5));
    EXPECT_EQ(ini.ReadInt(L"set", L"Sound", 0), 5);
    // Writing keeps the file in its encoding.
    EXPECT_EQ(ini.FileEncoding(), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(Files, IniEncodings, kVariants, VariantName);

TEST(IniFile, MissingFileReadsDefaults) {
    // With no file, reads give the defaults, and FileEncoding is nullopt rather than a guess.
    IniFile ini(TestProgramFolder::Path() / "none.ini");
    EXPECT_EQ(ini.Read(L"a", L"b"), std::nullopt);
    EXPECT_EQ(ini.Read(L"a", L"b", L"x"), L"x");
    EXPECT_EQ(ini.ReadInt("a", "b", 3), 3);
    EXPECT_EQ(ini.FileEncoding(), std::nullopt);
}

TEST(IniFile, WriteCreatesAnEightBitFile) {
    auto path = TestProgramFolder::Path() / "new.ini";
    IniFile ini(path);
    // A write to a missing file creates it in GBK with CR LF, and each new section is appended in
    // the order written.
    ASSERT_TRUE(ini.Write(L"User", L"AutoLogin", L"1"));
    ASSERT_TRUE(ini.Write(L"Info", L"Title", L"客服"));
    EXPECT_EQ(ReadBytes(path), "[User]\r\nAutoLogin=1\r\n[Info]\r\nTitle=\xBF\xCD\xB7\xFE\r\n");
    EXPECT_EQ(ini.FileEncoding(), Encoding::Ansi);
}

TEST(IniFile, WriteIntoAMissingFolderFails) {
    IniFile ini(TestProgramFolder::Path() / "no" / "such" / "x.ini");
    // The folder is not created, so the write fails.
    EXPECT_FALSE(ini.Write(L"a", L"b", L"c"));
}

// The operator's info.ini as the embedded template has it: UTF-8 with BOM, a
// blank first line, CR LF, and no line end after the last line.
const char* kInfoTemplate =
    "\n[Info]\nTitle=Vek\n\n[CState]\nChange=1\nTime=5\nState=3\n\n[Request]\nState = 1\n\n"
    "[Reply]\nIndex=0\nRp1=您好，此时我不在座位上\n\n[ExitMode]\nstate = 1";

// The template ends without a line end, and the cases show what a write does there. Changing the
// last line keeps that ending. A key added to the last section gets a line end before it and none
// after. A new section brings its own trailing line end.
TEST(IniFile, InfoTemplateWithoutLastLineEnd) {
    auto path = TestProgramFolder::Path() / "info.ini";
    const std::string original = FileBytes(kInfoTemplate, Encoding::Utf8Bom);
    const struct {
        std::string name;
        std::function<bool(IniFile&)> change;
        std::string expected;
    } cases[] = {
        {"change the last line", [](IniFile& i) { return i.WriteInt("ExitMode", "state", 0); },
         Replace(kInfoTemplate, "state = 1", "state = 0")},
        {"add to the last section", [](IniFile& i) { return i.Write(L"exitmode", L"Extra", L"x"); },
         std::string(kInfoTemplate) + "\nExtra=x"},
        {"add a section", [](IniFile& i) { return i.Write(L"Set", L"Sound", L"1"); },
         std::string(kInfoTemplate) + "\n[Set]\nSound=1\n"},
        {"change the first section", [](IniFile& i) { return i.WriteA("Info", "Title", ""); },
         Replace(kInfoTemplate, "Title=Vek", "Title=")},
        {"change State of [Request], not of [CState]", [](IniFile& i) { return i.WriteInt("Request", "State", 0); },
         Replace(kInfoTemplate, "State = 1", "State = 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, original);
        IniFile ini(path);
        EXPECT_TRUE(c.change(ini));
        EXPECT_EQ(ReadBytes(path), FileBytes(c.expected, Encoding::Utf8Bom));
    }
    // The unchanged template: a key name found in two sections resolves by section, and key names
    // match in any case.
    WriteBytes(path, original);
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInt("CState", "State", 0), 3);
    EXPECT_EQ(ini.ReadInt("Request", "State", 0), 1);
    EXPECT_EQ(ini.ReadInt("ExitMode", "STATE", 0), 1);
    // 8-bit reads of a UTF-8 file give code page 936 bytes.
    EXPECT_EQ(ini.ReadA("Reply", "Rp1"), std::optional<std::string>(sys::Gbk::FromWide(L"您好，此时我不在座位上")));
}

TEST(IniFile, ByteOrderMarkOnlyFile) {
    // A file holding only its byte order mark keeps its encoding; the mark stays and the new
    // section follows it.
    for (auto enc : {Encoding::Utf8Bom, Encoding::Utf16LeBom}) {
        auto path = TestProgramFolder::Path() / "bom.ini";
        WriteBytes(path, FileBytes("", enc));
        IniFile ini(path);
        ASSERT_TRUE(ini.Write(L"S", L"k", L"值"));
        EXPECT_EQ(ReadBytes(path), FileBytes("[S]\nk=值\n", enc));
    }
}

// A UTF-16 file that ends in half a code unit: what a write adds stays in
// step with the units before it, and the stray byte goes.
TEST(IniFile, Utf16FileWithAnOddByteCount) {
    for (const char* text : {"[S]\nk=1", "[S]\nk=1\n", "[T]\n"}) {
        auto path = TestProgramFolder::Path() / "odd.ini";
        // The trailing 'K' adds one byte, leaving the UTF-16 body an odd length.
        WriteBytes(path, FileBytes(text, Encoding::Utf16LeBom) + "K");
        IniFile ini(path);
        ASSERT_TRUE(ini.Write(L"S", L"k", L"值"));
        EXPECT_EQ(ini.Read(L"S", L"k"), std::optional<std::wstring>(L"值")) << text;
        // An even length after the write shows that the stray byte was dropped.
        EXPECT_EQ(ReadBytes(path).size() % 2, 0u) << text;
    }
}

TEST(IniFile, UnmappableTextInAnEightBitFile) {
    auto path = TestProgramFolder::Path() / "a.ini";
    IniFile ini(path);
    // The character has no place in GBK, so in a new eight-bit file it is stored as '?'.
    ASSERT_TRUE(ini.Write(L"S", L"k", L"a\U0001F600b"));
    EXPECT_EQ(ini.Read(L"S", L"k"), std::optional<std::wstring>(L"a?b"));
    // The same text survives in a UTF-16 file.
    WriteBytes(path, FileBytes("", Encoding::Utf16LeBom));
    ASSERT_TRUE(ini.Write(L"S", L"k", L"a\U0001F600b"));
    EXPECT_EQ(ini.Read(L"S", L"k"), std::optional<std::wstring>(L"a\U0001F600b"));
}

// Leading blanks are skipped, one sign is allowed, and digits are read up to the first non-digit,
// so "1.5" gives 1; no digit at all gives nullopt.
TEST(IniFile, ParseIntTable) {
    const struct {
        std::wstring text;
        std::optional<int> value;
    } cases[] = {
        {L"12abc", 12}, {L"abc", std::nullopt}, {L"-5", -5}, {L"+3", 3}, {L"", std::nullopt},
        {L"  8", 8},    {L"-", std::nullopt},   {L"0", 0},   {L"007", 7}, {L"2147483647", 2147483647},
        {L"4294967295", -1},  // wraps as the Windows unsigned result does
        {L"1.5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.text).toStdString());
        EXPECT_EQ(IniFile::ParseInt(c.text), c.value);
    }
}

// ------------------------------------------------------------ kept in memory

namespace fs = std::filesystem;

// A file's modification time put back as it was, as a writer within the same
// tick of the file system's clock would leave it.
class KeptStamp {
public:
    // Captures the time on construction; PutBack restores it, so a later write leaves no trace in
    // the time.
    explicit KeptStamp(const fs::path& path) : path_(path), time_(fs::last_write_time(path)) {}
    void PutBack() const { fs::last_write_time(path_, time_); }

private:
    fs::path path_;
    fs::file_time_type time_;
};

// Each case reads a file once, changes it behind the reader's back (or through
// it), and reads again. The files are stamped ten seconds ahead, so that no
// stall of a busy machine between the steps makes the first read look settled.
TEST(IniFileCache, ReadsWhatTheFileHoldsNow) {
    const fs::path path = TestProgramFolder::Path() / "kept.ini";
    // Every write here moves the time 10 s ahead, as the comment above the test explains.
    const auto writeFile = [&](const std::string& text) {
        WriteBytes(path, text);
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(10));
    };
    const struct {
        std::string name;
        std::function<void()> change;
        std::optional<std::wstring> expected;
    } cases[] = {
        {"rewritten with another size", [&] { writeFile("[S]\r\nk=changed\r\n"); }, L"changed"},
        {"rewritten in place, same size, same modification time",
         [&] {
             const KeptStamp stamp(path);
             // Opening for both reading and writing does not truncate. seekp(7) lands just after
             // "[S]\r\nk=", so the value changes while size and time stay the same.
             std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).seekp(7) << "2";
             stamp.PutBack();
         },
         L"2"},
        {"replaced by another file of the same size and time",
         [&] {
             const KeptStamp stamp(path);
             const fs::path other = TestProgramFolder::Path() / "other.ini";
             WriteBytes(other, "[S]\r\nk=3\r\n");
             // The rename swaps in another file of the same 10 bytes, and the old time is then put
             // back.
             fs::rename(other, path);
             stamp.PutBack();
         },
         L"3"},
        {"written through the ini layer", [&] { IniFile(path).Write(L"S", L"k", L"own"); }, L"own"},
        {"written through the ini layer, then in place by another writer within the same tick",
         [&] {
             // Overwrites "own" with "oth" in place: the cache must not trust its own last write
             // when another writer changes the file within the same tick.
             IniFile(path).Write(L"S", L"k", L"own");
             const KeptStamp stamp(path);
             std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).seekp(7) << "oth";
             stamp.PutBack();
         },
         L"oth"},
        {"deleted", [&] { fs::remove(path); }, std::nullopt},
        {"a folder in its place",
         [&] {
             fs::remove(path);
             fs::create_directory(path);
         },
         std::nullopt},
    };
    // Each case starts from a fresh file with k=1 and reads it once, so the value is cached before
    // the change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also clears the folder left by the last case.
        fs::remove_all(path);
        writeFile("[S]\r\nk=1\r\n");
        IniFile ini(path);
        ASSERT_EQ(ini.Read(L"S", L"k"), std::optional<std::wstring>(L"1"));
        c.change();
        EXPECT_EQ(ini.Read(L"S", L"k"), c.expected);
    }
}

// A read is trusted only when it came long enough after the file's last
// change: more than 100 ms where stamps have fractions of a second, more than
// two seconds where they are whole seconds.
TEST(IniFileCache, SettledReadsTable) {
    // All times are in nanoseconds. fine carries a 123 ms fraction and whole has none, matching
    // the two kinds of stamp in the comment above.
    constexpr std::int64_t kSecond = 1'000'000'000;
    constexpr std::int64_t kMillisecond = 1'000'000;
    const std::int64_t fine = 1'700'000'000 * kSecond + 123 * kMillisecond;
    const std::int64_t whole = 1'700'000'000 * kSecond;
    const auto stamp = [](std::int64_t modified, std::int64_t changed) {
        sys::IniCache::Stamp s;
        s.modified = modified;
        s.changed = changed;
        return s;
    };
    const struct {
        const char* name;
        sys::IniCache::Stamp stamp;
        std::int64_t readAt;
        bool settled;
    } cases[] = {
        {"fine stamps, read in the same tick", stamp(fine, fine), fine + kMillisecond, false},
        {"fine stamps, read 50 ms later", stamp(fine, fine), fine + 50 * kMillisecond, false},
        {"fine stamps, read 200 ms later", stamp(fine, fine), fine + 200 * kMillisecond, true},
        {"fine stamps, changed after the modification", stamp(fine - kSecond, fine), fine + 50 * kMillisecond,
         false},
        {"stamps ahead of the clock", stamp(fine + kSecond, fine), fine + 500 * kMillisecond, false},
        {"whole seconds, read a second later", stamp(whole, whole), whole + kSecond, false},
        {"whole seconds, read three seconds later", stamp(whole, whole), whole + 3 * kSecond, true},
    };
    // A change time later than the modification time, or a modification time ahead of the read, is
    // never settled, whatever the gap.
    for (const auto& c : cases) EXPECT_EQ(sys::IniCache::Settled(c.stamp, c.readAt), c.settled) << c.name;
}

TEST(IniFileCache, FileInAFolderThatBecameAFile) {
    const fs::path folder = TestProgramFolder::Path() / "sub";
    fs::create_directory(folder);
    // The file lives in a folder that is later replaced by a file of the same name.
    IniFile ini(folder / "x.ini");
    ASSERT_TRUE(ini.Write(L"S", L"k", L"1"));
    fs::remove_all(folder);
    WriteBytes(folder, "[S]\r\nk=2\r\n");
    // The path can no longer be a file, so the read gives nullopt instead of the cached value, and
    // the write fails.
    EXPECT_EQ(ini.Read(L"S", L"k"), std::nullopt);
    EXPECT_FALSE(ini.Write(L"S", L"k", L"3"));
}

TEST(IniFileCache, DeletedFileIsWrittenAfresh) {
    const fs::path path = TestProgramFolder::Path() / "gone.ini";
    IniFile ini(path);
    ASSERT_TRUE(ini.Write(L"S", L"a", L"1"));
    // After the deletion, the write starts a new file instead of writing back the cached contents,
    // so key a is gone.
    fs::remove(path);
    ASSERT_TRUE(ini.Write(L"S", L"b", L"2"));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nb=2\r\n");
    EXPECT_EQ(ini.Read(L"S", L"a"), std::nullopt);
}

TEST(IniFileCache, AFolderInPlaceOfTheFileCannotBeWritten) {
    const fs::path path = TestProgramFolder::Path() / "dir.ini";
    // A folder at the path reads as no file with no encoding, and writes to it fail.
    fs::create_directory(path);
    IniFile ini(path);
    EXPECT_EQ(ini.FileEncoding(), std::nullopt);
    EXPECT_FALSE(ini.Write(L"S", L"k", L"1"));
}

// Readers on other threads while one thread writes: each reader sees the
// values in the order they were written, never one older than it saw before.
TEST(IniFileCache, ThreadsReadWhileAnotherWrites) {
    const fs::path path = TestProgramFolder::Path() / "shared.ini";
    constexpr int kWrites = 200;
    IniFile writer(path);
    ASSERT_TRUE(writer.WriteInt("S", "n", 0));
    std::atomic<bool> done{false};
    std::atomic<int> backwards{0};
    std::vector<std::thread> readers;
    // Four readers loop until the writer is done, each counting any value lower than the last one
    // it saw.
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            const IniFile reader(path);
            int last = 0;
            while (!done) {
                // A failed read gives -1, which also counts as backwards, so no reader may ever
                // see the file half written.
                const int seen = reader.ReadInt("S", "n", -1);
                if (seen < last) ++backwards;
                last = seen;
            }
        });
    }
    for (int n = 1; n <= kWrites; ++n) writer.WriteInt("S", "n", n);
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(backwards, 0);
    // A fresh IniFile confirms that the last write reached the file.
    EXPECT_EQ(IniFile(path).ReadInt("S", "n", -1), kWrites);
}

}  // namespace
