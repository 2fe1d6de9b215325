#pragma once
// The contract of VekTalk, the component that carries audio and video calls
// and remote assistance between this operator and a peer (a colleague or a
// visitor).
//
// A chat page loads the module by path and makes one instance for its calls;
// it hands the instance its video panel, to which the instance posts
// WM_TALK_EVENT and in which it shows the call. A remote-assistance panel
// makes an instance of its own, advises a dispatch sink on
// DIID_IVekTalkEvents and hands its own window to StartRemote.
//
// An invitation never starts a camera, a microphone or the sharing of the
// screen by itself: an instance set up to answer (Initialize 1) asks the
// operator in the panel first, and only then meets the peer at the server.
// Everything runs on the thread that made the instance.
#include "ComInterfaces.h"
#include "WinDefs.h"

inline constexpr CLSID CLSID_VekTalk = MakeGuid("{86C2B02E-638A-448F-BA3E-2F7D666C8CB2}");
inline constexpr IID IID_IVekTalk = MakeGuid("{C5902A12-56F0-4D82-83F0-3B2246A213CD}");
inline constexpr IID DIID_IVekTalkEvents = MakeGuid("{AED8820B-17C2-4E61-AEF4-7603C78E3B8D}");

// The module's file in the program folder.
inline constexpr wchar_t kVekTalkModule[] = L"VekTalk.so";

// Posted to the panel a call was handed: wParam a TalkEvent, lParam its value.
constexpr UINT WM_TALK_EVENT = 0x410;

enum TalkEvent : WPARAM {
    TALK_OWN_STATUS = 1,     // a TalkStatus of this side
    TALK_PEER_STATUS = 2,    // a TalkStatus the peer caused
    TALK_FAILURE = 3,        // a TalkFailure
    TALK_INVITE_AUDIO = 16,  // the panel invites the colleague to audio (value 0)
    TALK_INVITE_VIDEO = 17,  // the panel invites the colleague to video (value 0)
    TALK_PEER_AUDIO = 18,    // the peer's microphone level, 0-100 (0: no microphone); back through AudioValue
    TALK_PEER_VIDEO = 19,    // 1 while the peer's camera runs, 0 without one; back through VideoValue
    TALK_PANEL = 20,         // the width the call needs beside the chat; 0 when it is over
};

enum TalkStatus : LPARAM {
    TALK_AUDIO_BUSY = 1,
    TALK_VIDEO_BUSY = 2,
    TALK_AUDIO_RUNNING = 3,
    TALK_VIDEO_RUNNING = 4,
    TALK_AUDIO_REFUSED = 5,
    TALK_VIDEO_REFUSED = 6,
    TALK_AUDIO_ENDED = 7,
    TALK_VIDEO_ENDED = 8,
    TALK_TCP_RELAYED = 17,
};

enum TalkFailure : LPARAM {
    TALK_NO_SERVER = 2,
    TALK_NO_MICROPHONE = 3,
    TALK_NO_CAMERA = 4,
};

// The widths a call asks of the chat page.
constexpr LPARAM kTalkVideoWidth = 336;
constexpr LPARAM kTalkAudioWidth = 220;

// Remote-assistance events on DIID_IVekTalkEvents, without arguments.
enum RemoteEvent : DISPID {
    REMOTE_INVITE = 1,   // inviting: the server holds the session; the peer may be asked now
    REMOTE_REFUSED = 3,  // invited: the operator refused
    REMOTE_STOPPED = 4,  // the operator stopped remote assistance
};

// Initialize's modes.
enum TalkMode : int { TALK_START = 0, TALK_ANSWER = 1 };

// Answer's choices, as the panel's buttons give them.
enum TalkAnswer : LONG { TALK_REFUSE = 0, TALK_ACCEPT = 1 };

