#pragma once
// The contract of VekParcel, the component that moves one file at a time
// between this operator and a peer: a colleague (found through the file
// relay, reached directly where possible, else through the relay) or a
// visitor (reached at the visitor's address).
//
// A file panel loads the module by path, asks its class object for one
// instance and advises a dispatch sink on DIID_IVekParcelEvents. Every event
// reaches the sink on the thread that made the instance; the bytes move on a
// thread of the instance's own.
#include "ComInterfaces.h"

inline constexpr CLSID CLSID_VekParcel = MakeGuid("{B2F9ADF9-487A-4D5A-B56B-F85F150E7035}");
inline constexpr IID IID_IVekParcel = MakeGuid("{A89C0A9F-763C-4E94-BF9E-AE6BCA759F3E}");
inline constexpr IID DIID_IVekParcelEvents = MakeGuid("{93B4D53A-4228-43EE-9498-5C0BB4CE18C8}");

// The module's file in the program folder.
inline constexpr wchar_t kVekParcelModule[] = L"VekParcel.so";

// Events: one argument each, VT_I4 for a state, VT_I8 for a byte count.
enum ParcelEvent : DISPID {
    PARCEL_OFFERED = 1,       // sending: the offer is out (file size)
    PARCEL_CONNECTED = 2,     // the link to the peer is made, or could not be (state below)
    PARCEL_PROGRESS = 3,      // bytes done so far
    PARCEL_FINISHED = 4,      // every byte arrived (file size)
    PARCEL_REQUEST_SENT = 5,  // sending: the peer was asked (0)
    PARCEL_INCOMING = 6,      // receiving: the peer offers a file (its size); Accept takes it
    PARCEL_NOTICE = 7,        // reserved (0)
};

// The states of PARCEL_CONNECTED.
enum ParcelState : LONG {
    PARCEL_DIRECT = 0,          // straight to the peer
    PARCEL_RELAYED = 1,         // through the relay
    PARCEL_RELAY_TOO_LARGE = 3, // the relay carries at most kParcelRelayLimit bytes
    PARCEL_NO_SERVER = 4,       // the relay or the visitor could not be reached
    PARCEL_BROKEN = 5,          // the peer refused, ended or lost the transfer
};

inline constexpr LONGLONG kParcelRelayLimit = 0x500000;

enum ParcelPeerKind : LONG { PARCEL_COLLEAGUE = 0, PARCEL_VISITOR = 1 };
enum ParcelContent : LONG { PARCEL_PICTURE = 1, PARCEL_FILE = 2 };

// Properties are set before Start. In the table of the interface each setter
// sits at an even place from 8 (PeerKind) to 26 (FileSize); Start is at 28,
// Stop 29, RequestCheck 30, Accept 31.
struct IVekParcel : IDispatch {
    virtual HRESULT get_PeerKind(LONG* kind) = 0;
    virtual HRESULT put_PeerKind(LONG kind) = 0;
    // Own user id, decimal.
    virtual HRESULT get_OwnId(BSTR* id) = 0;
    virtual HRESULT put_OwnId(BSTR id) = 0;
    // The colleague's user id in decimal, or the visitor key.
    virtual HRESULT get_PeerId(BSTR* id) = 0;
    virtual HRESULT put_PeerId(BSTR id) = 0;
    // A visitor's address, or the relay's rendezvous address for a colleague.
    virtual HRESULT get_PeerAddress(BSTR* address) = 0;
    virtual HRESULT put_PeerAddress(BSTR address) = 0;
    virtual HRESULT get_PeerPort(LONG* port) = 0;
    virtual HRESULT put_PeerPort(LONG port) = 0;
    // Where the relay carries the bytes (colleagues only).
    virtual HRESULT get_RelayAddress(BSTR* address) = 0;
    virtual HRESULT put_RelayAddress(BSTR address) = 0;
    virtual HRESULT get_RelayPort(LONG* port) = 0;
    virtual HRESULT put_RelayPort(LONG port) = 0;
    virtual HRESULT get_Content(LONG* content) = 0;
    virtual HRESULT put_Content(LONG content) = 0;
    // Sending: the file read. Receiving: the absolute path written, set before
    // Accept; an existing file is never overwritten.
    virtual HRESULT get_FilePath(BSTR* path) = 0;
    virtual HRESULT put_FilePath(LPCOLESTR path) = 0;
    // Receiving, once offered: the size the peer offers.
    virtual HRESULT get_FileSize(LONGLONG* size) = 0;
    virtual HRESULT put_FileSize(LONGLONG size) = 0;
    virtual HRESULT get_BytesDone(LONGLONG* done) = 0;
    // 1 receive, 0 send; a running transfer is stopped first.
    virtual HRESULT Start(LONG receive) = 0;
    // Ends the transfer; the peer is told; no event follows. A partly
    // received file is removed.
    virtual HRESULT Stop() = 0;
    // S_FALSE while an offer waits for the peer's answer, S_OK otherwise.
    virtual HRESULT RequestCheck() = 0;
    // Takes the offered file: S_FALSE when the transfer now goes ahead, S_OK
    // when no offer waited, E_INVALIDARG without an absolute file path.
    virtual HRESULT Accept() = 0;

protected:
    ~IVekParcel() = default;
};
