/*
 * Registers a POST route that reads its body through the content reader instead of letting the
 * HTTP library buffer or parse it. It then caps the body's size and hands a copy of the request,
 * with the body filled in, to the ordinary handler.
 */
#include "BodyRoute.h"

#include <utility>

#include "ReplyText.h"

void BodyRoute::Post(httplib::Server& http, const std::string& pattern, std::size_t maxBody,
                     httplib::Server::Handler handler) {
    http.Post(pattern, [maxBody, handler = std::move(handler)](const httplib::Request& request,
                                                               httplib::Response& response,
                                                               const httplib::ContentReader& reader) {
        // Every body is read to its end, so that the answer reaches a client
        // that is still sending.
        if (request.is_multipart_form_data()) {
            reader([](const httplib::MultipartFormData&) { return true; }, [](const char*, std::size_t) { return true; });
            return ReplyText(response, 415, "send the body as it is, not as a form\n");
        }
        httplib::Request whole = request;
        bool tooLarge = false;
        const bool read = reader([&](const char* data, std::size_t length) {
            // Once the bound is passed the flag stays set and later chunks are dropped, but true
            // is still returned so the rest is drained. For example, with maxBody 10 and two
            // chunks of 6, only the first chunk is kept.
            tooLarge = tooLarge || whole.body.size() + length > maxBody;
            if (!tooLarge) whole.body.append(data, length);
            return true;
        });
        if (!read) return ReplyText(response, 400, "the body did not arrive whole\n");
        if (tooLarge) return ReplyText(response, 413, "payload too large\n");
        handler(whole, response);
    });
}