// The states get_CallState and get_RemoteState report.
enum TalkState : LONG {
    TALK_IDLE = 0,
    TALK_ASKING = 1,      // the operator is asked to accept
    TALK_CONNECTING = 2,  // on the way to the server
    TALK_WAITING = 3,     // at the server, waiting for the peer
    TALK_RUNNING = 4,     // the peer is there
};

// The interface. Places in its table: 0-2 IUnknown, 3-6 IDispatch, then as
// numbered; Initialize (10), SetLocalId (14), SetPeerId (16), SetLocalName
// (18), SetPeerName (20), SetServerAddress (22), SetServerPort (24), Video
// (29), VideoValue (30), Audio (31), AudioValue (32), StartRemote (36),
// StopRemote (37) are where callers expect them.
struct IVekTalk : IDispatch {
    virtual HRESULT get_CallState(LONG* state) = 0;                 // 7
    virtual HRESULT get_RemoteState(LONG* state) = 0;               // 8
    // The operator's answer to the question the panel shows; S_FALSE when none is asked.
    virtual HRESULT Answer(LONG choice) = 0;                        // 9
    virtual HRESULT Initialize(int mode) = 0;                       // 10
    virtual HRESULT get_Mode(LONG* mode) = 0;                       // 11
    // Ends the call: the peer is told. S_FALSE when none runs.
    virtual HRESULT HangUp() = 0;                                   // 12
    // Pictures of the peer's screen shown so far.
    virtual HRESULT get_PicturesShown(LONG* count) = 0;             // 13
    virtual HRESULT SetLocalId(LPCOLESTR id) = 0;                   // 14
    virtual HRESULT get_LocalId(BSTR* id) = 0;                      // 15
    virtual HRESULT SetPeerId(LPCOLESTR id) = 0;                    // 16
    virtual HRESULT get_PeerId(BSTR* id) = 0;                       // 17
    virtual HRESULT SetLocalName(LPCOLESTR name) = 0;               // 18
    virtual HRESULT get_LocalName(BSTR* name) = 0;                  // 19
    virtual HRESULT SetPeerName(LPCOLESTR name) = 0;                // 20
    virtual HRESULT get_PeerName(BSTR* name) = 0;                   // 21
    virtual HRESULT SetServerAddress(LPCOLESTR address) = 0;        // 22
    virtual HRESULT get_ServerAddress(BSTR* address) = 0;           // 23
    virtual HRESULT SetServerPort(int port) = 0;                    // 24
    virtual HRESULT get_ServerPort(LONG* port) = 0;                 // 25
    // 1 while this side shows its screen to the peer.
    virtual HRESULT get_Sharing(LONG* sharing) = 0;                 // 26
    virtual HRESULT get_PeerAudio(LONG* level) = 0;                 // 27
    virtual HRESULT get_PeerVideo(LONG* running) = 0;               // 28
    // A call in the panel `panel`; S_FALSE when a call already runs (the
    // panel is told so).
    virtual HRESULT Video(HWND panel) = 0;                          // 29
    virtual HRESULT VideoValue(int value) = 0;                      // 30
    virtual HRESULT Audio(HWND panel) = 0;                          // 31
    virtual HRESULT AudioValue(int value) = 0;                      // 32
    // The text the component shows in its panel now, for the curious.
    virtual HRESULT get_StatusText(BSTR* text) = 0;                 // 33
    // Pictures of this side's screen sent so far.
    virtual HRESULT get_PicturesSent(LONG* count) = 0;              // 34
    // The call's media: 0 none, 1 audio, 2 video.
    virtual HRESULT get_Media(LONG* media) = 0;                     // 35
    // Remote assistance in the panel `panel`, as Initialize set it up.
    // E_INVALIDARG without a panel, ids or server; E_FAIL while one runs.
    virtual HRESULT StartRemote(HWND panel) = 0;                    // 36
    // Ends remote assistance quietly (no event); S_FALSE when none ran.
    virtual HRESULT StopRemote() = 0;                               // 37

protected:
    ~IVekTalk() = default;
};
