#pragma once
// What an update server serves: the update description at
// /vekweb/update.asp and the files it lists under /update/. By default the
// description offers the version of the sample client ini and no files, so
// no update is due. Tests put a new version in place and make downloads fail
// through the control interface (see README.md).
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

class UpdateSite {
public:
    // How a file is served: whole, whole without announcing its length, or failing.
    enum class Serving { Whole, Unannounced, NotFound, ShortBody, Stall };

    UpdateSite();
    void AddRoutes(httplib::Server& http);

private:
    void ServeDescription(httplib::Response& response);
    void ServeFile(const std::string& path, httplib::Response& response);
    void AddControlRoutes(httplib::Server& http);

    std::mutex mutex_;
    std::string description_;  // 8-bit, as sent
    struct File {
        std::string bytes;
        Serving serving = Serving::Whole;
    };
    std::map<std::string, File> files_;  // by path under /update/
};
