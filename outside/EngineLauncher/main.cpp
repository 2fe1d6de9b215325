// VekEngineLauncher: starts a helper process of the browser engine in a
// session of its own. The client names it as the engine's helper
// (BrowserEngine), so the engine starts each helper through it with the
// helper's command line; VEK_ENGINE_HELPER names the engine's own helper.
//
// Out of the session of the client's terminal, a helper takes none of the
// terminal's signals; it ends when its channel to the client closes, as
// every helper of the engine does.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BrowserEngine.h"

int main(int, char** argv) {
    const char* helper = std::getenv(BrowserEngine::kHelperVariable);
    if (!helper || !*helper) {
        std::fprintf(stderr, "%s: %s names no helper to start\n", BrowserEngine::kLauncherProgram,
                     BrowserEngine::kHelperVariable);
        return 127;
    }
    // Refused only to a process group's leader, which then stays where it is.
    ::setsid();
    // The helper sees its own path first, as when the engine starts it.
    argv[0] = const_cast<char*>(helper);
    ::execv(helper, argv);
    std::fprintf(stderr, "%s: cannot start %s: %s\n", BrowserEngine::kLauncherProgram, helper, std::strerror(errno));
    return 127;
}
