/*
 * A process-wide time source: a fixed time overrides the system clock until it is cleared.
 */
#include "chat/ChatClock.h"

std::optional<std::time_t> ChatClock::fixed_;

std::time_t ChatClock::Now() { return fixed_ ? *fixed_ : std::time(nullptr); }

void ChatClock::Set(std::optional<std::time_t> now) { fixed_ = now; }
