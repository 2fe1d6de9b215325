/*
 * Builds the local control server on cpp-httplib. The constructor registers the routes, Start
 * binds to loopback and runs listen on its own thread, and Stop ends it. Each control handler
 * parses its query parameters, then does its work through OnServerThread, which queues a lambda on
 * the VekServer object's Qt thread and waits up to five seconds for it. If the wait runs out the
 * handler answers 503; otherwise it reports what the server returned. The option, SMS and file
 * routes get the same OnServerThread bridge as a callback.
 */
#include "ControlHttp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "BodyRoute.h"
#include "FileControlRoutes.h"
#include "ReplyText.h"
#include "ServerPages.h"
#include "ServerText.h"
#include "SmsDesk.h"
#include "VekServer.h"
#include "VisitorTalk.h"
#include "WireFrame.h"

namespace {

constexpr auto kServerThreadWait = std::chrono::seconds(5);
// Upper bound of the ms parameter of /control/hold-leaving: one minute.
constexpr long kMaxHoldMs = 60000;

// A whole decimal or 0x-hex number within [min, max] from a query parameter.
std::optional<long> ParseNumber(const std::string& text, long min, long max) {
    // Without this check an empty value would pass, since strtol would stop at the terminator and
    // give 0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // Base 0 also reads a leading 0 as octal, so "010" gives 8. Because *end must be the
    // terminator, a value like "12x" is refused.
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<int> UserParam(const httplib::Request& request) {
    const auto user = ParseNumber(request.get_param_value("user"), 1, 0x7FFFFFFF);
    if (!user) return std::nullopt;
    return static_cast<int>(*user);
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // The high nibble comes first, so byte 0xA7 gives "a7".
        hex.push_back(kDigits[value >> 4]);
        hex.push_back(kDigits[value & 0xF]);
    }
    return hex;
}

std::string ReceivedLines(const std::vector<ReceivedFrame>& frames) {
    std::string text;
    for (const ReceivedFrame& frame : frames) {
        char code[8];
        // The code is printed as its unsigned 16-bit value in four hex digits, so a code of -1
        // shows as ffff. Each line holds the code, a space and the payload in hex.
        std::snprintf(code, sizeof code, "%04x", unsigned(std::uint16_t(frame.code)));
        text += code;
        text += ' ';
        text += Hex(frame.payload);
        text += '\n';
    }
    return text;
}

}  // namespace

ControlHttp::ControlHttp(VekServer& server) : server_(server) {
    http_.Get("/health",
              [](const httplib::Request&, httplib::Response& response) { ReplyText(response, 200, "ok\n"); });
    AddControlRoutes();
    ServerPages::AddRoutes(http_);
    updateSite_.AddRoutes(http_);
    SmsDesk::AddRoutes(http_, server_.Sms(), [this](const std::function<void()>& work) { return OnServerThread(work); });
}

ControlHttp::~ControlHttp() { Stop(); }

