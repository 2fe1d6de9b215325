#include "main/GroupRecordMaker.h"

#include <algorithm>

#include "CInfoMgr.h"
#include "MsgCodes.h"

namespace {

constexpr int kGroupIdOffset = 4;
constexpr int kLineOffset = 8;
constexpr int kRecordMemberBytes = 4;

}  // namespace

strGroupInfo* GroupRecordMaker::FromLine(const CFrameReader& frame, CInfoMgr& store) {
    const std::optional<std::int32_t> sender = frame.Int32At(0);
    const std::optional<std::int32_t> groupId = frame.Int32At(kGroupIdOffset);
    if (!sender || !groupId) return nullptr;
    if (strGroupInfo* known = store.FindGroup(*groupId)) return known;
    std::vector<std::int32_t> members{*sender};
    const std::string_view line = frame.BytesFrom(kLineOffset);
    if (const std::size_t separator = line.find(FIELD_SEPARATOR); separator != std::string_view::npos) {
        const int first = kLineOffset + static_cast<int>(separator) + 1;
        for (int at = first; frame.HasPayload(at + kRecordMemberBytes); at += kRecordMemberBytes) members.push_back(*frame.Int32At(at));
    }
    strGroupInfo* group = store.InsertGroup(*groupId);
    for (const std::int32_t member : members) {
        const bool known = store.FindUser(member) != nullptr;
        const bool listed = std::find(group->memberIds.begin(), group->memberIds.end(), member) != group->memberIds.end();
        if (known && !listed && member != store.GetUserId()) group->memberIds.push_back(member);
    }
    return group;
}
