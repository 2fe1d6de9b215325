#include "common/WebDialogPayload.h"

#include <vector>

#include "common/PayloadText.h"

std::optional<int> WebDialogPayload::State(const CFrameReader& frame) {
    const std::optional<char> digit = frame.ByteAt(STATE_OFFSET);
    if (!digit || *digit < '0' || *digit > '9') return std::nullopt;
    return *digit - '0';
}

std::optional<std::string_view> WebDialogPayload::ThirdText(const CFrameReader& frame) {
    const std::vector<std::string_view> fields = PayloadText::Fields(frame.TextFrom(TEXT_OFFSET));
    if (fields.size() < 2) return std::nullopt;
    return fields[1];
}
