/*
 * Declares the VekParcel COM object: its property accessors, its transfer controls and the private
 * state behind them. settings_ holds what the properties set, transfer_ holds the single running
 * transfer, and poster_ together with generation_ is the route its events take back to Fire.
 */
#pragma once
// The VekParcel object: its properties, one transfer at a time, and the
// connection point its events leave through.
#include <memory>

#include "ConnectableObject.h"
#include "ParcelEventPoster.h"
#include "ParcelTransfer.h"
#include "VekParcel.h"

class CParcel final : public ConnectableObject<CParcel, IVekParcel> {
public:
    CParcel();

    HRESULT get_PeerKind(LONG* kind) override;
    HRESULT put_PeerKind(LONG kind) override;
    HRESULT get_OwnId(BSTR* id) override;
    HRESULT put_OwnId(BSTR id) override;
    HRESULT get_PeerId(BSTR* id) override;
    HRESULT put_PeerId(BSTR id) override;
    HRESULT get_PeerAddress(BSTR* address) override;
    HRESULT put_PeerAddress(BSTR address) override;
    HRESULT get_PeerPort(LONG* port) override;
    HRESULT put_PeerPort(LONG port) override;
    HRESULT get_RelayAddress(BSTR* address) override;
    HRESULT put_RelayAddress(BSTR address) override;
    HRESULT get_RelayPort(LONG* port) override;
    HRESULT put_RelayPort(LONG port) override;
    HRESULT get_Content(LONG* content) override;
    HRESULT put_Content(LONG content) override;
    HRESULT get_FilePath(BSTR* path) override;
    HRESULT put_FilePath(LPCOLESTR path) override;
    HRESULT get_FileSize(LONGLONG* size) override;
    HRESULT put_FileSize(LONGLONG size) override;
    HRESULT get_BytesDone(LONGLONG* done) override;
    HRESULT Start(LONG receive) override;
    HRESULT Stop() override;
    HRESULT RequestCheck() override;
    HRESULT Accept() override;

private:
    // Private, so outside code cannot delete the object directly.
    ~CParcel() override;

    void Fire(DISPID event, LONGLONG value);

    ParcelSettings settings_;
    ParcelEventPoster poster_;
    // The generation the current transfer's events are tagged with; Stop replaces it.
    unsigned generation_ = 0;
    // Null while no transfer runs.
    std::unique_ptr<ParcelTransfer> transfer_;
};
