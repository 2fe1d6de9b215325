/*
 * Performs one blocking HTTP(S) GET with libcurl and streams the body to caller-supplied handlers.
 * A Transfer object carries the per-request state that the write and progress callbacks share with
 * Fetch. Those callbacks end the transfer early on a non-2xx status, on a refusal by the data
 * handler, on a stall or on abandonment. Fetch then turns whichever flag was set, or the libcurl
 * code, into a single error text. FetchText builds on Fetch to collect a size-limited body.
 */
#include "HttpGet.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace inet {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kProtocols = "http,https";

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    Transfer(CURL* handle, const HttpGet::LengthHandler& lengthHandler, const HttpGet::DataHandler& dataHandler)
        : curl(handle), onLength(lengthHandler), onData(dataHandler) {}

    // The handler references point to Fetch's parameters, so a Transfer must not outlive that
    // call.
    CURL* curl;
    const HttpGet::LengthHandler& onLength;
    const HttpGet::DataHandler& onData;
    bool lengthTold = false;
    bool refusedByStatus = false;
    bool stoppedByHandler = false;
    bool stalled = false;
    bool abandoned = false;
    std::function<bool()> abandon;
    std::chrono::steady_clock::time_point lastArrival = std::chrono::steady_clock::now();
    std::chrono::seconds stallTimeout{0};
    std::uint64_t received = 0;
    // Set only when the server sent a length; it is compared with received once the body is
    // complete.
    std::optional<std::uint64_t> announced;

    void TellLength() {
        if (lengthTold) return;
        lengthTold = true;
        // libcurl reports -1 for an unknown length, and in that case onLength receives nullopt.
        curl_off_t length = -1;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            announced = static_cast<std::uint64_t>(length);
        if (onLength) onLength(announced);
    }
};

long StatusOf(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

bool IsSuccess(long status) { return status >= 200 && status < 300; }

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Returning fewer bytes than were given makes libcurl abort the transfer, so an error status
    // ends it before any of that body reaches onData.
    if (!IsSuccess(StatusOf(transfer.curl))) {
        transfer.refusedByStatus = true;
        return 0;
    }
    transfer.TellLength();
    if (transfer.onData && !transfer.onData(std::string_view(data, bytes))) {
        transfer.stoppedByHandler = true;
        return 0;
    }
    transfer.received += bytes;
    // Each accepted chunk restarts the stall clock that CheckStall compares against.
    transfer.lastArrival = std::chrono::steady_clock::now();
    return bytes;
}

// Called by libcurl about once a second and whenever data moves: a transfer
// that has received nothing for its stall time-out ends, and so does one its
// caller gives up.
int CheckStall(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    // The clock starts when the Transfer is built, so time spent connecting and waiting for the
    // first byte also counts toward the stall time-out.
    transfer.stalled = std::chrono::steady_clock::now() - transfer.lastArrival > transfer.stallTimeout;
    transfer.abandoned = transfer.abandon && transfer.abandon();
    return transfer.stalled || transfer.abandoned ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void Configure(CURL* curl, const std::string& url, const HttpOptions& options, curl_slist* headers, Transfer& transfer) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The first request and every redirect are limited to http and https, and at most
    // kMaxRedirects hops are followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for its time-outs, as libcurl requires when transfers run
    // on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    // The count of connectTimeout is passed to libcurl as milliseconds.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    transfer.stallTimeout = options.stallTimeout;
    transfer.abandon = options.abandon;
    // Progress reporting must be switched on, or CheckStall is never called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckStall);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (!options.proxy.empty()) curl_easy_setopt(curl, CURLOPT_PROXY, options.proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
}

std::string LengthMismatch(std::uint64_t announced, std::uint64_t received) {
    return "the body has " + std::to_string(received) + " bytes where " + std::to_string(announced) +
           " were announced";
}

}  // namespace

HttpResult HttpGet::Fetch(const std::string& url, const HttpOptions& options, const LengthHandler& onLength,
                          const DataHandler& onData) {
    InitialiseOnce();
    HttpResult result;
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = "no transfer could be set up";
        return result;
    }
    // Always from the server, never from a cache on the way.
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    const std::unique_ptr<curl_slist, HeaderListDeleter> headerList(headers);
    Transfer transfer(curl.get(), onLength, onData);
    Configure(curl.get(), url, options, headers, transfer);
    const CURLcode code = curl_easy_perform(curl.get());
    result.status = StatusOf(curl.get());
    // A 404 with an empty body never reaches WriteBody, so the second half of this check is what
    // catches it.
    if (transfer.refusedByStatus || (code == CURLE_OK && !IsSuccess(result.status))) {
        result.error = "the server answered " + std::to_string(result.status);
    } else if (transfer.stoppedByHandler) {
        result.error = "stopped by the receiver";
    } else if (transfer.abandoned) {
        result.error = "given up";
    } else if (transfer.stalled) {
        result.error = "nothing arrived for " + std::to_string(options.stallTimeout.count()) + " s";
    } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
    } else {
        // After any body chunk this call does nothing, so onLength is told once per transfer that
        // gets this far.
        transfer.TellLength();  // an empty body
        if (transfer.announced && *transfer.announced != transfer.received)
            result.error = LengthMismatch(*transfer.announced, transfer.received);
    }
    result.ok = result.error.empty();
    return result;
}

HttpResult HttpGet::FetchText(const std::string& url, const HttpOptions& options, std::string& body,
                              std::size_t maxBytes) {
    body.clear();
    HttpResult result = Fetch(url, options, nullptr, [&](std::string_view piece) {
        // Written as a subtraction that cannot wrap, because this check keeps body.size() at or
        // below maxBytes. With maxBytes 10, 8 bytes held and a 3-byte piece, 3 > 2 stops the
        // transfer.
        if (piece.size() > maxBytes - body.size()) return false;
        body.append(piece);
        return true;
    });
    // Any failure, including the receiver's own stop at the limit, leaves body empty rather than
    // truncated.
    if (!result.ok) body.clear();
    return result;
}

}  // namespace inet
