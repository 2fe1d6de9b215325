#pragma once
// The payloads of calls and remote assistance that a chat page sends: a
// colleague's 4 bytes (an int32), a visitor's 36 (an int32, then the
// 32-byte key field).
#include <cstdint>
#include <string>
#include <string_view>

class TalkPayloads {
public:
    static constexpr int VISITOR_BYTES = 36;

    static std::string Colleague(std::int32_t id);
    static std::string Visitor(std::int32_t number, std::string_view key);
};
