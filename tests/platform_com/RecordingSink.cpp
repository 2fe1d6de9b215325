/*
 * Answers interface queries for the sink and records the argument of each well-formed Counted
 * event, then runs the test's optional callback.
 */
#include "RecordingSink.h"

HRESULT RecordingSink::QueryInterface(REFIID iid, void** object) {
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != eventIid_) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

HRESULT RecordingSink::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    // Only Counted with exactly one VT_I4 argument is recorded. Anything else leaves counted_
    // unchanged.
    if (member != DISPID_Counted || !params || params->cArgs != 1 || params->rgvarg[0].vt != VT_I4) return DISP_E_MEMBERNOTFOUND;
    counted_.push_back(params->rgvarg[0].lVal);
    // The callback runs after the value is stored, so it already sees this event in counted().
    if (onEvent_) onEvent_();
    return S_OK;
}
