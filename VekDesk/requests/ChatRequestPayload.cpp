/*
 * Reads the server's chat-request frame into a Request and builds the operator's accept and the
 * hand-over payload with CFrameWriter. Each payload comes back as a std::string holding exactly
 * the bytes the writer wrote.
 */
#include "requests/ChatRequestPayload.h"

#include <vector>

#include "CFrameWriter.h"
#include "common/PayloadText.h"
#include "CUtility.h"
#include "Gbk.h"
#include "MsgCodes.h"

namespace {
// Each key is 32 bytes. The visitor key starts after the two int32s at 8, the second key at 8 + 32
// = 40, and the text at 40 + 32 = 72, which is TEXT_OFFSET.
constexpr int kRequestVisitorKeyOffset = 8;
constexpr int kSecondKeyOffset = 40;
// The accept's fixed head is the int32 site and the two keys: 4 + 2 × 32 = 68 bytes.
constexpr int kAcceptHeadBytes = 4 + 2 * VISITOR_KEY_BYTES;
}  // namespace

std::optional<ChatRequestPayload::Request> ChatRequestPayload::Read(const CFrameReader& frame) {
    Request request;
    const std::optional<std::int32_t> siteId = frame.Int32At(0);
    // If any of the four reads fails, the result is nothing, so a frame that is too short yields
    // no partly filled request.
    if (!siteId || !frame.HasPayload(TEXT_OFFSET) || !frame.KeyAt(kRequestVisitorKeyOffset, request.visitorId) ||
        !frame.KeyAt(kSecondKeyOffset, request.secondId)) {
        return std::nullopt;
    }
    request.siteId = *siteId;
    const std::vector<std::string_view> fields = PayloadText::Fields(frame.TextFrom(TEXT_OFFSET));
    // The first field is taken as the split gives it; the second and third are read only when the
    // split produced them.
    request.firstText = fields[0];
    if (fields.size() > 1) request.name = fields[1];
    if (fields.size() > 2) request.thirdText = fields[2];
    return request;
}

// When the two texts do not fit, the name keeps what room there is and the
// first text takes the rest: the server finds the visitor by the keys.
std::string ChatRequestPayload::Accept(const strWebInfo& visitor) {
    CUtility& utility = *CUtility::Instance();
    // The 1 leaves room for the separator byte: 2048 − 68 − 1 = 1979. The name is cut first, so a
    // 1979-byte name leaves 0 bytes for the first text.
    const std::size_t room = ACCEPT_CAPACITY - kAcceptHeadBytes - 1;
    const std::string name = sys::Gbk::CutToBytes(utility.WToC(visitor.displayName), room);
    const std::string firstText = sys::Gbk::CutToBytes(utility.WToC(visitor.requestField0), room - name.size());
    CFrameWriter payload(ACCEPT_CAPACITY);
    payload.AppendInt32(visitor.siteId);
    payload.AppendKey(visitor.visitorId);
    payload.AppendKey(visitor.secondId);
    payload.AppendBytes(firstText);
    payload.AppendByte(FIELD_SEPARATOR);
    payload.AppendBytes(name);
    return std::string(payload.Payload(), static_cast<std::size_t>(payload.Length()));
}

std::string ChatRequestPayload::TurnDialog(std::int32_t number, std::string_view visitorKey, int targetUserId) {
    CFrameWriter payload(TURN_DIALOG_CAPACITY);
    payload.AppendInt32(number);
    // A key longer than 32 bytes is cut to 32 before AppendKey.
    payload.AppendKey(visitorKey.substr(0, VISITOR_KEY_BYTES));
    payload.AppendByte(FIELD_SEPARATOR);
    payload.AppendBytes(std::to_string(targetUserId));
    return std::string(payload.Payload(), static_cast<std::size_t>(payload.Length()));
}
