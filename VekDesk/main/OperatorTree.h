#pragma once
// The operators' tree of the main window: the company groups, each with the
// own item first, then its colleagues in the store's order, then its
// sub-groups. Operator items hold their record as item data, group items 0.
//
// Online operators stay above offline ones within a group: when a state
// changes, items swap text, record and picture; they never move, so the
// selection and the expanded groups stay where they are.
//
// The groups come from the server: a group that is its own ancestor, or
// whose parent is unknown, is never reached from a top group and is left
// out, as are its operators; a group id shows once.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CTreeCtrlBT.h"
#include "StoreRecords.h"

class CInfoMgr;

class OperatorTree {
public:
    enum Bitmap : UINT {
        BITMAP_OPEN_GROUP = 9041,
        BITMAP_CLOSED_GROUP = 9038,
        BITMAP_OFFLINE = 9042,
        BITMAP_ONLINE = 9043,
        BITMAP_BUSY = 9039,
        BITMAP_AWAY = 9049,
    };
    static constexpr COLORREF ITEM_COLOUR = 0xFFFFFF;

    explicit OperatorTree(CTreeCtrlBT& tree) : tree_(tree) {}

    // The picture of an operator state; a state out of range shows offline.
    static UINT StateBitmap(int state);

    // Rebuilds every item from the store's groups and operators, and opens
    // the first top group.
    void Load(const CInfoMgr& store);

    // The operator record an item holds; null for a group or no item.
    strUserInfo* RecordOf(HTREEITEM item) const;
    // The first item of the operator in depth-first order from the first top item.
    HTREEITEM FindUser(int userId) const;
    HTREEITEM FindRecord(const strUserInfo* record) const;

    // Shows the state the item's operator now has, keeping online operators
    // above offline ones (offline moves down to the last online place,
    // online up to the first offline place; busy and away only repaint).
    void ShowUserState(HTREEITEM item);
    // The own item's picture for the state.
    void ShowOwnState(int state);
    // The own item shows the own record's name and state again.
    void RenewOwnItem();

    // A group item opens or closes, with its picture.
    void ToggleGroup(HTREEITEM item);

    // Who joins a multi-person conversation started on a group item: from
    // the first top item every colleague who is not offline; else every
    // operator under the item who is not offline, the own one excepted.
    std::vector<std::int32_t> GroupChatMembers(HTREEITEM item, const CInfoMgr& store) const;

private:
    // One child of a group item: the record an operator item holds (null
    // for a sub-group), kept beside the item so that reordering reads the
    // states without asking the tree for every sibling.
    struct Row {
        HTREEITEM item;
        strUserInfo* record;
    };
    using Rows = std::vector<Row>;
    // Where an item stands: its group's children in row order, and its row.
    struct Place {
        Rows* rows;
        std::size_t row;
    };

    HTREEITEM InsertGroup(HTREEITEM parent, const strCompanyGroupInfo& group, UINT bitmap);
    void InsertOperator(HTREEITEM parent, strUserInfo* record);
    void AddRow(HTREEITEM group, HTREEITEM item, strUserInfo* record);
    // The next item in depth-first order that stays under `top` (null: the whole tree).
    HTREEITEM NextItem(HTREEITEM item, HTREEITEM top) const;
    template <typename Match>
    HTREEITEM FindFirst(Match match) const;
    // The first row of a group that takes part in reordering.
    std::size_t FirstMovable(const Rows& rows) const;
    void SwapContents(Row& first, Row& second);
    void MoveOfflineDown(const Place& place);
    void MoveOnlineUp(const Place& place);

    // Keeps an operator's entry on the item that now holds its record.
    void FollowSwap(HTREEITEM from, const Row& to);

    CTreeCtrlBT& tree_;
    strUserInfo* own_ = nullptr;
    // Each operator's first item, so a state change finds it without walking
    // the tree: a walk asks the tree for every sibling, each costing a search
    // among its parent's children.
    std::unordered_map<std::int32_t, HTREEITEM> itemOfUser_;
    // The children of every group item, and where each item stands among
    // them. Items never move once loaded: reordering swaps their contents.
    std::unordered_map<HTREEITEM, Rows> rowsOfGroup_;
    std::unordered_map<HTREEITEM, Place> placeOf_;
};
