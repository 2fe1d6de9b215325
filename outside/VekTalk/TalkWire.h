#pragma once
// What VekTalk and the server's talk relay say on their TCP streams: the
// units of parcel_wire (a kind byte, a 32-bit little-endian length, the body;
// control bodies are fields separated by NUL bytes).
//
// A side that starts a call or remote assistance says hello with mode 0 and
// waits; the side that answers says hello with mode 1, or refuses. Once the
// relay has paired them, every byte passes between the two untouched.
namespace talk_wire {

enum Kind : char {
    CALL_HELLO = 'C',    // -> relay: own id, peer id, media ("audio" or "video"), mode
    ASSIST_HELLO = 'A',  // -> relay: own id, peer id, mode
    REFUSE = 'Z',        // answerer -> relay: "C" or "A", own id, peer id; relay -> starter: empty
    WAITING = 'W',       // relay -> starter: the session is held
    PAIRED = 'K',        // relay -> both: the peer is there; "tcp-relay"
    NO_PEER = 'N',       // relay -> answerer: nobody waits for this answer
    VALUE = 'V',         // peer -> peer: "audio" or "video", decimal value
    PICTURE = 'P',       // sharer -> watcher: one picture of the screen (JPEG)
    END = 'X',           // peer -> peer: the call or the assistance is over
};

inline constexpr char kAudio[] = "audio";
inline constexpr char kVideo[] = "video";
inline constexpr char kTcpRelay[] = "tcp-relay";

}  // namespace talk_wire
