#include "FrameSummary.h"

#include <algorithm>
#include <cstdio>

#include "CUtility.h"

namespace {

constexpr int kPayloadOffset = 5;
constexpr std::size_t kShownBytes = 48;

bool IsGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// The payload's first bytes as GBK text, with control bytes and broken
// characters (separators, binary ids) shown as '.'.
std::string ReadableStart(const char* payload, std::size_t length) {
    std::string text(payload, std::min(length, kShownBytes));
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) text[at] = '.';
        } else if (at + 1 < text.size() && IsGbkTrail(static_cast<unsigned char>(text[at + 1]))) {
            ++at;
        } else {
            text[at] = '.';
        }
    }
    return text;
}

}  // namespace

std::wstring FrameSummary::Of(const char* frame, int length) {
    if (!frame || length < kPayloadOffset) return L"(short frame)";
    const unsigned code = static_cast<unsigned char>(frame[3]) | (static_cast<unsigned char>(frame[4]) << 8);
    wchar_t codeText[8];
    std::swprintf(codeText, 8, L"0x%04X", code);
    const std::string payload =
        ReadableStart(frame + kPayloadOffset, static_cast<std::size_t>(length - kPayloadOffset));
    return std::wstring(codeText) + L" " + CUtility::Instance()->CToW(payload);
}
