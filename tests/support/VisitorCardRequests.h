#pragma once
// The requests for visitors' details (MSG_WEB_INFO) that reached the server
// from one operator's link, for the conversation containers' loopback tests.
#include <string>
#include <vector>

class TestOperator;
class VekServerProcess;

class VisitorCardRequests {
public:
    // `sender`: a second link of the same operator, which sends the marker.
    VisitorCardRequests(VekServerProcess& server, TestOperator& sender) : server_(server), sender_(sender) {}

    // The visitor keys asked for so far, in order.
    const std::vector<std::string>& Keys();
    // Sends a marker through the sender's link and waits for it, so that
    // everything sent before it has reached the server. False on time-out.
    bool Flush();
    size_t CountFor(const std::string& key);
    static std::string Marker() { return std::string(32, 'z'); }

private:
    VekServerProcess& server_;
    TestOperator& sender_;
    std::vector<std::string> keys_;
};
