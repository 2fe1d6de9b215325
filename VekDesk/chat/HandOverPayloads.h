#pragma once
// The payloads with which a visitor's chat page hands its conversation over
// (MSG_DIVERT), blocks the visitor (MSG_BLOCK_WEB) and ends the conversation
// (MSG_INTERRUPT_DIALOG). A payload never grows past its buffer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StoreRecords.h"

class HandOverPayloads {
public:
    static constexpr int DIVERT_BUFFER_BYTES = 10240;
    static constexpr int INTERRUPT_BUFFER_BYTES = 2048;

    // What goes with a hand-over: the day's rows of the log (GBK, newest
    // first), or, when the log holds none, the whole text of the display.
    struct Transcript {
        std::vector<std::string> rows;
        std::string display;
    };

    // MSG_DIVERT: site, target, key, the transcript, 0x02, the display name,
    // 0x02, the third request text. The visitor's texts keep their room; the
    // transcript takes the rest: whole rows from the newest, or the newest
    // end of the display's text, cut at a whole GBK character.
    static std::string Divert(const strWebInfo& visitor, std::int32_t targetId, const Transcript& transcript);
    // MSG_BLOCK_WEB: site, key.
    static std::string BlockWeb(const strWebInfo& visitor);
    // MSG_INTERRUPT_DIALOG: site, key, 0x02, the own user id in decimal, 0x02,
    // the first request text.
    static std::string InterruptDialog(const strWebInfo& visitor, std::int32_t ownId);

private:
    static std::string FitRows(const std::vector<std::string>& rows, std::size_t room);
};
