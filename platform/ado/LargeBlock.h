#pragma once
// Memory for large arrays, asked of the system directly and in huge pages
// where it gives them: one page fault per 2 MB instead of one per 4 KB.
#include <cstddef>

class LargeBlock {
public:
    static constexpr std::size_t kMinimumBytes = std::size_t{2} << 20;

    // At least `bytes` bytes; `granted` gets how many. Raises std::bad_alloc.
    static void* Allocate(std::size_t bytes, std::size_t& granted);
    static void Free(void* block, std::size_t granted);
};
