/*
 * Implements the VekTalk object by forwarding each interface method to the settings, the call or
 * remote assistance. Setters write into settings_, which call_ reads when a call starts and which
 * remote_ receives when it is built. Getters turn numbers and UTF-8 text into LONG and BSTR
 * results through three local helpers. Remote assistance events come back through the lambda
 * handed to remote_ and leave as connection point events.
 */
#include "CTalk.h"

#include <QString>

namespace {

// Text is held as UTF-8 and widened through QString; by the BSTR convention the caller frees the
// string allocated here. A null out pointer gives E_POINTER before any conversion.
HRESULT TextOut(const std::string& utf8, BSTR* out) {
    if (!out) return E_POINTER;
    const std::wstring text = QString::fromStdString(utf8).toStdWString();
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT TextIn(LPCOLESTR text, std::string& into) {
    // A null input clears the stored value instead of failing, so setters built on this always
    // return S_OK.
    into = text ? QString::fromWCharArray(text).toStdString() : std::string();
    return S_OK;
}

HRESULT ValueOut(LONG value, LONG* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

}  // namespace

// The lambda captures this; remote_ is built after settings_ because members are initialised in
// declaration order.
CTalk::CTalk()
    : ConnectableObject(IID_IVekTalk, DIID_IVekTalkEvents),
      remote_(settings_, [this](RemoteEvent event) { Fire(event); }) {}

HRESULT CTalk::get_CallState(LONG* state) { return ValueOut(call_.State(), state); }
HRESULT CTalk::get_RemoteState(LONG* state) { return ValueOut(remote_.State(), state); }

// The question belongs to whichever of the two asks it.
HRESULT CTalk::Answer(LONG choice) {
    if (choice != TALK_ACCEPT && choice != TALK_REFUSE) return E_INVALIDARG;
    // While the call is asking, it takes the answer; in any other call state the answer goes to
    // remote_, whatever remote_'s own state is.
    if (call_.State() == TALK_ASKING) return call_.Answer(choice == TALK_ACCEPT);
    return remote_.Answer(choice == TALK_ACCEPT);
}

HRESULT CTalk::Initialize(int mode) {
    // The mode is only stored here; the call reads it at Start, so changing it affects the next
    // call, not a running one.
    if (mode != TALK_START && mode != TALK_ANSWER) return E_INVALIDARG;
    settings_.mode = mode;
    return S_OK;
}

HRESULT CTalk::get_Mode(LONG* mode) { return ValueOut(settings_.mode, mode); }
HRESULT CTalk::HangUp() { return call_.HangUp(); }
HRESULT CTalk::get_PicturesShown(LONG* count) { return ValueOut(remote_.PicturesShown(), count); }
HRESULT CTalk::SetLocalId(LPCOLESTR id) { return TextIn(id, settings_.localId); }
HRESULT CTalk::get_LocalId(BSTR* id) { return TextOut(settings_.localId, id); }
HRESULT CTalk::SetPeerId(LPCOLESTR id) { return TextIn(id, settings_.peerId); }
HRESULT CTalk::get_PeerId(BSTR* id) { return TextOut(settings_.peerId, id); }
HRESULT CTalk::SetLocalName(LPCOLESTR name) { return TextIn(name, settings_.localName); }
HRESULT CTalk::get_LocalName(BSTR* name) { return TextOut(settings_.localName, name); }
HRESULT CTalk::SetPeerName(LPCOLESTR name) { return TextIn(name, settings_.peerName); }
HRESULT CTalk::get_PeerName(BSTR* name) { return TextOut(settings_.peerName, name); }
HRESULT CTalk::SetServerAddress(LPCOLESTR address) { return TextIn(address, settings_.serverAddress); }
HRESULT CTalk::get_ServerAddress(BSTR* address) { return TextOut(settings_.serverAddress, address); }

HRESULT CTalk::SetServerPort(int port) {
    settings_.serverPort = port;
    return S_OK;
}

HRESULT CTalk::get_ServerPort(LONG* port) { return ValueOut(settings_.serverPort, port); }
HRESULT CTalk::get_Sharing(LONG* sharing) { return ValueOut(remote_.Sharing() ? 1 : 0, sharing); }
HRESULT CTalk::get_PeerAudio(LONG* level) { return ValueOut(call_.PeerAudio(), level); }
HRESULT CTalk::get_PeerVideo(LONG* running) { return ValueOut(call_.PeerVideo(), running); }
// Start answers S_FALSE and posts a busy status when a call is already active.
HRESULT CTalk::Video(HWND panel) { return call_.Start(panel, TalkCall::VIDEO); }

HRESULT CTalk::VideoValue(int value) {
    call_.ShowPeerVideo(value);
    return S_OK;
}

HRESULT CTalk::Audio(HWND panel) { return call_.Start(panel, TalkCall::AUDIO); }

HRESULT CTalk::AudioValue(int value) {
    call_.ShowPeerAudio(value);
    return S_OK;
}

HRESULT CTalk::get_StatusText(BSTR* text) {
    // The call's status wins unless the call is idle and remote has text: an idle call with a
    // non-empty remote status shows the remote one.
    const QString status = call_.State() != TALK_IDLE || remote_.StatusText().isEmpty() ? call_.StatusText()
                                                                                         : remote_.StatusText();
    return TextOut(status.toStdString(), text);
}

HRESULT CTalk::get_PicturesSent(LONG* count) { return ValueOut(remote_.PicturesSent(), count); }
HRESULT CTalk::get_Media(LONG* media) { return ValueOut(call_.CurrentMedia(), media); }
HRESULT CTalk::StartRemote(HWND panel) { return remote_.Start(panel); }
HRESULT CTalk::StopRemote() { return remote_.Stop(); }

void CTalk::Fire(RemoteEvent event) {
    DISPPARAMS none;
    FireEvent(event, none);
}