std::optional<std::uint16_t> ControlHttp::Start(std::uint16_t port, const std::string& wwwDir) {
    if (!wwwDir.empty() && !http_.set_mount_point("/", wwwDir)) {
        std::fprintf(stderr, "vekserver: no folder %s to serve\n", wwwDir.c_str());
        return std::nullopt;
    }
    // bind_to_any_port returns the chosen port or -1, and a fixed port maps to itself or -1, so
    // bound <= 0 covers every failure.
    const int bound = port == 0 ? http_.bind_to_any_port("127.0.0.1") : (http_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return std::nullopt;
    // listen_after_bind blocks until stop(), which is why it runs on thread_ and why Stop joins
    // that thread.
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    return static_cast<std::uint16_t>(bound);
}

void ControlHttp::Stop() {
    // If the server was never started or is already stopped there is nothing to join, so the
    // destructor can call this unconditionally.
    if (!thread_.joinable()) return;
    http_.stop();
    thread_.join();
}

void ControlHttp::AddFileRoutes(FileRelay& relay, VisitorFiles& visitors) {
    FileControlRoutes::Add(http_, relay, visitors, [this](const std::function<void()>& work) { return OnServerThread(work); });
}

void ControlHttp::AddTalkRoutes(VisitorTalk& visitors) {
    http_.Post("/control/visitor-talk", [this, &visitors](const httplib::Request& request, httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        const std::string accept = request.get_param_value("accept");
        if (key.empty() || (accept != "0" && accept != "1"))
            return ReplyText(response, 400, "give key=KEY and accept=0 or 1\n");
        if (!OnServerThread([&] { visitors.SetAccepting(key, accept == "1"); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "ok\n");
    });
}

void ControlHttp::AddControlRoutes() {
    OptionsRequests::AddRoutes(http_, server_.Options(), [this](const std::function<void()>& work) { return OnServerThread(work); });
    // The payload of one frame, after its 2-byte code.
    BodyRoute::Post(http_, "/control/inject", WireFrame::kMaxBody - 2,
                    [this](const httplib::Request& request, httplib::Response& response) {
        const auto user = UserParam(request);
        const auto code = ParseNumber(request.get_param_value("code"), 0, 0xFFFF);
        if (!user || !code) return ReplyText(response, 400, "give user=ID and code=NUMBER\n");
        bool sent = false;
        // A code above 0x7FFF is carried over bit for bit, so 0xFFFF becomes -1 as an int16.
        const auto frameCode = static_cast<std::int16_t>(static_cast<std::uint16_t>(*code));
        if (!OnServerThread([&] { sent = server_.Inject(*user, frameCode, request.body); }))
            return ReplyText(response, 503, "server busy\n");
        if (!sent) return ReplyText(response, 404, "user " + std::to_string(*user) + " is not logged on\n");
        ReplyText(response, 200, "sent\n");
    });
    http_.Get("/control/received", [this](const httplib::Request& request, httplib::Response& response) {
        const auto user = UserParam(request);
        if (!user) return ReplyText(response, 400, "give user=ID\n");
        std::vector<ReceivedFrame> frames;
        if (!OnServerThread([&] { frames = server_.TakeReceived(*user); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, ReceivedLines(frames));
    });
    http_.Get("/control/visitor", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        if (key.empty()) return ReplyText(response, 400, "give key=VISITOR\n");
        std::vector<std::string> heard;
        if (!OnServerThread([&] { heard = server_.VisitorHeard(key); }))
            return ReplyText(response, 503, "server busy\n");
        std::string text;
        for (const std::string& event : heard) text += ServerText::OneLine(event) + "\n";
        ReplyText(response, 200, text);
    });
    http_.Get("/control/online", [this](const httplib::Request&, httplib::Response& response) {
        std::vector<int> users;
        if (!OnServerThread([&] { users = server_.OnlineUsers(); })) return ReplyText(response, 503, "server busy\n");
        std::string text;
        for (const int user : users) text += std::to_string(user) + "\n";
        ReplyText(response, 200, text);
    });
    http_.Post("/control/hold-leaving", [this](const httplib::Request& request, httplib::Response& response) {
        const auto ms = ParseNumber(request.get_param_value("ms"), 0, kMaxHoldMs);
        if (!ms) return ReplyText(response, 400, "give ms=0 to " + std::to_string(kMaxHoldMs) + "\n");
        if (!OnServerThread([&] { server_.HoldLeavingLinks(static_cast<int>(*ms)); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "ok\n");
    });
    http_.Post("/control/shutdown", [](const httplib::Request&, httplib::Response& response) {
        // Queued, so quit runs later on the application's event loop rather than on this HTTP
        // thread, and the reply is written without waiting for it.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        ReplyText(response, 200, "bye\n");
    });
}

bool ControlHttp::OnServerThread(const std::function<void()>& work) {
    // The work refers to the caller's locals: once the caller gave up waiting
    // it must not run any more.
    struct Call {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool abandoned = false;
    };
    auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(&server_, [work, call] {
        // The lambda holds the mutex for the whole run of work, so the caller cannot mark the call
        // abandoned midway. Once the lambda has the lock, either the caller is still waiting or
        // abandoned is already set.
        std::lock_guard lock(call->mutex);
        if (call->abandoned) return;
        work();
        call->done = true;
        call->finished.notify_one();
    }, Qt::QueuedConnection);
    std::unique_lock lock(call->mutex);
    // wait_for with a predicate returns true as soon as done is set, even if that happens just
    // before the timeout.
    if (call->finished.wait_for(lock, kServerThreadWait, [&] { return call->done; })) return true;
    // This is set while holding the lock, so a lambda that starts later sees it and returns
    // without touching the caller's locals.
    call->abandoned = true;
    return false;
}
