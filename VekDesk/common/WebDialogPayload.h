#pragma once
// MSG_WEB_DIALOG: a visitor opened (1) or closed (0) the chat window on the
// web page. After the visitor head comes the state, one ASCII digit at
// payload byte 40; the text starts right after it: the name, then,
// 0x02-separated, the third request text, the second key and the first
// request text. A name that begins with digits leaves the state as the one
// digit says.
#include <optional>
#include <string_view>

#include "CFrameReader.h"

class WebDialogPayload {
public:
    static constexpr int STATE_OFFSET = 40;
    static constexpr int TEXT_OFFSET = 41;

    // Nothing when the payload ends before the state or the state is no digit.
    static std::optional<int> State(const CFrameReader& frame);
    // The third request text; nothing when the text carries none.
    static std::optional<std::string_view> ThirdText(const CFrameReader& frame);
};
