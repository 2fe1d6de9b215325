/*
 * Converts between wide text, one code point per wchar_t, and UTF-8. Encoding writes each code
 * point straight into a buffer sized for the worst case, then trims the buffer. Decoding reads a
 * lead byte to learn the sequence length and checks the continuation bytes. On any fault it emits
 * U+FFFD and moves on by a single byte, so one bad byte never swallows the valid text after it.
 */
#include "WideText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes one character's UTF-8 bytes at `out` (room for four) and returns
// where the next one goes.
char* PutUtf8(char* out, char32_t c) {
    // Values beyond Unicode or in the surrogate range have no UTF-8 form, so they are written as
    // U+FFFD; for example 0xD800 comes out as the three bytes EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Returns 0 for bytes that cannot start a sequence: continuation bytes 0x80–0xBF, 0xC0 and 0xC1
// (which could only start overlong two-byte forms), and 0xF5–0xFF. A 0xF4 lead can still give a
// value above 0x10FFFF; that is caught after decoding.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::string WideText::ToUtf8(std::wstring_view text) {
    std::string out;
    ToUtf8(text, out);
    return out;
}

void WideText::ToUtf8(std::wstring_view text, std::string& into) {
    // Four bytes per wchar_t is the most PutUtf8 ever writes, so the loop cannot run past the end;
    // the second resize drops the unused tail.
    into.resize(text.size() * 4);
    char* end = into.data();
    for (wchar_t c : text) end = PutUtf8(end, static_cast<char32_t>(c));
    into.resize(static_cast<size_t>(end - into.data()));
}

std::wstring WideText::FromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        if (length == 0 || i + length > text.size()) {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        // Masks off the length marker bits of the lead: for length 2, 0xFF >> 3 = 0x1F keeps five
        // bits; length 3 keeps 0x0F and length 4 keeps 0x07.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong two-byte forms are already refused by the 0xC0/0xC1 leads. Here, for example,
        // E0 80 80 decodes to 0, which is below 0x800 and is rejected.
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (!valid || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<wchar_t>(kReplacement);
            // Steps one byte rather than `length`, so the following byte is judged afresh as a
            // possible lead.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += length;
    }
    return out;
}
