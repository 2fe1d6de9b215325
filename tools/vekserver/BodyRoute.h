#pragma once
// Control routes whose body is data (a frame's payload, a file, a
// description). The body is taken as it came, whatever its content type:
// the HTTP library would parse a form-encoded body and refuse one over 8 KB,
// and curl sends form-encoded unless told otherwise. A body over the route's
// bound is answered 413, a multipart form 415.
#include <httplib.h>

#include <cstddef>
#include <string>

class BodyRoute {
public:
    // Files and descriptions: larger than any a test stages.
    static constexpr std::size_t kMaxFile = std::size_t{64} << 20;

    // The handler sees the request with its body filled in.
    static void Post(httplib::Server& http, const std::string& pattern, std::size_t maxBody,
                     httplib::Server::Handler handler);
};
