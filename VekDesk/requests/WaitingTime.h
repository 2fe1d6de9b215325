#pragma once
// How long a visitor has been waiting for an answer, as the visitor list shows
// it under the name: seconds as "9''", minutes and seconds as "1'15''", hours
// counted into the minutes ("62'5''"), within a day.
#include <cstdint>

#include "CString.h"

class WaitingTime {
public:
    // Each row's own time, also when it is 0; a clock set back counts as 0.
    static CString Text(std::int64_t elapsedSeconds);
};
