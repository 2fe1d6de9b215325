#pragma once
// The link's framing, shared by the client link and the local server.
//
// On the wire every frame is:
//   bytes 0-2  length of what follows (code + payload), 24-bit little-endian
//   bytes 3-4  message code, 16-bit little-endian
//   bytes 5..  payload
// So a frame as received is already in the layout the windows read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class WireFrame {
public:
    static constexpr std::size_t kLinkBytes = 3;
    static constexpr std::size_t kHeaderBytes = 5;
    // Largest code + payload accepted from the other side.
    static constexpr std::size_t kMaxBody = 1u << 20;

    static std::string Encode(std::int16_t code, std::string_view payload);
    // Length of code + payload announced by the first three bytes.
    static std::size_t BodyLength(const char* linkBytes);
    // Code of a whole frame; the frame holds at least kHeaderBytes.
    static std::int16_t Code(std::string_view frame);
    static std::string_view Payload(std::string_view frame);

    static std::int32_t ReadInt32(std::string_view bytes, std::size_t offset);
    static void AppendInt32(std::string& out, std::int32_t value);
};
