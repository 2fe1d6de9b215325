/*
 * Keeps the last successfully advised callback in one static pointer, which Withdraw checks and
 * clears.
 */
#include "main/BridgeAdvice.h"

ICallBack* BridgeAdvice::advised_ = nullptr;

HRESULT BridgeAdvice::Advise(IComm* comm, ICallBack* callBack, LONG* cookie) {
    const HRESULT hr = comm->Advise(callBack, cookie);
    if (SUCCEEDED(hr)) advised_ = callBack;
    return hr;
}

HRESULT BridgeAdvice::Withdraw(IComm* comm, ICallBack* callBack, LONG cookie) {
    if (!callBack || callBack != advised_) return S_FALSE;
    // Cleared before Unadvise runs, so it is null even if Unadvise fails.
    advised_ = nullptr;
    return comm->Unadvise(cookie);
}
