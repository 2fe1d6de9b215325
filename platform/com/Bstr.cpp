/*
 * Allocates and frees BSTRs with malloc. Each block holds a 32-bit byte count, then the characters
 * and a NUL, and the pointer handed out is the one just past the count. Freeing and measuring step
 * back from that pointer to the count.
 */
#include "Bstr.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

namespace {

using ByteCount = std::uint32_t;

// The largest length whose byte count, plus the count field itself, still fits in 32 bits, less
// one character for the terminating NUL.
constexpr std::size_t kMaxLength = (std::numeric_limits<ByteCount>::max() - sizeof(ByteCount)) / sizeof(OLECHAR) - 1;

ByteCount* HeaderOf(BSTR text) { return reinterpret_cast<ByteCount*>(text) - 1; }

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
    if (!text) return nullptr;
    const std::size_t length = std::wcslen(text);
    if (length > kMaxLength) return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
    if (length > kMaxLength) return nullptr;
    const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
    // Room for the count, the characters and one extra OLECHAR for the NUL.
    auto* header = static_cast<ByteCount*>(std::malloc(sizeof(ByteCount) + bytes + sizeof(OLECHAR)));
    if (!header) return nullptr;
    *header = static_cast<ByteCount>(bytes);
    BSTR chars = reinterpret_cast<BSTR>(header + 1);
    if (text) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    // The NUL sits past the counted bytes, so the count stays length * sizeof(OLECHAR).
    chars[length] = L'\0';
    return chars;
}

void SysFreeString(BSTR text) {
    if (text) std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) {
    // Divides the byte count by the character size; with a 4-byte wchar_t, a count of 12 gives 3.
    return text ? *HeaderOf(text) / sizeof(OLECHAR) : 0;
}
