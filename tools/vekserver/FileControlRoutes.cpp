#include "FileControlRoutes.h"

#include "FileRelay.h"
#include "VisitorFiles.h"

namespace {

void Reply(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
}

// A switch parameter: "0" or "1".
std::optional<bool> Switch(const httplib::Request& request, const char* name) {
    const std::string value = request.get_param_value(name);
    if (value != "0" && value != "1") return std::nullopt;
    return value == "1";
}

}  // namespace

void FileControlRoutes::Add(httplib::Server& http, FileRelay& relay, VisitorFiles& visitors,
                            OnServerThread onServerThread) {
    http.Post("/control/file-direct", [&relay, onServerThread](const httplib::Request& request, httplib::Response& response) {
        const auto allowed = Switch(request, "allowed");
        if (!allowed) return Reply(response, 400, "give allowed=0 or 1\n");
        if (!onServerThread([&] { relay.SetDirectAllowed(*allowed); })) return Reply(response, 503, "server busy\n");
        Reply(response, 200, "ok\n");
    });
    http.Post("/control/visitor-file", [&visitors, onServerThread](const httplib::Request& request,
                                                                   httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        const std::string name = request.get_param_value("name");
        if (key.empty() || name.empty()) return Reply(response, 400, "give key=KEY and name=NAME\n");
        if (!onServerThread([&] { visitors.Stage(key, VisitorFiles::File{name, request.body}); }))
            return Reply(response, 503, "server busy\n");
        Reply(response, 200, "staged\n");
    });
    http.Post("/control/visitor-answer", [&visitors, onServerThread](const httplib::Request& request,
                                                                     httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        const auto accept = Switch(request, "accept");
        if (key.empty() || !accept) return Reply(response, 400, "give key=KEY and accept=0 or 1\n");
        if (!onServerThread([&] { visitors.SetAccepting(key, *accept); })) return Reply(response, 503, "server busy\n");
        Reply(response, 200, "ok\n");
    });
    http.Get("/control/visitor-received", [&visitors, onServerThread](const httplib::Request& request,
                                                                      httplib::Response& response) {
        const std::string key = request.get_param_value("key");
        std::optional<VisitorFiles::File> file;
        if (!onServerThread([&] { file = visitors.TakeReceived(key); })) return Reply(response, 503, "server busy\n");
        if (!file) return Reply(response, 404, "nothing arrived\n");
        response.set_header("X-File-Name", httplib::detail::encode_query_param(file->name));
        response.set_content(file->bytes, "application/octet-stream");
    });
}
