#include "main/UserGroupLoader.h"

#include "CFrameReader.h"
#include "CInfoMgr.h"
#include "common/PayloadText.h"

namespace {

constexpr char kPartSeparator = 0x02;
constexpr char kRecordSeparator = 0x03;
constexpr char kFieldSeparator = 0x04;
constexpr std::size_t kGroupFields = 3;
constexpr std::size_t kAssignmentFields = 2;

}  // namespace

void UserGroupLoader::Apply(std::string_view payload, CInfoMgr& store) {
    if (store.State3 != 0) return;
    const std::size_t separator = payload.find(kPartSeparator);
    InsertGroups(payload.substr(0, separator), store);
    if (separator == std::string_view::npos) {
        InsertDefaultGroup(store);
    } else {
        InsertAssignments(payload.substr(separator + 1), store);
    }
}

// A record with another number of fields is dropped; the others stay.
void UserGroupLoader::InsertGroups(std::string_view records, CInfoMgr& store) {
    for (std::string_view record : CFrameReader::Split(records, kRecordSeparator)) {
        const std::vector<std::string_view> fields = CFrameReader::Split(record, kFieldSeparator);
        if (fields.size() != kGroupFields) continue;
        auto* group = new strCompanyGroupInfo();
        group->groupId = PayloadText::Decimal(fields[0]);
        group->name = PayloadText::Wide(fields[1]);
        group->parentId = PayloadText::Decimal(fields[2]);
        store.InsertCompanyGroup(group);
    }
}

// A record without its group id assigns nothing. A later assignment of the
// same operator wins.
void UserGroupLoader::InsertAssignments(std::string_view records, CInfoMgr& store) {
    for (std::string_view record : CFrameReader::Split(records, kRecordSeparator)) {
        const std::vector<std::string_view> fields = CFrameReader::Split(record, kFieldSeparator);
        if (fields.size() < kAssignmentFields) continue;
        auto* assignment = new strPreGroupInfo();
        assignment->userId = PayloadText::Decimal(fields[0]);
        assignment->groupId = PayloadText::Decimal(fields[1]);
        store.InsertPreGroup(assignment);
        Assign(assignment->userId, assignment->groupId, store);
    }
}

void UserGroupLoader::InsertDefaultGroup(CInfoMgr& store) {
    auto* group = new strCompanyGroupInfo();
    group->groupId = DEFAULT_GROUP_ID;
    group->name = store.GetTitle();
    store.InsertCompanyGroup(group);
    if (strUserInfo* me = store.GetMyInfo()) me->groupId = DEFAULT_GROUP_ID;
    for (strUserInfo* user = store.GetUserList(); user; user = user->next) user->groupId = DEFAULT_GROUP_ID;
}

void UserGroupLoader::Assign(std::int32_t userId, std::int32_t groupId, CInfoMgr& store) {
    if (strUserInfo* me = store.GetMyInfo(); me && me->userId == userId) me->groupId = groupId;
    if (strUserInfo* user = store.FindUser(userId)) user->groupId = groupId;
}
