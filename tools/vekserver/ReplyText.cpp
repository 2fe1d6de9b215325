/*
 * Sets the status and puts the text in as plain UTF-8.
 */
#include "ReplyText.h"

void ReplyText(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
}
