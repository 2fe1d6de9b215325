#pragma once
// The payloads of a visitor's chat request: the request the server sends
// (MSG_CHAT_REQ in), the operator's accept (MSG_CHAT_REQ out) and the
// hand-over of a conversation that a web page asked for (MSG_TURN_DIALOG out).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CFrameReader.h"
#include "StoreRecords.h"

class ChatRequestPayload {
public:
    static constexpr int TEXT_OFFSET = 72;
    static constexpr int ACCEPT_CAPACITY = 2048;
    static constexpr int TURN_DIALOG_CAPACITY = 10240;

    // What a request holds: int32 site, an int32 not read, the visitor key,
    // the second key, then GBK text: first request text, 0x02, name, 0x02,
    // third request text. A field the text lacks is empty.
    struct Request {
        std::int32_t siteId = 0;
        char visitorId[VISITOR_KEY_SIZE] = {};
        char secondId[VISITOR_KEY_SIZE] = {};
        std::string_view firstText;
        std::string_view name;
        std::string_view thirdText;
    };
    // Nothing when the payload ends before the text.
    static std::optional<Request> Read(const CFrameReader& frame);

    // int32 site, key[32], second key[32], then the first request text, 0x02
    // and the display name, both GBK, cut at whole characters to fit.
    static std::string Accept(const strWebInfo& visitor);

    // int32 number, key[32], 0x02, the target's user id as decimal text.
    static std::string TurnDialog(std::int32_t number, std::string_view visitorKey, int targetUserId);
};
