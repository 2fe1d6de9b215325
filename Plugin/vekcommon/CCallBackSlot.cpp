/*
 * Keeps one callback pointer: Advise overwrites it and always hands out cookie 1, and Unadvise
 * clears it for any cookie from 1 up.
 */
#include "CCallBackSlot.h"

namespace {

constexpr LONG kTheCookie = 1;

}  // namespace

HRESULT CCallBackSlot::Advise(ICallBack* callBack, LONG* cookie) {
    if (!callBack) return E_INVALIDARG;
    if (!cookie) return E_POINTER;
    callBack_ = callBack;
    *cookie = kTheCookie;
    return S_OK;
}

HRESULT CCallBackSlot::Unadvise(LONG cookie) {
    if (cookie < kTheCookie) return E_INVALIDARG;
    callBack_ = nullptr;
    return S_OK;
}
