// VekClient: the operator's desk. Logs on with what its command line says
// (the password may come from VEK_PASSWORD instead) and runs the main window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "HostCommandLine.h"
#include "VekClientApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto options = HostCommandLine::Parse(app.arguments(), std::getenv("VEK_PASSWORD"));
    HostCommandLine::HidePassword(argc, argv);
    if (!options) {
        std::fputs(HostCommandLine::Usage(), stderr);
        return 2;
    }
    VekClientApp client(std::move(*options));
    return client.Run();
}
