#pragma once
// What VekParcel, the file relay and a visitor's side say on their TCP
// streams: units of a kind byte, a 32-bit little-endian body length and the
// body. Control bodies are fields separated by NUL bytes (names are UTF-8);
// data bodies are file bytes.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parcel_wire {

enum Kind : char {
    SENDER_HELLO = 'S',   // colleague sender -> rendezvous: own, peer, direct port, size, name, token
    REGISTERED = 'K',     // rendezvous -> sender; relay -> a side that joined
    LOOKUP = 'L',         // colleague receiver -> rendezvous: own, peer
    OFFER = 'O',          // -> receiver: host, direct port (0: none), token, size, name
    NO_OFFER = 'N',       // -> receiver: nothing is offered
    USE_RELAY = 'R',      // receiver -> rendezvous -> sender: the direct way failed
    DIRECT_HELLO = 'H',   // receiver -> the sender's direct port: token
    JOIN = 'J',           // either side -> relay: token, size
    TOO_LARGE = 'B',      // relay -> a side that joined: the file is beyond the relay's limit
    VISITOR_OFFER = 'V',  // operator -> visitor: own, visitor key, size, name
    VISITOR_FETCH = 'F',  // operator -> visitor: own, visitor key
    ACCEPT = 'A',         // visitor <-> operator: the offer is taken
    REFUSE = 'Z',         // visitor <-> operator: the offer is refused
    DATA = 'D',           // file bytes
    END = 'E',            // sender: every byte was sent
    DONE = 'Y',           // receiver: every byte arrived and is stored
    CANCEL = 'X',         // either side: the transfer is ended
};

constexpr std::size_t kHeaderBytes = 5;
constexpr std::size_t kMaxBody = std::size_t{1} << 20;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct Unit {
    char kind = 0;
    std::string body;
};

std::string Encode(char kind, std::string_view body = {});
std::string JoinFields(std::initializer_list<std::string_view> fields);
std::vector<std::string> SplitFields(std::string_view body);
// A decimal count of bytes or a port, without sign; nullopt for anything else.
std::optional<std::int64_t> ParseNumber(std::string_view text);

// Takes bytes as they arrive and hands out whole units.
class UnitReader {
public:
    void Feed(std::string_view bytes);
    // The next whole unit; nullopt until one is complete or once Broken.
    std::optional<Unit> Next();
    // A whole unit is waiting to be taken.
    bool HasUnit() const;
    // A body longer than kMaxBody was announced: the stream is not ours.
    bool Broken() const { return broken_; }

private:
    std::string buffer_;
    bool broken_ = false;
};

}  // namespace parcel_wire
