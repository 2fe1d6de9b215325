#include "OperatorList.h"

void OperatorList::Insert(strUserInfo* record) {
    Place(record);
    const auto [entry, added] = byId_.emplace(record->userId, record);
    if (!added) entry->second = nullptr;
}

strUserInfo* OperatorList::Find(std::int32_t userId) const {
    const auto entry = byId_.find(userId);
    if (entry == byId_.end()) return nullptr;
    if (entry->second) return entry->second;
    // Several records under one id: the one a walk from the head meets first.
    strUserInfo* record = head_;
    while (record->userId != userId) record = record->next;
    return record;
}

void OperatorList::ChangeState(strUserInfo* record, std::int16_t state) {
    const bool moves = (record->state == 0) != (state == 0);
    record->state = state;
    if (!moves) return;
    Unlink(record);
    Place(record);
}

void OperatorList::Clear() {
    while (strUserInfo* record = head_) {
        head_ = record->next;
        record->next = nullptr;
    }
    lastLive_ = nullptr;
    last_ = nullptr;
    before_.clear();
    byId_.clear();
}

void OperatorList::Place(strUserInfo* record) {
    if (record->state == 0) return LinkAfter(last_, record);
    LinkAfter(lastLive_, record);
    lastLive_ = record;
}

void OperatorList::LinkAfter(strUserInfo* before, strUserInfo* record) {
    strUserInfo*& link = before ? before->next : head_;
    record->next = link;
    link = record;
    before_[record] = before;
    if (record->next) {
        before_[record->next] = record;
    } else {
        last_ = record;
    }
}

// The record's own entry stays: it is linked again at once.
void OperatorList::Unlink(strUserInfo* record) {
    strUserInfo* before = before_.at(record);
    (before ? before->next : head_) = record->next;
    if (record->next) {
        before_[record->next] = before;
    } else {
        last_ = before;
    }
    if (lastLive_ == record) lastLive_ = before;
    record->next = nullptr;
}
