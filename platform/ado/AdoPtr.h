#pragma once
// The smart pointer through which callers hold data-layer objects, shared like
// a COM interface pointer. Using a null one raises _com_error instead of
// crashing, as the COM smart pointers do.
#include "AdoEnums.h"
#include "_com_error.h"

#include <memory>

template <typename T>
class AdoPtr {
public:
    AdoPtr() = default;
    AdoPtr(std::nullptr_t) {}
    explicit AdoPtr(std::shared_ptr<T> object) : object_(std::move(object)) {}

    // Makes a new object; 0 (S_OK) on success.
    long CreateInstance() {
        object_ = std::make_shared<T>();
        return 0;
    }
    void Release() { object_.reset(); }

    T* operator->() const {
        if (!object_) throw _com_error(adErrNullPointer, L"Invalid pointer.", L"AdoPtr");
        return object_.get();
    }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }
    bool operator==(const AdoPtr& other) const { return object_ == other.object_; }

private:
    std::shared_ptr<T> object_;
};
