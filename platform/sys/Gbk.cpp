/*
 * Converts between wide text and GBK (CP936) bytes with iconv, and measures and trims GBK text on
 * character boundaries. Each thread lazily opens one iconv descriptor per direction and reuses it.
 * Converter::Run resets the descriptor before each use. Pure-ASCII input skips iconv; when a
 * descriptor cannot be opened, conversion keeps ASCII and replaces everything else.
 */
#include "Gbk.h"

#include <cerrno>
#include <iconv.h>
#include <type_traits>

namespace sys {

namespace {

constexpr const char* kCodePage = "CP936";
constexpr const char* kWide = "WCHAR_T";

// One iconv descriptor, reset before each conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1, and the destructor closes only a descriptor that
    // opened.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts in[0..inBytes) and appends to out. Each unit that cannot be
    // converted is skipped (skipBytes) and replaced by `replacement`.
    template <typename Out>
    void Run(const char* in, std::size_t inBytes, std::size_t skipBytes, Out& out,
             const Out& replacement) {
        // Clears any state left by an earlier, possibly interrupted, conversion on this shared
        // descriptor.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        char* src = const_cast<char*>(in);
        std::size_t left = inBytes;
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            // errno is saved before Append, whose allocation could overwrite it.
            int err = errno;
            Append(out, buffer, static_cast<std::size_t>(dst - buffer));
            // A result other than -1 means all input was consumed, so the loop ends.
            if (r != static_cast<std::size_t>(-1)) break;
            // E2BIG only means the 1024-byte buffer filled up; that output is already appended, so
            // conversion resumes where iconv stopped.
            if (err == E2BIG) continue;
            // EILSEQ (bad or unmappable unit) or EINVAL (cut short at the end).
            out += replacement;
            // One unit is skipped: a wchar_t going to GBK, or a single byte coming from GBK, so
            // each bad byte gives its own U+FFFD. It is clamped so a short tail is not overrun.
            std::size_t skip = skipBytes < left ? skipBytes : left;
            src += skip;
            left -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush any shift state (none for these encodings, but be correct).
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &room);
        Append(out, buffer, static_cast<std::size_t>(dst - buffer));
    }

private:
    static void Append(std::string& out, const char* bytes, std::size_t n) { out.append(bytes, n); }
    static void Append(std::wstring& out, const char* bytes, std::size_t n) {
        // iconv writes whole wide characters only.
        const auto* w = reinterpret_cast<const wchar_t*>(bytes);
        out.append(w, n / sizeof(wchar_t));
    }

    iconv_t cd_;
};

std::size_t WideCharBytes(Converter& toGbk, wchar_t c) {
    // ASCII takes one byte in GBK, so iconv is not needed.
    if (static_cast<unsigned long>(c) < 0x80) return 1;
    std::string one;
    // A character that cannot be converted yields "?" and so counts as one byte.
    toGbk.Run(reinterpret_cast<const char*>(&c), sizeof c, sizeof(wchar_t), one, std::string("?"));
    return one.size();
}

// Opening a descriptor costs more than converting a line: each thread keeps
// one per direction.
Converter& ToGbk() {
    thread_local Converter converter(kCodePage, kWide);
    return converter;
}

Converter& FromGbk() {
    thread_local Converter converter(kWide, kCodePage);
    return converter;
}

template <typename Text>
bool IsAscii(const Text& text) {
    for (auto c : text)
        if (static_cast<unsigned long>(static_cast<std::make_unsigned_t<decltype(c)>>(c)) >= 0x80) return false;
    return true;
}

// Byte ranges for the lead and trail bytes of a GBK double-byte character; 0x7F is never a trail
// byte.
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace

std::string Gbk::FromWide(std::wstring_view text) {
    if (IsAscii(text)) return std::string(text.begin(), text.end());
    std::string out;
    Converter& c = ToGbk();
    if (!c.ok()) {
        for (wchar_t ch : text) out += static_cast<unsigned long>(ch) < 0x80 ? static_cast<char>(ch) : '?';
        return out;
    }
    out.reserve(text.size() * 2);
    c.Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t), sizeof(wchar_t), out,
          std::string("?"));
    return out;
}

std::wstring Gbk::ToWide(std::string_view gbk) {
    if (IsAscii(gbk)) return std::wstring(gbk.begin(), gbk.end());
    std::wstring out;
    Converter& c = FromGbk();
    if (!c.ok()) {
        for (char ch : gbk)
            out += static_cast<unsigned char>(ch) < 0x80 ? static_cast<wchar_t>(ch) : L'\xFFFD';
        return out;
    }
    out.reserve(gbk.size());
    c.Run(gbk.data(), gbk.size(), 1, out, std::wstring(1, L'\xFFFD'));
    return out;
}

std::size_t Gbk::ByteLength(std::wstring_view text) {
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned long>(text[ascii]) < 0x80) ++ascii;
    // Leading ASCII counts one byte per character and only the rest is converted, e.g. L"ab中"
    // gives 2 + 2 = 4.
    if (ascii == text.size()) return ascii;
    return ascii + FromWide(text.substr(ascii)).size();
}

std::size_t Gbk::CharLength(std::string_view gbk, std::size_t pos) {
    auto b = static_cast<unsigned char>(gbk[pos]);
    // A lead byte with no valid trail byte after it, including one at the very end, counts as a
    // single byte.
    if (IsLead(b) && pos + 1 < gbk.size() && IsTrail(static_cast<unsigned char>(gbk[pos + 1]))) return 2;
    return 1;
}

std::string Gbk::CutToBytes(std::string_view gbk, std::size_t maxBytes) {
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        std::size_t n = CharLength(gbk, pos);
        // E.g. "ab" followed by a double-byte character, with maxBytes 3: a ends at 1, b ends at
        // 2, the next would end at 4 > 3, so the result is "ab".
        if (pos + n > maxBytes) break;
        pos += n;
    }
    return std::string(gbk.substr(0, pos));
}

std::string Gbk::TailToBytes(std::string_view gbk, std::size_t maxBytes) {
    std::size_t pos = 0;
    while (gbk.size() - pos > maxBytes) pos += CharLength(gbk, pos);
    return std::string(gbk.substr(pos));
}

std::wstring Gbk::CutWideToBytes(std::wstring_view text, std::size_t maxBytes) {
    Converter& c = ToGbk();
    std::size_t bytes = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        // Without iconv, each non-ASCII character is assumed to take two bytes.
        std::size_t n = c.ok() ? WideCharBytes(c, text[i]) : (static_cast<unsigned long>(text[i]) < 0x80 ? 1 : 2);
        if (bytes + n > maxBytes) break;
        bytes += n;
    }
    return std::wstring(text.substr(0, i));
}

}  // namespace sys
