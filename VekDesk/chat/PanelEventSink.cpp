/*
 * Passes the COM event calls of a panel's component to one handler function. QueryInterface hands
 * out the sink itself as IDispatch, and Invoke passes each event's DISPID and first argument to
 * the handler.
 */
#include "chat/PanelEventSink.h"

#include <exception>

#include "CUtility.h"

namespace {

long long FirstArgument(const DISPPARAMS* params) {
    if (!params || params->cArgs < 1 || !params->rgvarg) return 0;
    // DISPPARAMS holds its arguments in reverse order, so the first argument is the last entry.
    // Only VT_I8 and VT_I4 yield a value; any other type yields 0.
    const VARIANT& argument = params->rgvarg[params->cArgs - 1];
    switch (argument.vt) {
    case VT_I8: return argument.llVal;
    case VT_I4: return argument.lVal;
    default: return 0;
    }
}

}  // namespace

HRESULT PanelEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == events_) {
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Nothing the panel throws gets back into the component.
HRESULT PanelEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
    try {
        return handler_(member, FirstArgument(params));
    } catch (const std::exception& error) {
        CUtility::Instance()->WriteToLog((std::string("PanelEventSink::Invoke: ") + error.what()).c_str());
    } catch (...) {
        CUtility::Instance()->WriteToLog("PanelEventSink::Invoke: an unknown exception");
    }
    return E_FAIL;
}
