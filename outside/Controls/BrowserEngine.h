#pragma once
// How the browser engine runs its pages, settled before it makes its first one.

class BrowserEngine {
public:
    // A renderer process per site instead of one per page: every
    // conversation has a page of the server, and a renderer per page costs
    // tens of megabytes. Sites stay apart, so a page from elsewhere never
    // shares a process with the server's pages that reach the bridge.
    // Flags the user set in QTWEBENGINE_CHROMIUM_FLAGS are kept. The engine
    // reads them when it starts, so this is called before each page is
    // made; again, it changes nothing.
    static void ShareProcessesPerSite();
};
