#pragma once
// The VekParcel object: its properties, one transfer at a time, and the
// connection point its events leave through.
#include <atomic>
#include <memory>

#include "CConnectionPoint.h"
#include "ParcelEventPoster.h"
#include "ParcelTransfer.h"
#include "VekParcel.h"

class CParcel final : public IVekParcel, public IConnectionPointContainer {
public:
    CParcel();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Callers use the interface's table; there is no dispatch by name.
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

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

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID eventIid, IConnectionPoint** point) override;

    // Objects alive in the module, for DllCanUnloadNow.
    static int LiveObjects();

private:
    ~CParcel();

    void Fire(DISPID event, LONGLONG value);

    std::atomic<ULONG> references_{1};
    ParcelSettings settings_;
    CConnectionPoint events_;
    ParcelEventPoster poster_;
    unsigned generation_ = 0;
    std::unique_ptr<ParcelTransfer> transfer_;
    static std::atomic<int> liveObjects_;
};
