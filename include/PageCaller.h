#pragma once
// The browser whose page made the bridge call being carried out, so that
// what a call does may depend on the page that asked.
#include "WinDefs.h"

class PageCaller {
public:
    // The browser control whose page's call is being carried out; null
    // outside a call. A call carried out while another waits (behind a page's
    // box) is its own page's until it returns.
    static HWND Current();

    // Names `browser` the caller while this lives.
    explicit PageCaller(HWND browser);
    ~PageCaller();
    PageCaller(const PageCaller&) = delete;
    PageCaller& operator=(const PageCaller&) = delete;

private:
    HWND outer_;
};
