#pragma once
// The HTTP side of the local server, on a thread of its own: a health page,
// static files, the update site, and the control interface that tests script
// the server with (see README.md). Control calls are carried out on the
// server's thread.
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "UpdateSite.h"

class FileRelay;
class VekServer;
class VisitorFiles;
class VisitorTalk;

class ControlHttp {
public:
    explicit ControlHttp(VekServer& server);
    ~ControlHttp();
    ControlHttp(const ControlHttp&) = delete;
    ControlHttp& operator=(const ControlHttp&) = delete;

    // Binds 127.0.0.1:port (0 chooses one), serves files under wwwDir when
    // it is not empty, and starts serving. The bound port, or nullopt.
    std::optional<std::uint16_t> Start(std::uint16_t port, const std::string& wwwDir);
    void Stop();
    // The file transfer routes; before Start.
    void AddFileRoutes(FileRelay& relay, VisitorFiles& visitors);
    // Whether a played visitor accepts calls and remote assistance; before Start.
    void AddTalkRoutes(VisitorTalk& visitors);

private:
    void AddControlRoutes();
    // Runs work on the server's thread; false when it did not run in time.
    bool OnServerThread(const std::function<void()>& work);

    VekServer& server_;
    UpdateSite updateSite_;
    httplib::Server http_;
    std::thread thread_;
};
