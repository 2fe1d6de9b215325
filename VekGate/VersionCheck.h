#pragma once
// The login window's version checks, each on a thread of its own. A check
// may outlive its window (the host goes on to log on while the update server
// answers), but not the program: at exit every check is told to stop and
// waited for, so none is still asking the server, or starting the updater,
// while the libraries unload.
#include "WinDefs.h"

class VersionCheck {
public:
    using Procedure = UINT (*)(LPVOID);
    // Runs the procedure with its argument on a new thread.
    static void Start(Procedure procedure, LPVOID argument);
    // True while the checks are being stopped: a check gives up.
    static bool Stopping();
    // Tells every running check to stop and waits for them; runs at exit by
    // itself. Checks started afterwards run normally.
    static void StopAll();
};
