/*
 * Keeps the pending hand-overs in a map under tags that start at 1 and only grow. Keep stores one
 * entry per visitor key, SetDialog ties a tag to its target dialog, DialogOf finds the dialog by
 * key, and Take removes the entry and builds its MSG_TURN_DIALOG payload. Keys are cut the same
 * way in Keep and DialogOf, so both compare equal keys.
 */
#include "requests/HandOverBook.h"

#include <algorithm>

#include "Gbk.h"
#include "requests/ChatRequestPayload.h"
#include "StoreRecords.h"

std::string HandOverBook::KeyOf(const std::string& visitorKey) {
    return sys::Gbk::CutToBytes(visitorKey, VISITOR_KEY_BYTES);
}

LPARAM HandOverBook::Keep(std::string visitorKey, std::int32_t number) {
    const std::string key = KeyOf(visitorKey);
    // Dropping every entry with this key first keeps at most one per visitor, so DialogOf never
    // has two matches to choose from.
    std::erase_if(handOvers_, [&key](const auto& entry) { return entry.second.visitorKey == key; });
    const LPARAM tag = nextTag_++;
    handOvers_[tag] = HandOver{key, number, nullptr};
    return tag;
}

void HandOverBook::SetDialog(LPARAM tag, HWND dialog) {
    if (const auto found = handOvers_.find(tag); found != handOvers_.end()) found->second.dialog = dialog;
}

HWND HandOverBook::DialogOf(const std::string& visitorKey) const {
    const std::string key = KeyOf(visitorKey);
    const auto found = std::find_if(handOvers_.begin(), handOvers_.end(),
                                    [&key](const auto& entry) { return entry.second.visitorKey == key; });
    return found == handOvers_.end() ? nullptr : found->second.dialog;
}

std::optional<std::string> HandOverBook::Take(LPARAM tag, int targetUserId) {
    const auto found = handOvers_.find(tag);
    if (found == handOvers_.end()) return std::nullopt;
    // The entry is copied before the erase, because the erase destroys the map's own entry.
    const HandOver handOver = found->second;
    handOvers_.erase(found);
    return ChatRequestPayload::TurnDialog(handOver.number, handOver.visitorKey, targetUserId);
}
