/*
 * Splits the seconds into hours, minutes and seconds, drops whole days, and prints any hours as
 * extra minutes.
 */
#include "requests/WaitingTime.h"

#include <algorithm>

CString WaitingTime::Text(std::int64_t elapsedSeconds) {
    const std::int64_t elapsed = std::max<std::int64_t>(elapsedSeconds, 0);
    const int seconds = static_cast<int>(elapsed % 60);
    const int minutes = static_cast<int>((elapsed / 60) % 60);
    const int hours = static_cast<int>((elapsed / 3600) % 24);
    CString text;
    if (hours != 0) {
        // For example, 3725 s is 1 h 2 min 5 s and prints as 62'5''; 90000 s drops its day and
        // prints 60'0''.
        text.Format(L"%d'%d''", hours * 60 + minutes, seconds);
    } else if (minutes != 0) {
        text.Format(L"%d'%d''", minutes, seconds);
    } else {
        text.Format(L"%d''", seconds);
    }
    return text;
}
