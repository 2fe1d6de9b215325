/*
 * Serves the update description and the files it lists over HTTP, and lets control routes replace
 * the description, upload files and choose how each file is served. The HTTP handlers and the
 * control routes share description_ and files_ under mutex_; the handlers copy what they need
 * under the lock and answer outside it. A file can be downloaded only after /control/update/file
 * put it in place, and its mode can only be changed after that. Downloads can be made to fail by a
 * 404, by a body cut at half its announced length, or by a connection held silent.
 */
#include "UpdateSite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "BodyRoute.h"
#include "ReplyText.h"

namespace {

// The version of config/VekClient.ini: nothing to update.
constexpr const char* kDefaultDescription = "#2.0.1.531#@";
// Uploaded files are reached under this prefix, and the upload reply names the full path: path
// a/b.bin is answered with /update/a/b.bin.
constexpr const char* kFilesPrefix = "/update/";
// A stalled download keeps its connection open at most this long.
constexpr auto kStallLimit = std::chrono::seconds(20);
// How often a stalled download checks whether the client is still there and whether kStallLimit
// has passed.
constexpr auto kStallPoll = std::chrono::milliseconds(50);

// Maps the mode parameter of /control/update/serve to a Serving; any other name, an empty one
// included, gives nullopt, which the route answers with a 400.
std::optional<UpdateSite::Serving> ServingNamed(const std::string& name) {
    if (name == "whole") return UpdateSite::Serving::Whole;
    if (name == "chunked") return UpdateSite::Serving::Unannounced;
    if (name == "404") return UpdateSite::Serving::NotFound;
    if (name == "short") return UpdateSite::Serving::ShortBody;
    if (name == "stall") return UpdateSite::Serving::Stall;
    return std::nullopt;
}

// Announces the whole length, sends the first half, then either ends the
// connection or keeps it open without sending more while the client waits.
void ServeHalf(std::shared_ptr<const std::string> bytes, bool stall, httplib::Response& response) {
    // The whole size is announced, so the client expects every byte. For 10 bytes it is told 10
    // and gets bytes 0..4 in one write. On the next call, at offset 5, the provider returns false
    // and httplib ends the connection; with stall set, it first waits up to kStallLimit while the
    // sink stays writable.
    response.set_content_provider(bytes->size(), "application/octet-stream",
                                  [bytes, stall](size_t offset, size_t, httplib::DataSink& sink) {
                                      const size_t half = bytes->size() / 2;
                                      if (offset < half) return sink.write(bytes->data() + offset, half - offset);
                                      const auto until = std::chrono::steady_clock::now() + kStallLimit;
                                      while (stall && sink.is_writable() && std::chrono::steady_clock::now() < until)
                                          std::this_thread::sleep_for(kStallPoll);
                                      return false;
                                  });
}

// The whole body in pieces, without a Content-Length.
void ServeUnannounced(std::shared_ptr<const std::string> bytes, httplib::Response& response) {
    // Each call sends at most kPiece bytes from offset: 25000 bytes go out as 10000, 10000 and
    // 5000, and the call at offset 25000 ends the body with done().
    response.set_chunked_content_provider("application/octet-stream", [bytes](size_t offset, httplib::DataSink& sink) {
        constexpr size_t kPiece = 10000;
        if (offset < bytes->size()) return sink.write(bytes->data() + offset, std::min(kPiece, bytes->size() - offset));
        sink.done();
        return true;
    });
}

}  // namespace

UpdateSite::UpdateSite() : description_(kDefaultDescription) {}

void UpdateSite::AddRoutes(httplib::Server& http) {
    http.Get("/vekweb/update.asp", [this](const httplib::Request&, httplib::Response& response) {
        ServeDescription(response);
    });
    http.Get(R"(/update/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        ServeFile(request.matches[1], response);
    });
    AddControlRoutes(http);
}

void UpdateSite::ServeDescription(httplib::Response& response) {
    std::string description;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock so that a concurrent POST to /control/update/description cannot
        // change it while it is logged and sent.
        description = description_;
    }
    std::fprintf(stderr, "vekserver: update description sent: %s\n", description.c_str());
    response.set_content(description, "text/plain; charset=gbk");
}

void UpdateSite::ServeFile(const std::string& path, httplib::Response& response) {
    std::shared_ptr<const std::string> bytes;
    // Stays NotFound, with bytes left null, when the path was never uploaded; only the NotFound
    // case below leaves bytes unread.
    Serving serving = Serving::NotFound;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = files_.find(path); found != files_.end()) {
            // Copied into a shared_ptr because the content providers run after this lock is
            // released; they never read files_, so a control route may replace the entry
            // meanwhile.
            bytes = std::make_shared<const std::string>(found->second.bytes);
            serving = found->second.serving;
        }
    }
    switch (serving) {
        case Serving::Whole: response.set_content(*bytes, "application/octet-stream"); break;
        case Serving::Unannounced: ServeUnannounced(bytes, response); break;
        case Serving::NotFound: ReplyText(response, 404, "no such file\n"); break;
        case Serving::ShortBody: ServeHalf(bytes, false, response); break;
        case Serving::Stall: ServeHalf(bytes, true, response); break;
    }
}

void UpdateSite::AddControlRoutes(httplib::Server& http) {
    BodyRoute::Post(http, "/control/update/description", BodyRoute::kMaxFile,
                    [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        description_ = request.body;
        ReplyText(response, 200, "ok\n");
    });
    BodyRoute::Post(http, "/control/update/file", BodyRoute::kMaxFile,
                    [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.get_param_value("path");
        if (path.empty()) return ReplyText(response, 400, "give path=PATH\n");
        std::lock_guard lock(mutex_);
        // A new upload replaces any earlier file at that path and resets its serving to Whole.
        files_[path] = File{request.body, Serving::Whole};
        ReplyText(response, 200, kFilesPrefix + path + "\n");
    });
    http.Post("/control/update/serve", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.get_param_value("path");
        const auto serving = ServingNamed(request.get_param_value("mode"));
        if (path.empty() || !serving)
            return ReplyText(response, 400, "give path=PATH and mode=whole|chunked|404|short|stall\n");
        std::lock_guard lock(mutex_);
        const auto found = files_.find(path);
        // A mode can only be set on a file that was already uploaded.
        if (found == files_.end()) return ReplyText(response, 404, "no such file\n");
        found->second.serving = *serving;
        ReplyText(response, 200, "ok\n");
    });
}
