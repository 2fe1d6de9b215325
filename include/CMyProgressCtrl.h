#pragma once
// The progress bar of the file strip. Its range and position are byte
// counts, 64-bit, and the bar shows their ratio in steps of its own, so no
// size wraps or overflows the bar.
#include "CProgressCtrl.h"

class CMyProgressCtrl : public CProgressCtrl {
public:
    static constexpr int STEPS = 10000;

    // The range 0..bytes; 0 bytes shows an empty bar.
    void SetRange64(long long bytes);
    // The bytes done, clipped to the range.
    void SetPos64(long long bytes);

private:
    long long range_ = 0;
};
