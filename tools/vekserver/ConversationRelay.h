#pragma once
// What the server does with the orders operators give about visitors'
// conversations. A hand-over (MSG_DIVERT) reaches the chosen operator as the
// visitor's chat request, then a line that carries the transcript; blocking
// (MSG_BLOCK_WEB), ending (MSG_INTERRUPT_DIALOG) and the operators' lines to
// visitors (MSG_CHAT_WEB) are heard on the visitor's side.
//
// Supervision: a manager's MSG_SUPERVISE_USER and MSG_SUPERVISE_CHAT go to the
// operator they name, with the manager's id in front, or, when they name the
// visitor's number, to the visitor. From a MSG_SUPERVISE_USER that reached the
// serving operator on, the visitor's lines to that operator are copied to the
// manager too, until the conversation ends or is handed over.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "VisitorSide.h"

class VekServer;
class VisitorRequests;

class ConversationRelay {
public:
    ConversationRelay(VekServer& server, const VisitorRequests& requests);

    // True when the frame an operator sent was one of these orders.
    bool Take(int senderId, std::int16_t code, std::string_view payload);
    // A frame on its way to an operator: the visitor's number is learned
    // from requests and lines, and a visitor's line is copied to the
    // managers who supervise that operator's conversation with the visitor.
    void Passing(int userId, std::int16_t code, std::string_view payload);
    // What the visitor with that key heard, oldest first.
    std::vector<std::string> Heard(const std::string& key) const { return visitors_.Heard(key); }
    void Hear(const std::string& key, const std::string& event) { visitors_.Hear(key, event); }

private:
    struct Supervision {
        std::string key;
        int managerId = 0;
        int servingId = 0;
    };

    void HandOver(int senderId, std::string_view payload);
    void Block(int senderId, std::string_view payload);
    void End(int senderId, std::string_view payload);
    void LineToVisitor(int senderId, std::string_view payload);
    void Supervise(int senderId, std::string_view payload);
    void CopyLine(int senderId, std::string_view payload);
    void CopyVisitorLine(int servingId, std::string_view payload);
    void EndSupervisions(const std::string& key);
    // The visitor key at `offset` of a payload at least that long plus the key.
    static bool HasKey(std::string_view payload, std::size_t offset, int senderId, const char* what);

    VekServer& server_;
    const VisitorRequests& requests_;
    VisitorSide visitors_;
    std::map<std::string, Supervision> supervisions_;  // by chat id
};
