#include "main/OperatorTree.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "CInfoMgr.h"

namespace {

constexpr UINT kStateBitmaps[] = {OperatorTree::BITMAP_OFFLINE, OperatorTree::BITMAP_ONLINE,
                                  OperatorTree::BITMAP_BUSY, OperatorTree::BITMAP_AWAY};

using GroupList = std::vector<const strCompanyGroupInfo*>;

// The groups and operators of the store, looked up by group id, in store order.
struct GroupIndex {
    explicit GroupIndex(const CInfoMgr& store) {
        for (const strCompanyGroupInfo* group = store.GetUserGroup(); group; group = group->next) {
            if (group->parentId == 0) {
                tops.push_back(group);
            } else {
                children[group->parentId].push_back(group);
            }
        }
        for (strUserInfo* user = store.GetUserList(); user; user = user->next) members[user->groupId].push_back(user);
    }
    GroupList tops;
    std::unordered_map<std::int32_t, GroupList> children;
    std::unordered_map<std::int32_t, std::vector<strUserInfo*>> members;
};

// Group rows hold no record and are neither online nor offline.
bool IsOffline(const strUserInfo* record) { return record && record->state == 0; }
bool IsOnline(const strUserInfo* record) { return record && record->state != 0; }

}  // namespace

UINT OperatorTree::StateBitmap(int state) {
    if (state < 0 || state >= static_cast<int>(std::size(kStateBitmaps))) return BITMAP_OFFLINE;
    return kStateBitmaps[state];
}

// Built without recursion, so that however deep the server nests its groups
// the stack stays flat.
void OperatorTree::Load(const CInfoMgr& store) {
    tree_.DeleteAllItems();
    tree_.DeleteItemMsg();
    itemOfUser_.clear();
    rowsOfGroup_.clear();
    placeOf_.clear();
    own_ = store.GetMyInfo();
    const GroupIndex index(store);
    std::unordered_set<std::int32_t> placed;
    for (const strCompanyGroupInfo* top : index.tops) placed.insert(top->groupId);
    struct OpenGroup {
        HTREEITEM item;
        const GroupList* children;
        std::size_t next;
    };
    std::vector<OpenGroup> open;
    const auto openGroup = [&](HTREEITEM parent, const strCompanyGroupInfo& group, UINT bitmap) {
        const HTREEITEM item = InsertGroup(parent, group, bitmap);
        if (const auto members = index.members.find(group.groupId); members != index.members.end()) {
            for (strUserInfo* user : members->second) InsertOperator(item, user);
        }
        const auto children = index.children.find(group.groupId);
        open.push_back({item, children == index.children.end() ? nullptr : &children->second, 0});
    };
    std::unordered_set<std::int32_t> shownTops;
    for (const strCompanyGroupInfo* top : index.tops) {
        if (!shownTops.insert(top->groupId).second) continue;
        openGroup(TVI_ROOT, *top, BITMAP_OPEN_GROUP);
        while (!open.empty()) {
            OpenGroup& current = open.back();
            if (!current.children || current.next == current.children->size()) {
                open.pop_back();
                continue;
            }
            const strCompanyGroupInfo& child = *(*current.children)[current.next++];
            if (placed.insert(child.groupId).second) openGroup(current.item, child, BITMAP_CLOSED_GROUP);
        }
    }
    tree_.Invalidate();
    if (const HTREEITEM first = tree_.GetRootItem()) {
        tree_.Expand(first, TVE_EXPAND);
        tree_.EnsureVisible(first);
    }
}

HTREEITEM OperatorTree::InsertGroup(HTREEITEM parent, const strCompanyGroupInfo& group, UINT bitmap) {
    const HTREEITEM item = tree_.InsertItemEx(parent, group.name.c_str(), bitmap, ITEM_COLOUR);
    AddRow(parent, item, nullptr);
    if (own_ && own_->groupId == group.groupId) InsertOperator(item, own_);
    return item;
}

void OperatorTree::InsertOperator(HTREEITEM parent, strUserInfo* record) {
    const HTREEITEM item = tree_.InsertItemEx(parent, record->name.c_str(), StateBitmap(record->state), ITEM_COLOUR);
    tree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    AddRow(parent, item, record);
    itemOfUser_.emplace(record->userId, item);
}

void OperatorTree::AddRow(HTREEITEM group, HTREEITEM item, strUserInfo* record) {
    Rows& rows = rowsOfGroup_[group];
    placeOf_.emplace(item, Place{&rows, rows.size()});
    rows.push_back({item, record});
}

strUserInfo* OperatorTree::RecordOf(HTREEITEM item) const {
    return item ? reinterpret_cast<strUserInfo*>(tree_.GetItemData(item)) : nullptr;
}

HTREEITEM OperatorTree::NextItem(HTREEITEM item, HTREEITEM top) const {
    if (const HTREEITEM child = tree_.GetChildItem(item)) return child;
    for (; item && item != top; item = tree_.GetParentItem(item)) {
        if (const HTREEITEM next = tree_.GetNextSiblingItem(item)) return next;
    }
    return nullptr;
}

