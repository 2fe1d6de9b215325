/*
 * Declares the COM class behind IVekTalk, with one override for each interface method, each
 * implemented by forwarding to the members below. The destructor is private, so code outside the
 * class cannot delete an instance directly.
 */
#pragma once
// The VekTalk object: its settings, one call and one remote assistance at a
// time, and the connection point remote assistance's events leave through.
#include "ConnectableObject.h"
#include "TalkCall.h"
#include "TalkRemote.h"
#include "TalkSettings.h"
#include "VekTalk.h"

class CTalk final : public ConnectableObject<CTalk, IVekTalk> {
public:
    CTalk();

    HRESULT get_CallState(LONG* state) override;
    HRESULT get_RemoteState(LONG* state) override;
    HRESULT Answer(LONG choice) override;
    HRESULT Initialize(int mode) override;
    HRESULT get_Mode(LONG* mode) override;
    HRESULT HangUp() override;
    HRESULT get_PicturesShown(LONG* count) override;
    HRESULT SetLocalId(LPCOLESTR id) override;
    HRESULT get_LocalId(BSTR* id) override;
    HRESULT SetPeerId(LPCOLESTR id) override;
    HRESULT get_PeerId(BSTR* id) override;
    HRESULT SetLocalName(LPCOLESTR name) override;
    HRESULT get_LocalName(BSTR* name) override;
    HRESULT SetPeerName(LPCOLESTR name) override;
    HRESULT get_PeerName(BSTR* name) override;
    HRESULT SetServerAddress(LPCOLESTR address) override;
    HRESULT get_ServerAddress(BSTR* address) override;
    HRESULT SetServerPort(int port) override;
    HRESULT get_ServerPort(LONG* port) override;
    HRESULT get_Sharing(LONG* sharing) override;
    HRESULT get_PeerAudio(LONG* level) override;
    HRESULT get_PeerVideo(LONG* running) override;
    HRESULT Video(HWND panel) override;
    HRESULT VideoValue(int value) override;
    HRESULT Audio(HWND panel) override;
    HRESULT AudioValue(int value) override;
    HRESULT get_StatusText(BSTR* text) override;
    HRESULT get_PicturesSent(LONG* count) override;
    HRESULT get_Media(LONG* media) override;
    HRESULT StartRemote(HWND panel) override;
    HRESULT StopRemote() override;

private:
    ~CTalk() override = default;

    // Turns a remote assistance event into a connection point event with no arguments.
    void Fire(RemoteEvent event);

    // call_ keeps a reference to settings_ and remote_ is handed settings_ in the constructor;
    // declared first, settings_ is built before both and destroyed after them.
    TalkSettings settings_;
    TalkCall call_{settings_};
    TalkRemote remote_;
};
