#pragma once
// The server's own web pages, the ones the client ini's [Web] templates name:
// small pages that show who asked (the query string the client filled in)
// and, when the client lets them, reach the client through its bridge.
#include <httplib.h>

class ServerPages {
public:
    static void AddRoutes(httplib::Server& http);
};
