#pragma once
// The one callback that Comm carries the page calls to, and the cookie rules
// of advising it. The callback is not counted: its owner unadvises it before
// it goes, and a later Advise replaces it without a word to the earlier one.
#include "vekcommon.h"

class CCallBackSlot {
public:
    // E_INVALIDARG for a null callback, E_POINTER for nowhere to put the cookie.
    HRESULT Advise(ICallBack* callBack, LONG* cookie);
    // E_INVALIDARG for a cookie below 1; any other cookie clears the slot.
    HRESULT Unadvise(LONG cookie);

    ICallBack* Current() const { return callBack_; }

    // The callback's own result, or S_FALSE when none is advised.
    template <typename... Params, typename... Args>
    HRESULT Fire(HRESULT (ICallBack::*method)(Params...), Args... args) const {
        return callBack_ ? (callBack_->*method)(args...) : S_FALSE;
    }

    // S_OK whatever the callback answers, or S_FALSE when none is advised.
    template <typename... Params, typename... Args>
    HRESULT Tell(HRESULT (ICallBack::*method)(Params...), Args... args) const {
        if (!callBack_) return S_FALSE;
        (callBack_->*method)(args...);
        return S_OK;
    }

private:
    ICallBack* callBack_ = nullptr;
};
