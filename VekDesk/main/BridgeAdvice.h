#pragma once
// Which main window the page bridge calls back. Comm keeps one callback for
// the whole process and Unadvise clears it whoever advised, so a window that
// goes withdraws its advice only while it is still the advised one: the other
// main-window form may have advised since.
#include "vekcommon.h"

class BridgeAdvice {
public:
    // IComm::Advise, remembering `callBack` when it succeeds.
    static HRESULT Advise(IComm* comm, ICallBack* callBack, LONG* cookie);
    // IComm::Unadvise when `callBack` is the one advised last; S_FALSE otherwise.
    static HRESULT Withdraw(IComm* comm, ICallBack* callBack, LONG cookie);

private:
    static ICallBack* advised_;
};
