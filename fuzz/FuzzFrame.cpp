#include "FuzzFrame.h"

#include <algorithm>
#include <climits>
#include <cstring>

FuzzFrame::FuzzFrame(const std::uint8_t* data, std::size_t size)
    : length_(static_cast<int>(std::min<std::size_t>(size, INT_MAX - kLinkBytes)) + kLinkBytes) {
    bytes_ = std::make_unique<char[]>(static_cast<std::size_t>(length_));
    const int body = length_ - kLinkBytes;
    for (int i = 0; i < kLinkBytes; ++i) bytes_[i] = static_cast<char>((body >> (8 * i)) & 0xFF);
    if (body > 0) std::memcpy(bytes_.get() + kLinkBytes, data, static_cast<std::size_t>(body));
}
