#pragma once
// HTTP GET of one address, its body handed out piece by piece as it arrives.
// A transfer succeeds only when the server answered 2xx and the whole body
// came: as long as its Content-Length said, when it said one.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace inet {

struct HttpOptions {
    std::string userAgent;
    // No connection within this time fails the transfer.
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(30);
    // Nothing arriving for this long fails it (also while connecting).
    std::chrono::seconds stallTimeout = std::chrono::seconds(60);
    // Asked about once a second while the transfer runs: true gives it up,
    // and it fails. Empty: never given up.
    std::function<bool()> abandon;
    // "http://host:port" or "socks5://host:port"; empty: the system's setting
    // (the http_proxy, https_proxy and no_proxy environment variables).
    std::string proxy;
};

struct HttpResult {
    bool ok = false;
    long status = 0;    // the server's answer; 0 when none came
    std::string error;  // why it failed; empty when ok
};

class HttpGet {
public:
    // Told once, before the first piece of a 2xx answer's body, the length
    // the server announced (nullopt: none).
    using LengthHandler = std::function<void(std::optional<std::uint64_t> contentLength)>;
    // Each piece of the body in order; returning false stops the transfer,
    // which then fails.
    using DataHandler = std::function<bool(std::string_view piece)>;

    // Only http and https addresses, also when redirected. The body of an
    // error answer is not handed out.
    static HttpResult Fetch(const std::string& url, const HttpOptions& options, const LengthHandler& onLength,
                            const DataHandler& onData);
    // The whole body into `body`; more than maxBytes fails the transfer.
    static HttpResult FetchText(const std::string& url, const HttpOptions& options, std::string& body,
                                std::size_t maxBytes);
};

}  // namespace inet
