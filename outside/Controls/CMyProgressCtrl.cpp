#include "CMyProgressCtrl.h"

#include <algorithm>

void CMyProgressCtrl::SetRange64(long long bytes) {
    range_ = std::max(bytes, 0LL);
    SetRange32(0, STEPS);
    SetPos(0);
}

void CMyProgressCtrl::SetPos64(long long bytes) {
    if (range_ <= 0) {
        SetPos(0);
        return;
    }
    const long long done = std::clamp(bytes, 0LL, range_);
    // In long double: bytes x STEPS would overflow 64 bits beyond 900 TB.
    SetPos(static_cast<int>(static_cast<long double>(done) * STEPS / static_cast<long double>(range_)));
}
