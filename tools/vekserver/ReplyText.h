#pragma once
// The control interface's answers: a status and a UTF-8 text.
#include <httplib.h>

#include <string>

void ReplyText(httplib::Response& response, int status, const std::string& text);