template <typename Match>
HTREEITEM OperatorTree::FindFirst(Match match) const {
    for (HTREEITEM item = tree_.GetRootItem(); item; item = NextItem(item, nullptr)) {
        if (const strUserInfo* record = RecordOf(item); record && match(*record)) return item;
    }
    return nullptr;
}

HTREEITEM OperatorTree::FindUser(int userId) const {
    const auto found = itemOfUser_.find(userId);
    return found == itemOfUser_.end() ? nullptr : found->second;
}

HTREEITEM OperatorTree::FindRecord(const strUserInfo* record) const {
    return FindFirst([record](const strUserInfo& candidate) { return &candidate == record; });
}

// The record comes from the item's row, which holds what the item holds.
void OperatorTree::ShowUserState(HTREEITEM item) {
    const auto place = placeOf_.find(item);
    if (place == placeOf_.end()) return;
    const strUserInfo* record = (*place->second.rows)[place->second.row].record;
    if (!record) return;
    tree_.SetItemText(item, record->name.c_str());
    tree_.SetItemBitmap(item, StateBitmap(record->state));
    if (record->state == 0) {
        MoveOfflineDown(place->second);
    } else if (record->state == 1) {
        MoveOnlineUp(place->second);
    }
}

std::size_t OperatorTree::FirstMovable(const Rows& rows) const {
    return !rows.empty() && own_ && rows.front().record == own_ ? 1 : 0;
}

void OperatorTree::MoveOfflineDown(const Place& place) {
    Rows& rows = *place.rows;
    Row* lastOnline = nullptr;
    for (std::size_t row = FirstMovable(rows); row < rows.size(); ++row) {
        if (IsOnline(rows[row].record)) lastOnline = &rows[row];
    }
    const std::size_t after = place.row + 1;
    if (lastOnline && after < rows.size() && IsOnline(rows[after].record)) SwapContents(rows[place.row], *lastOnline);
}

void OperatorTree::MoveOnlineUp(const Place& place) {
    Rows& rows = *place.rows;
    for (std::size_t row = FirstMovable(rows); row < rows.size() && row != place.row; ++row) {
        if (IsOffline(rows[row].record)) return SwapContents(rows[place.row], rows[row]);
    }
}

void OperatorTree::SwapContents(Row& first, Row& second) {
    const CString firstText = tree_.GetItemText(first.item);
    const UINT firstBitmap = tree_.GetItemBitmap(first.item);
    tree_.SetItemText(first.item, tree_.GetItemText(second.item));
    tree_.SetItemData(first.item, reinterpret_cast<DWORD_PTR>(second.record));
    tree_.SetItemBitmap(first.item, tree_.GetItemBitmap(second.item));
    tree_.SetItemText(second.item, firstText);
    tree_.SetItemData(second.item, reinterpret_cast<DWORD_PTR>(first.record));
    tree_.SetItemBitmap(second.item, firstBitmap);
    std::swap(first.record, second.record);
    FollowSwap(first.item, second);
    FollowSwap(second.item, first);
}

// An operator shown twice keeps its first item when the other one moves.
void OperatorTree::FollowSwap(HTREEITEM from, const Row& to) {
    if (to.record) {
        const auto entry = itemOfUser_.find(to.record->userId);
        if (entry != itemOfUser_.end() && entry->second == from) entry->second = to.item;
    }
}

void OperatorTree::ShowOwnState(int state) {
    if (const HTREEITEM item = FindRecord(own_)) tree_.SetItemBitmap(item, StateBitmap(state));
}

void OperatorTree::RenewOwnItem() {
    const HTREEITEM item = FindRecord(own_);
    if (!item) return;
    tree_.SetItemText(item, own_->name.c_str());
    tree_.SetItemBitmap(item, StateBitmap(own_->state));
}

void OperatorTree::ToggleGroup(HTREEITEM item) {
    if (!item || !tree_.ItemHasChildren(item)) return;
    const bool expanded = tree_.GetItemState(item, TVIS_EXPANDED) != 0;
    tree_.SetItemBitmap(item, expanded ? BITMAP_CLOSED_GROUP : BITMAP_OPEN_GROUP);
    tree_.Expand(item, expanded ? TVE_COLLAPSE : TVE_EXPAND);
}

std::vector<std::int32_t> OperatorTree::GroupChatMembers(HTREEITEM item, const CInfoMgr& store) const {
    std::vector<std::int32_t> members;
    if (!item) return members;
    if (item == tree_.GetRootItem()) {
        for (const strUserInfo* user = store.GetUserList(); user; user = user->next) {
            if (user->state != 0) members.push_back(user->userId);
        }
        return members;
    }
    for (HTREEITEM under = tree_.GetChildItem(item); under; under = NextItem(under, item)) {
        const strUserInfo* record = RecordOf(under);
        if (record && record != store.GetMyInfo() && record->state != 0) members.push_back(record->userId);
    }
    return members;
}
