#include "requests/HandOverBook.h"

#include "Gbk.h"
#include "requests/ChatRequestPayload.h"
#include "StoreRecords.h"

LPARAM HandOverBook::Keep(std::string visitorKey, std::int32_t number) {
    const LPARAM tag = nextTag_++;
    handOvers_[tag] = HandOver{sys::Gbk::CutToBytes(visitorKey, VISITOR_KEY_BYTES), number};
    return tag;
}

std::optional<std::string> HandOverBook::Take(LPARAM tag, int targetUserId) {
    const auto found = handOvers_.find(tag);
    if (found == handOvers_.end()) return std::nullopt;
    const HandOver handOver = found->second;
    handOvers_.erase(found);
    return ChatRequestPayload::TurnDialog(handOver.number, handOver.visitorKey, targetUserId);
}
