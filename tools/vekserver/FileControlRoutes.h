#pragma once
// The control interface's part for file transfers (see README.md): whether
// colleagues may reach each other directly, what the played visitors offer,
// how they answer offers and what they received.
#include <httplib.h>

#include <functional>

class FileRelay;
class VisitorFiles;

class FileControlRoutes {
public:
    // Runs work on the server's thread; false when it did not run in time.
    using OnServerThread = std::function<bool(const std::function<void()>&)>;

    static void Add(httplib::Server& http, FileRelay& relay, VisitorFiles& visitors, OnServerThread onServerThread);
};
