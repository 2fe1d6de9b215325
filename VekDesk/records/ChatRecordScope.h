#pragma once
// Which records of table Chat the chat record manager works on. A peer's id
// (UId) longer than 10 characters is a visitor's key; one of 10 characters or
// fewer is a colleague's user id in decimal. The peer list, the scopes and
// every statement split them by that one rule.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CUserDatabase;

// A peer with records: its id, cut to 32 bytes as every key is, and the name
// of its last record.
struct ChatPeerEntry {
    std::wstring id;
    std::wstring name;
};

struct ChatRecordScope {
    // The entries of the scope box, then one entry per peer.
    enum Kind : int { None = -1, All = 0, VisitorNameSearch = 1, Visitors = 2, Colleagues = 3, Peer = 4 };

    static bool IsVisitorId(std::wstring_view id) { return id.size() > 10; }

    Kind kind = None;
    std::wstring peerId;  // a peer's scope only

    // Whether the scope names a set of records of its own: the visitor name
    // search and no choice at all do not.
    bool NamesRecords() const { return kind != None && kind != VisitorNameSearch; }
};

// The condition of a statement on table Chat: fixed words, and the values
// bound to its markers in order. Outside text only ever travels as a value.
class ChatRecordFilter {
public:
    // No condition for a scope that names no records of its own.
    static ChatRecordFilter ForScope(const ChatRecordScope& scope);

    // Content contains the text, which matches itself.
    void AddContentContaining(std::wstring_view text);
    // From the first day at 00:00:00 to the last at 23:59:59, both included
    // ("YYYY-MM-DD" each).
    void AddDays(const std::wstring& firstDay, const std::wstring& lastDay);

    // " WHERE ..." or nothing.
    std::string Where() const;
    // Prepares `statement`, whose one %s takes Where(), and binds the values.
    bool Prepare(CUserDatabase& database, const char* statement) const;

private:
    void Add(const char* condition) { conditions_.emplace_back(condition); }
    void Add(const char* condition, const char* column, std::wstring value);

    std::vector<std::string> conditions_;
    std::vector<std::pair<const char*, std::wstring>> values_;
};
