#pragma once
// The visitors' chat requests the server passed to operators, and its answers
// when an operator accepts one (MSG_CHAT_REQ) or hands a conversation over
// at a page's request (MSG_TURN_DIALOG).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class VisitorRequests {
public:
    // A MSG_CHAT_REQ on its way to operators: int32 site, 4 bytes, key[32],
    // second key[32], then GBK texts: first request text, 0x02, name, 0x02,
    // third request text. A payload too short for its head is not kept.
    void Note(std::string_view request);

    // The accept of an operator: int32 site, key[32], second key[32], then the
    // first request text, 0x02, the name. The MSG_WEB_DIALOG that tells of
    // the visitor with the state digit: int32 site, 4 zero bytes, key[32],
    // the digit, then the name, 0x02, the third request text, 0x02, the second
    // key, 0x02, the first request text. The request's own texts where the
    // server passed it; else those of the accept. Nothing for a broken accept.
    std::optional<std::string> WebDialog(std::string_view accept, char state) const;

    // The hand-over a page asked for: int32 number, key[32], 0x02, the target
    // operator's id as decimal text. The MSG_TURN_DIALOG that the visitor's
    // chat page takes: int32 number, 4 zero bytes, key[32], 0x02, the id text.
    // Nothing for a broken one.
    static std::optional<std::string> TurnDialog(std::string_view handOver);

    // The MSG_CHAT_REQ that asks an operator to take the visitor: the kept
    // request's texts, else the given number, name and third text.
    std::string ChatRequest(const std::string& key, std::int32_t siteId, const std::string& name,
                            const std::string& thirdText) const;

    // A zero-padded key field, up to its first zero byte.
    static std::string KeyAt(std::string_view payload, std::size_t offset);
    // The head of a frame about a visitor: int32 site, 4 zero bytes, key[32].
    static std::string Head(std::int32_t siteId, const std::string& key);

private:
    struct Request {
        std::int32_t siteId = 0;
        std::string secondKey;
        std::string firstText;
        std::string name;
        std::string thirdText;
    };
    std::map<std::string, Request> requests_;
};
