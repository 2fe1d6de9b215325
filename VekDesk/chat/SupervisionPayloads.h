#pragma once
// The copy of a line in a supervised conversation (MSG_SUPERVISE_CHAT):
// addressee, the visitor key of the supervision, 0x02, then GBK: chat id,
// 0x02, the sender's name, 0x02, the time, 0x02, the line. Assembled in 2048
// bytes; the texts take what room is left in that order, each cut at a
// whole GBK character.
#include <cstdint>
#include <string>
#include <string_view>

class SupervisionPayloads {
public:
    static constexpr int CHAT_BUFFER_BYTES = 2048;

    static std::string Chat(std::int32_t addressee, const char* visitorKey, std::string_view chatId,
                            std::string_view name, std::string_view time, std::string_view line);
};
