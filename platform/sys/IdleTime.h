#pragma once
#include <chrono>
#include <optional>

namespace sys {

// Time since the user's last input (GetLastInputInfo).
// On the xcb platform it asks the XScreenSaver extension (input anywhere on
// the desktop); elsewhere, or when the extension is missing, it counts the
// input this application receives: key, mouse, wheel and touch events seen by
// an event filter on the application, installed on the first call of any
// function here (or by Install()).
class IdleTime {
public:
    using Duration = std::chrono::milliseconds;

    static Duration Idle();
    static long long IdleSeconds() { return std::chrono::duration_cast<std::chrono::seconds>(Idle()).count(); }

    // Installs the application's input filter (idempotent; needs a
    // QCoreApplication). Counts as input: the idle time starts from now.
    static void Install();

    // Records user input now, as the filter does for each input event.
    static void NoteInput();
    // Records user input at a given time (tests: pretend the user left the
    // keyboard ten minutes ago).
    static void NoteInputAt(std::chrono::steady_clock::time_point when);

    // Tests: when set, Idle() answers this instead of measuring.
    static void SetOverride(std::optional<Duration> idle);

    // Whether Idle() is answered by the XScreenSaver extension.
    static bool UsesScreenSaverExtension();
};

}  // namespace sys
