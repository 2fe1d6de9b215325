/*
 * Implements the VekParcel object's properties and its Start, Stop, Accept and RequestCheck calls
 * on top of one ParcelTransfer. Property setters only store into settings_, which Start hands to
 * the transfer it builds. Events from the transfer's thread are tagged with the generation current
 * at Start. They pass through poster_ back to this object's thread and leave through Fire as
 * connection point events. Stop bumps the generation, so events still queued from a stopped
 * transfer are dropped.
 */
#include "CParcel.h"

#include "CComVariant.h"

namespace {

HRESULT CopyOut(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

template <typename T>
HRESULT ValueOut(const T& value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

HRESULT TextIn(BSTR text, std::wstring& into) {
    // A null BSTR stands for the empty string: SysStringLen gives 0 for it, and the literal keeps
    // assign from reading a null pointer.
    into.assign(text ? text : L"", SysStringLen(text));
    return S_OK;
}

}  // namespace

CParcel::CParcel()
    : ConnectableObject(IID_IVekParcel, DIID_IVekParcelEvents),
      poster_([this](DISPID event, LONGLONG value) { Fire(event, value); }) {}

// The transfer is destroyed in the body, before any member, so its thread has been joined before
// poster_ goes.
CParcel::~CParcel() { transfer_.reset(); }

HRESULT CParcel::get_PeerKind(LONG* kind) { return ValueOut(settings_.peerKind, kind); }
HRESULT CParcel::put_PeerKind(LONG kind) {
    // Only the two peer kinds are kept; any other value leaves the old one and gives E_INVALIDARG.
    if (kind != PARCEL_COLLEAGUE && kind != PARCEL_VISITOR) return E_INVALIDARG;
    settings_.peerKind = kind;
    return S_OK;
}
HRESULT CParcel::get_OwnId(BSTR* id) { return CopyOut(settings_.ownId, id); }
HRESULT CParcel::put_OwnId(BSTR id) { return TextIn(id, settings_.ownId); }
HRESULT CParcel::get_PeerId(BSTR* id) { return CopyOut(settings_.peerId, id); }
HRESULT CParcel::put_PeerId(BSTR id) { return TextIn(id, settings_.peerId); }
HRESULT CParcel::get_PeerAddress(BSTR* address) { return CopyOut(settings_.peerAddress, address); }
HRESULT CParcel::put_PeerAddress(BSTR address) { return TextIn(address, settings_.peerAddress); }
HRESULT CParcel::get_PeerPort(LONG* port) { return ValueOut(settings_.peerPort, port); }
HRESULT CParcel::put_PeerPort(LONG port) { return ValueOut(port, &settings_.peerPort); }
HRESULT CParcel::get_RelayAddress(BSTR* address) { return CopyOut(settings_.relayAddress, address); }
HRESULT CParcel::put_RelayAddress(BSTR address) { return TextIn(address, settings_.relayAddress); }
HRESULT CParcel::get_RelayPort(LONG* port) { return ValueOut(settings_.relayPort, port); }
HRESULT CParcel::put_RelayPort(LONG port) { return ValueOut(port, &settings_.relayPort); }
HRESULT CParcel::get_Content(LONG* content) { return ValueOut(settings_.content, content); }
HRESULT CParcel::put_Content(LONG content) { return ValueOut(content, &settings_.content); }
HRESULT CParcel::get_FilePath(BSTR* path) { return CopyOut(settings_.filePath, path); }
HRESULT CParcel::put_FilePath(LPCOLESTR path) {
    settings_.filePath = path ? path : L"";
    return S_OK;
}

HRESULT CParcel::get_FileSize(LONGLONG* size) {
    // Prefers the size the running transfer offered or was offered; zero there, as before any
    // offer, falls back to the stored property.
    return ValueOut(transfer_ && transfer_->OfferedSize() ? transfer_->OfferedSize() : settings_.fileSize, size);
}

HRESULT CParcel::put_FileSize(LONGLONG size) {
    if (size < 0) return E_INVALIDARG;
    settings_.fileSize = size;
    return S_OK;
}

HRESULT CParcel::get_BytesDone(LONGLONG* done) { return ValueOut(transfer_ ? transfer_->BytesDone() : 0, done); }

HRESULT CParcel::Start(LONG receive) {
    // Any running transfer ends first, so at most one ParcelTransfer exists and it carries the
    // fresh generation.
    Stop();
    const unsigned generation = generation_;
    transfer_ = std::make_unique<ParcelTransfer>(
        settings_, receive != 0,
        [this, generation](DISPID event, LONGLONG value) { poster_.Post(generation, event, value); });
    return S_OK;
}

HRESULT CParcel::Stop() {
    if (!transfer_) return S_OK;
    transfer_.reset();
    // Queued events that carry the old generation no longer match and are dropped on arrival.
    generation_ = poster_.NewGeneration();
    return S_OK;
}

HRESULT CParcel::RequestCheck() { return transfer_ && transfer_->AwaitsAnswer() ? S_FALSE : S_OK; }

HRESULT CParcel::Accept() {
    const std::filesystem::path path = ParcelPath(settings_.filePath);
    // Relative target paths are turned away before the transfer sees them.
    if (!path.is_absolute()) return E_INVALIDARG;
    return transfer_ && transfer_->Accept(path) ? S_FALSE : S_OK;
}

void CParcel::Fire(DISPID event, LONGLONG value) {
    CComVariant argument;
    // PARCEL_CONNECTED carries a 32-bit argument; every other event passes its value as a 64-bit
    // integer.
    if (event == PARCEL_CONNECTED) {
        argument.vt = VT_I4;
        argument.lVal = static_cast<LONG>(value);
    } else {
        argument.vt = VT_I8;
        argument.llVal = value;
    }
    DISPPARAMS params{&argument, nullptr, 1, 0};
    FireEvent(event, params);
}
