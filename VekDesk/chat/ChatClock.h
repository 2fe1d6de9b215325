#pragma once
// The clock of the chat pages: line headers, the send rate limit and the log
// read it. Tests set it, so they never wait for a second to pass.
#include <ctime>
#include <optional>

class ChatClock {
public:
    static std::time_t Now();
    // A fixed time the pages see from now on; nullopt returns to the system clock.
    static void Set(std::optional<std::time_t> now);

private:
    static std::optional<std::time_t> fixed_;
};
