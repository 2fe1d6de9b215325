#include "main/GroupRecordMaker.h"

#include <algorithm>

#include "CInfoMgr.h"
#include "MsgCodes.h"

namespace {

constexpr int kGroupIdOffset = 4;
constexpr int kLineOffset = 8;
constexpr int kRecordMemberBytes = 4;

// The sender and the ids after the 0x02 that ends the line; nobody when the
// line has no 0x02.
std::vector<std::int32_t> ListedMembers(const CFrameReader& frame, std::int32_t sender) {
    const std::size_t separator = frame.BytesFrom(kLineOffset).find(FIELD_SEPARATOR);
    if (separator == std::string_view::npos) return {};
    std::vector<std::int32_t> members{sender};
    const int first = kLineOffset + static_cast<int>(separator) + 1;
    for (int at = first; frame.HasPayload(at + kRecordMemberBytes); at += kRecordMemberBytes) members.push_back(*frame.Int32At(at));
    return members;
}

}  // namespace

strGroupInfo* GroupRecordMaker::FromLine(const CFrameReader& frame, CInfoMgr& store) {
    const std::optional<std::int32_t> sender = frame.Int32At(0);
    const std::optional<std::int32_t> groupId = frame.Int32At(kGroupIdOffset);
    if (!sender || !groupId) return nullptr;
    if (strGroupInfo* known = store.FindGroup(*groupId)) return known;
    strGroupInfo* group = store.InsertGroup(*groupId);
    for (const std::int32_t member : ListedMembers(frame, *sender)) {
        const bool known = store.FindUser(member) != nullptr;
        const bool listed = std::find(group->memberIds.begin(), group->memberIds.end(), member) != group->memberIds.end();
        if (known && !listed && member != store.GetUserId()) group->memberIds.push_back(member);
    }
    return group;
}
