#pragma once
// Takes the company groups and the operators' group assignments of
// MSG_USER_GROUP into the store. The payload text is split at its first
// 0x02: groups before it (records split at 0x03, each "id 0x04 name 0x04
// parent id"), assignments after it ("user id 0x04 group id"). Without a
// 0x02 every operator goes into one default group named by the title.
#include <cstdint>
#include <string_view>

class CInfoMgr;

class UserGroupLoader {
public:
    static constexpr std::int32_t DEFAULT_GROUP_ID = 10001;

    // Only while the store's load state is 0: after a lost link the groups
    // the store holds stay as they are.
    static void Apply(std::string_view payload, CInfoMgr& store);

private:
    static void InsertGroups(std::string_view records, CInfoMgr& store);
    static void InsertAssignments(std::string_view records, CInfoMgr& store);
    static void InsertDefaultGroup(CInfoMgr& store);
    static void Assign(std::int32_t userId, std::int32_t groupId, CInfoMgr& store);
};
