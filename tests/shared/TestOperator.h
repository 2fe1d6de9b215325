#pragma once
// An operator's link (CData) for loopback tests: logs on to a server and
// waits, boundedly, for the frames the test expects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CData.h"

class TestOperator {
public:
    // The password as typed; the link sends its stored form, as the client does.
    explicit TestOperator(int userId, const std::string& password = "1234");

    // Connects and sends the logon. True when the reply (left queued) was
    // an acceptance.
    bool LogOn(std::uint16_t port);
    // Takes frames off the queue until one with `code` comes; that one,
    // whole, or nullopt when none came in time.
    std::optional<std::string> Next(std::int16_t code, int maxMs = 10000);
    // Every frame, whole, taken off the queue up to and including the first
    // with `code`; all that came when none did in time.
    std::vector<std::string> UpTo(std::int16_t code, int maxMs = 10000);
    bool Send(std::int16_t code, const std::string& payload);

    CData& Link() { return link_; }
    int UserId() const { return userId_; }
    int LinkLostCount() const { return linkLost_; }

private:
    int userId_;
    CData link_;
    int linkLost_ = 0;
};
