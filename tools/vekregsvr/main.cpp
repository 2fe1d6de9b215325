// vekregsvr [/u] MODULE
// Loads the in-process server at MODULE and calls its DllRegisterServer (or,
// with /u, DllUnregisterServer), which writes (or removes) its entry in the
// registration file of the program folder: $VEK_HOME, else this program's
// folder.
#include <QFile>
#include <cstdio>
#include <string>
#include <string_view>

#include "ComRuntime.h"

namespace {

int Usage() {
    std::fputs("usage: vekregsvr [/u] MODULE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool unregister = argc == 3 && std::string_view(argv[1]) == "/u";
    if (argc != 2 && !unregister) return Usage();
    const std::wstring module = QFile::decodeName(argv[argc - 1]).toStdWString();
    const HRESULT hr = unregister ? UnregisterServerModule(module.c_str()) : RegisterServerModule(module.c_str());
    if (FAILED(hr)) {
        std::fprintf(stderr, "vekregsvr: %s failed with 0x%08X\n", unregister ? "DllUnregisterServer" : "DllRegisterServer",
                     static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
