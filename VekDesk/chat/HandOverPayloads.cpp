/*
 * Builds the byte payloads for handing a visitor's chat over, blocking the visitor and ending the
 * conversation. Each is assembled in a CFrameWriter of fixed size, and ChatPayloads::Bytes returns
 * its bytes. Only Divert has a part of varying length, sized by FitRows or cut from the end of the
 * display's text.
 */
#include "chat/HandOverPayloads.h"

#include <algorithm>

#include "CFrameWriter.h"
#include "chat/ChatPayloads.h"
#include "CUtility.h"
#include "Gbk.h"
#include "MsgCodes.h"

std::string HandOverPayloads::Divert(const strWebInfo& visitor, std::int32_t targetId, const Transcript& transcript) {
    CUtility& utility = *CUtility::Instance();
    const std::string name = utility.WToC(visitor.displayName);
    const std::string field2 = utility.WToC(visitor.requestField2);
    CFrameWriter payload(DIVERT_BUFFER_BYTES);
    payload.AppendInt32(visitor.siteId);
    payload.AppendInt32(targetId);
    payload.AppendKey(ChatPayloads::Key(visitor.visitorId));
    // The visitor's two texts and their two separators are held back first. For example, a 6-byte
    // name and a 10-byte field leave the transcript the writer's room less 18 bytes, and never
    // less than 0.
    const int texts = static_cast<int>(name.size() + field2.size()) + 2;
    const std::size_t room = static_cast<std::size_t>(std::max(payload.Room() - texts, 0));
    payload.AppendBytes(transcript.rows.empty() ? sys::Gbk::TailToBytes(transcript.display, room)
                                                : FitRows(transcript.rows, room));
    payload.AppendByte(FIELD_SEPARATOR);
    // The 1 keeps a byte for the one separator still to come after the name.
    ChatPayloads::AppendCut(payload, name, 1);
    payload.AppendByte(FIELD_SEPARATOR);
    ChatPayloads::AppendCut(payload, field2);
    return ChatPayloads::Bytes(payload);
}

// Whole rows while they fit; a newest row that alone is too long keeps its start.
std::string HandOverPayloads::FitRows(const std::vector<std::string>& rows, std::size_t room) {
    std::string fitted;
    for (const std::string& row : rows) {
        // Rows arrive newest first, so the loop stops at the first row that would overflow. For
        // example, with room 100 and rows of 40, 50 and 30 bytes, the first two are kept (90
        // bytes).
        if (fitted.size() + row.size() > room) {
            if (fitted.empty()) fitted = sys::Gbk::CutToBytes(row, room);
            break;
        }
        fitted += row;
    }
    return fitted;
}

std::string HandOverPayloads::BlockWeb(const strWebInfo& visitor) {
    CFrameWriter payload(4 + VISITOR_KEY_BYTES);
    payload.AppendInt32(visitor.siteId);
    payload.AppendKey(ChatPayloads::Key(visitor.visitorId));
    return ChatPayloads::Bytes(payload);
}

std::string HandOverPayloads::InterruptDialog(const strWebInfo& visitor, std::int32_t ownId) {
    CFrameWriter payload(INTERRUPT_BUFFER_BYTES);
    payload.AppendInt32(visitor.siteId);
    payload.AppendKey(ChatPayloads::Key(visitor.visitorId));
    payload.AppendByte(FIELD_SEPARATOR);
    payload.AppendBytes(std::to_string(ownId));
    payload.AppendByte(FIELD_SEPARATOR);
    ChatPayloads::AppendCut(payload, CUtility::Instance()->WToC(visitor.requestField0));
    return ChatPayloads::Bytes(payload);
}
