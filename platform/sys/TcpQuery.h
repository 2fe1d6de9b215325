#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// One short request and its answer over TCP, bounded in time: connects to
// `host` (a name or dotted IPv4 text) and `port`, sends `request`, and reads
// what the peer sends up to `maxReply` bytes, until it closes or `timeoutMs`
// has passed since the start. Blocking: call it off the user-interface thread.
class TcpQuery {
public:
    // nullopt when the host cannot be resolved or reached, or the request
    // does not go out in time.
    static std::optional<std::string> Exchange(const std::string& host, int port, std::string_view request,
                                               std::size_t maxReply, int timeoutMs);
    // The first IPv4 address of `host` as dotted text; nullopt when none.
    static std::optional<std::string> Resolve(const std::string& host);
};

}  // namespace sys
