#include "StatementCache.h"

StatementCache::Lease::Lease(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) { slot_->busy = true; }

StatementCache::Lease::~Lease() {
    if (!slot_) return;  // moved from
    slot_->statement.Reset();
    slot_->busy = false;
}

StatementCache::Lease StatementCache::Acquire(sqlite3* db, const std::string& sql) {
    const auto kept = slots_.find(sql);
    if (kept == slots_.end()) {
        auto slot = std::make_shared<Slot>(db, sql);
        MakeRoom();
        uses_.push_front(sql);
        slots_.emplace(sql, Kept{slot, uses_.begin()});
        return Lease(std::move(slot));
    }
    if (kept->second.slot->busy) return Lease(std::make_shared<Slot>(db, sql));
    uses_.splice(uses_.begin(), uses_, kept->second.use);
    return Lease(kept->second.slot);
}

void StatementCache::Clear() {
    slots_.clear();
    uses_.clear();
}

void StatementCache::MakeRoom() {
    for (auto use = uses_.end(); slots_.size() >= capacity_ && use != uses_.begin();) {
        --use;
        const auto kept = slots_.find(*use);
        if (kept->second.slot->busy) continue;
        slots_.erase(kept);
        use = uses_.erase(use);
    }
}
