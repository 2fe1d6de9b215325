#pragma once
// The store's operator list: records linked through `next`, those not
// offline ahead of the offline ones, in arrival order within each part.
// Beside the links it keeps each record's predecessor, the last record not
// offline, the last record and an index by user id, so that finding an
// operator and moving one between the parts cost the same however many
// colleagues the company has.
#include <cstdint>
#include <unordered_map>

#include "StoreRecords.h"

class OperatorList {
public:
    strUserInfo* Head() const { return head_; }

    // A record not offline goes behind the last one not offline; an offline
    // one goes to the end.
    void Insert(strUserInfo* record);
    // The record with that id nearest the head; null when none.
    strUserInfo* Find(std::int32_t userId) const;
    // A record that goes offline, or comes back, moves to its part's end.
    void ChangeState(strUserInfo* record, std::int16_t state);
    // Every record is unlinked; the records themselves stay untouched.
    void Clear();

private:
    void Place(strUserInfo* record);
    void LinkAfter(strUserInfo* before, strUserInfo* record);
    void Unlink(strUserInfo* record);

    strUserInfo* head_ = nullptr;
    strUserInfo* lastLive_ = nullptr;
    strUserInfo* last_ = nullptr;
    // Null for the head.
    std::unordered_map<const strUserInfo*, strUserInfo*> before_;
    // Null for an id that several records share.
    std::unordered_map<std::int32_t, strUserInfo*> byId_;
};
