#pragma once
// The frames that page callbacks send, each assembled in 2048 bytes, the
// texts cut at a whole GBK character so that the payload fits:
// - MSG_SUPERVISE_USER: int32 addressee (the served operator or the web id),
//   the visitor key (32 bytes, zero-padded), 0x02, chat id, 0x02, "0" to
//   supervise or "1" to join;
// - MSG_INTERRUPT_DIALOG: int32 web id, the visitor key, 0x02, user id text,
//   0x02, chat id text.
#include <cstdint>
#include <string>
#include <string_view>

class PageCallPayloads {
public:
    static constexpr int BUFFER_BYTES = 2048;

    static std::string Supervise(std::int32_t addressee, const char* visitorKey, std::string_view chatId, int mode);
    static std::string Interrupt(std::int32_t webId, const char* visitorKey, std::string_view userId,
                                 std::string_view chatId);
};
