/*
 * Turns VekParcel's IDispatch calls into calls of the panel's handler. Only DISPIDs from
 * PARCEL_OFFERED to PARCEL_NOTICE get through, each with its first argument as a 64-bit value. A
 * std::exception thrown by the handler is logged and returned as E_FAIL, so it never crosses the
 * COM call.
 */
#include "chat/CFileEventSink.h"

#include <exception>

#include "CUtility.h"
#include "VekParcel.h"

namespace {

long long FirstArgument(const DISPPARAMS* params) {
    if (!params || params->cArgs < 1 || !params->rgvarg) return 0;
    // IDispatch passes arguments in reverse order, so the first one is the last element; a type
    // other than VT_I8 or VT_I4 reads as 0.
    const VARIANT& argument = params->rgvarg[params->cArgs - 1];
    switch (argument.vt) {
    case VT_I8: return argument.llVal;
    case VT_I4: return argument.lVal;
    default: return 0;
    }
}

}  // namespace

HRESULT CFileEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_IVekParcelEvents) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CFileEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    if (member < PARCEL_OFFERED || member > PARCEL_NOTICE) return S_FALSE;
    try {
        handler_(member, FirstArgument(params));
        return S_OK;
    } catch (const std::exception& error) {
        CUtility::Instance()->WriteToLog((std::string("CFileEventSink::Invoke: ") + error.what()).c_str());
        return E_FAIL;
    }
}
