// The main function of a program on the window model: the Qt application,
// then the program's CWinApp object (see CWinApp.h).
#include <QApplication>
#include <string>

#include "CWinApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) arguments += ' ';
        arguments += argv[i];
    }
    app->SetCommandLine(std::move(arguments));
    if (!app->InitInstance()) return 0;
    return QApplication::exec();
}
