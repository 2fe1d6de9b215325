/*
 * Registers the HTTP control routes for file transfers. Each handler checks its parameters and
 * then runs the change on the server's thread through onServerThread, answering 503 when that does
 * not run in time. The routes capture relay and visitors by reference, so both must outlive the
 * httplib server.
 */
#include "FileControlRoutes.h"

#include "BodyRoute.h"
#include "FileRelay.h"
#include "ReplyText.h"
#include "VisitorFiles.h"

namespace {

// A switch parameter: "0" or "1".
std::optional<bool> Switch(const httplib::Request& request, const char* name) {
    // A missing parameter reads as an empty string and so yields nullopt, just as "true" or "2"
    // do.
    const std::string value = request.get_param_value(name);
    if (value != "0" && value != "1") return std::nullopt;
    return value == "1";
}

}  // namespace

void FileControlRoutes::Add(httplib::Server& http, FileRelay& relay, VisitorFiles& visitors,
                            OnServerThread onServerThread) {
    http.Post("/control/file-direct", [&relay, onServerThread](const httplib::Request& request, httplib::Response& response) {
        const auto allowed = Switch(request, "allowed");
        if (!allowed) return ReplyText(response, 400, "give allowed=0 or 1\n");
        if (!onServerThread([&] { relay.SetDirectAllowed(*allowed); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "ok\n");
    });
    // BodyRoute::Post bounds the body to BodyRoute::kMaxFile. The whole body becomes the staged
    // file's bytes, under the given name, for that visitor key.
    BodyRoute::Post(http, "/control/visitor-file", BodyRoute::kMaxFile,
                    [&visitors, onServerThread](const httplib::Request& request, httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        const std::string name = request.get_param_value("name");
        if (key.empty() || name.empty()) return ReplyText(response, 400, "give key=KEY and name=NAME\n");
        if (!onServerThread([&] { visitors.Stage(key, VisitorFiles::File{name, request.body}); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "staged\n");
    });
    http.Post("/control/visitor-answer", [&visitors, onServerThread](const httplib::Request& request,
                                                                     httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        const auto accept = Switch(request, "accept");
        if (key.empty() || !accept) return ReplyText(response, 400, "give key=KEY and accept=0 or 1\n");
        if (!onServerThread([&] { visitors.SetAccepting(key, *accept); }))
            return ReplyText(response, 503, "server busy\n");
        ReplyText(response, 200, "ok\n");
    });
    http.Get("/control/visitor-received", [&visitors, onServerThread](const httplib::Request& request,
                                                                      httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        std::optional<VisitorFiles::File> file;
        // An empty key is passed on as it is; when TakeReceived yields nothing the route answers
        // 404 below.
        if (!onServerThread([&] { file = visitors.TakeReceived(key); }))
            return ReplyText(response, 503, "server busy\n");
        if (!file) return ReplyText(response, 404, "nothing arrived\n");
        // The name is query-encoded so that bytes a header cannot carry as they are, such as
        // spaces or non-ASCII, travel escaped.
        response.set_header("X-File-Name", httplib::detail::encode_query_param(file->name));
        response.set_content(file->bytes, "application/octet-stream");
    });
}
