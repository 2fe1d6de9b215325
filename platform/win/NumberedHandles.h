#pragma once
// Hands out handles for live objects. A handle is a number that is never
// reused, so a handle kept after its object has gone finds nothing instead of
// a newer object at the same address.
#include <cstdint>
#include <mutex>
#include <unordered_map>

template <typename Handle, typename Object>
class NumberedHandles {
public:
    Handle Add(Object* object) {
        std::lock_guard guard(lock_);
        const std::uintptr_t key = next_;
        next_ += 4;
        map_[key] = object;
        return reinterpret_cast<Handle>(key);
    }
    void Remove(Handle handle) {
        std::lock_guard guard(lock_);
        map_.erase(Key(handle));
    }
    Object* Find(Handle handle) {
        std::lock_guard guard(lock_);
        const auto it = map_.find(Key(handle));
        return it == map_.end() ? nullptr : it->second;
    }
    // Points an existing handle at another object; an unknown handle stays unknown.
    void Rebind(Handle handle, Object* object) {
        std::lock_guard guard(lock_);
        const auto it = map_.find(Key(handle));
        if (it != map_.end()) it->second = object;
    }

private:
    static std::uintptr_t Key(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    std::mutex lock_;
    std::unordered_map<std::uintptr_t, Object*> map_;
    std::uintptr_t next_ = 0x10000;
};
