// VekClient: the operator's desk. Logs on with what its command line says
// (the password may come from VEK_PASSWORD instead), or through the login
// window when it gives no password, and runs the main window.
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

#include "CUtility.h"
#include "HostCommandLine.h"
#include "VekClientApp.h"

int main(int argc, char** argv) {
    // The browser engine reports its whole set-up as information at each start; the operator's terminal
    // shows only what the client has to say. QT_LOGGING_RULES still turns the report on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The main window's browser panes share the application's OpenGL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    auto options = HostCommandLine::Parse(app.arguments(), std::getenv("VEK_PASSWORD"));
    HostCommandLine::HidePassword(argc, argv);
    if (!options) {
        std::fputs(HostCommandLine::Usage(), stderr);
        return 2;
    }
    // The client works in its program folder, where the remembered logins lie.
    QDir::setCurrent(QString::fromStdString(CUtility::Instance()->GetFullPath()));
    VekClientApp client(std::move(*options));
    return client.Run();
}
