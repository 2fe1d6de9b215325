#pragma once
// A growing array of trivially copyable values whose large sizes live in huge
// pages. Each first touch of a page is a page fault, and on a virtual machine a
// fault can cost tens of microseconds: 100,000 rows of a query in 4 KB pages
// cost more than reading them. Small arrays use malloc and realloc.
#include "LargeBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <class T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    ~PlainArray() { Release(); }
    PlainArray(const PlainArray&) = delete;
    PlainArray& operator=(const PlainArray&) = delete;

    void Swap(PlainArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(mappedBytes_, other.mappedBytes_);
    }

    std::size_t Size() const { return size_; }
    std::size_t CapacityBytes() const { return capacity_ * sizeof(T); }
    // Keeps the memory.
    void Clear() { size_ = 0; }

    T& At(std::size_t index) { return data_[Checked(index)]; }
    const T& At(std::size_t index) const { return data_[Checked(index)]; }
    const T* Data() const { return data_; }

    // Room for `count` more values at the end; returns the first.
    T* Extend(std::size_t count) {
        if (count > capacity_ - size_) Grow(size_ + count);
        T* added = data_ + size_;
        size_ += count;
        return added;
    }
    void Push(const T& value) { *Extend(1) = value; }

private:
    std::size_t Checked(std::size_t index) const {
        if (index >= size_) throw std::out_of_range("PlainArray: index out of range");
        return index;
    }

    void Grow(std::size_t needed) {
        std::size_t capacity = std::max({needed, 2 * capacity_, std::size_t{16}});
        if (capacity * sizeof(T) < LargeBlock::kMinimumBytes) {
            void* grown = std::realloc(data_, capacity * sizeof(T));
            if (!grown) throw std::bad_alloc();
            data_ = static_cast<T*>(grown);
        } else {
            std::size_t granted = 0;
            void* block = LargeBlock::Allocate(capacity * sizeof(T), granted);
            if (size_ > 0) std::memcpy(block, data_, size_ * sizeof(T));
            Release();
            data_ = static_cast<T*>(block);
            mappedBytes_ = granted;
            capacity = granted / sizeof(T);
        }
        capacity_ = capacity;
    }

    void Release() {
        if (mappedBytes_ > 0)
            LargeBlock::Free(data_, mappedBytes_);
        else
            std::free(data_);
        data_ = nullptr;
        mappedBytes_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t mappedBytes_ = 0;  // of a LargeBlock; 0 while malloc's
};
