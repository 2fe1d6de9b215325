#include "LargeBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

// Over-asks by one huge page and gives the unaligned ends back, so that the
// block starts on a huge page boundary.
void* LargeBlock::Allocate(std::size_t bytes, std::size_t& granted) {
    granted = RoundUp(bytes, kHugePage);
    void* mapped = ::mmap(nullptr, granted + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::size_t tail = kHugePage - (aligned - start);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + granted), tail);
    auto* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, granted, MADV_HUGEPAGE);  // a hint: without huge pages, the block is plain pages
    return block;
}

void LargeBlock::Free(void* block, std::size_t granted) {
    if (block) ::munmap(block, granted);
}
