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
    into.assign(text ? text : L"", SysStringLen(text));
    return S_OK;
}

}  // namespace

std::atomic<int> CParcel::liveObjects_{0};

CParcel::CParcel()
    : events_(*this, DIID_IVekParcelEvents), poster_([this](DISPID event, LONGLONG value) { Fire(event, value); }) {
    ++liveObjects_;
}

CParcel::~CParcel() {
    transfer_.reset();
    --liveObjects_;
}

int CParcel::LiveObjects() { return liveObjects_; }

HRESULT CParcel::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVekParcel) {
        *object = static_cast<IVekParcel*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CParcel::AddRef() { return ++references_; }

ULONG CParcel::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT CParcel::GetTypeInfoCount(UINT* count) { return ValueOut(UINT{0}, count); }

HRESULT CParcel::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CParcel::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

HRESULT CParcel::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CParcel::get_PeerKind(LONG* kind) { return ValueOut(settings_.peerKind, kind); }
HRESULT CParcel::put_PeerKind(LONG kind) {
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
    return ValueOut(transfer_ && transfer_->OfferedSize() ? transfer_->OfferedSize() : settings_.fileSize, size);
}

HRESULT CParcel::put_FileSize(LONGLONG size) {
    if (size < 0) return E_INVALIDARG;
    settings_.fileSize = size;
    return S_OK;
}

HRESULT CParcel::get_BytesDone(LONGLONG* done) { return ValueOut(transfer_ ? transfer_->BytesDone() : 0, done); }

HRESULT CParcel::Start(LONG receive) {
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
    generation_ = poster_.NewGeneration();
    return S_OK;
}

HRESULT CParcel::RequestCheck() { return transfer_ && transfer_->AwaitsAnswer() ? S_FALSE : S_OK; }

HRESULT CParcel::Accept() {
    const std::filesystem::path path = ParcelPath(settings_.filePath);
    if (!path.is_absolute()) return E_INVALIDARG;
    return transfer_ && transfer_->Accept(path) ? S_FALSE : S_OK;
}

HRESULT CParcel::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points) *points = nullptr;
    return E_NOTIMPL;
}

HRESULT CParcel::FindConnectionPoint(REFIID eventIid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (eventIid != DIID_IVekParcelEvents) return CONNECT_E_NOCONNECTION;
    events_.AddRef();
    *point = &events_;
    return S_OK;
}

// A sink may release this object from inside its handler.
void CParcel::Fire(DISPID event, LONGLONG value) {
    AddRef();
    CComVariant argument;
    if (event == PARCEL_CONNECTED) {
        argument.vt = VT_I4;
        argument.lVal = static_cast<LONG>(value);
    } else {
        argument.vt = VT_I8;
        argument.llVal = value;
    }
    DISPPARAMS params{&argument, nullptr, 1, 0};
    events_.FireDispatchEvent(event, params);
    Release();
}
