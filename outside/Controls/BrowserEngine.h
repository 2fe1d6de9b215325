#pragma once
// How the browser engine runs its pages, settled before it makes its first one.

class BrowserEngine {
public:
    // The launcher program beside the client through which the engine starts
    // its helper processes, and the variable that names the engine's own
    // helper for it.
    static constexpr char kLauncherProgram[] = "VekEngineLauncher";
    static constexpr char kHelperVariable[] = "VEK_ENGINE_HELPER";

    // A renderer process per site instead of one per page: every
    // conversation has a page of the server, and a renderer per page costs
    // tens of megabytes. Sites stay apart, so a page from elsewhere never
    // shares a process with the server's pages that reach the bridge.
    // Flags the user set in QTWEBENGINE_CHROMIUM_FLAGS are kept. The engine
    // reads them when it starts, so this is called before each page is
    // made; again, it changes nothing.
    static void ShareProcessesPerSite();

    // Has the engine start its helper processes (renderers and their
    // zygote, GPU and utility processes) each in a session of its own,
    // through the launcher, and starts it. The engine sets every signal back
    // to its default in its helpers, so the signals of the terminal the
    // client was started from (its hang-up as it closes, Ctrl+C) would end
    // them and blank every page while the client, which ignores them or
    // ends in order, goes on. They still end with the client: each follows
    // its channel to it.
    // A helper the user named in QTWEBENGINEPROCESS_PATH is kept, and so is
    // the engine's own way when the launcher is missing. Called after
    // ShareProcessesPerSite and before each page is made; again, it changes
    // nothing.
    static void StartHelpersInTheirOwnSession();
};
