/*
 * Builds and takes apart link frames. Encode puts the 24-bit body length and the 16-bit code in
 * front of the payload, and BodyLength reads that length back from the first three received bytes.
 * Code and Payload split a whole frame. ReadInt32 and AppendInt32 move little-endian 32-bit
 * integers in and out of payloads.
 */
#include "WireFrame.h"

#include <stdexcept>

std::string WireFrame::Encode(std::int16_t code, std::string_view payload) {
    const std::size_t body = 2 + payload.size();
    // The 2 counts the code bytes, so a 4-byte payload gives length bytes 06 00 00; a body above
    // kMaxBody (1048576) throws length_error.
    if (body > kMaxBody) throw std::length_error("frame payload too large");
    std::string frame;
    frame.reserve(kLinkBytes + body);
    for (int shift = 0; shift < 24; shift += 8) frame.push_back(static_cast<char>((body >> shift) & 0xFF));
    // A negative code goes out as its two's-complement bits, so -2 is sent as FE FF.
    const auto unsignedCode = static_cast<std::uint16_t>(code);
    frame.push_back(static_cast<char>(unsignedCode & 0xFF));
    frame.push_back(static_cast<char>(unsignedCode >> 8));
    frame.append(payload);
    return frame;
}

std::size_t WireFrame::BodyLength(const char* linkBytes) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(linkBytes);
    return bytes[0] | (std::size_t{bytes[1]} << 8) | (std::size_t{bytes[2]} << 16);
}

std::int16_t WireFrame::Code(std::string_view frame) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.data());
    return static_cast<std::int16_t>(bytes[3] | (bytes[4] << 8));
}

std::string_view WireFrame::Payload(std::string_view frame) { return frame.substr(kHeaderBytes); }

std::int32_t WireFrame::ReadInt32(std::string_view bytes, std::size_t offset) {
    if (offset + 4 > bytes.size()) throw std::out_of_range("int32 past the end of the payload");
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    const std::uint32_t value = at[0] | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24);
    return static_cast<std::int32_t>(value);
}

void WireFrame::AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}
